// The played staff roll. Every credit word is a bullet: a piece cut from one
// of the three credit pictures (sheets 31-33) that rises from below the field
// to above it while Tomeri dodges and sweeps. The last two rows stop in the
// middle of the field and stay; 300 frames after the very last word has
// stopped, the staff roll is over and the result screen follows.
#pragma once
#include <array>

#include "objects/bullet.h"

constexpr int kStaffPictureSheet = 31;   // picture p of the layout is sheet 31 + p
constexpr int kStaffPictures = 3;
constexpr int kStaffRollEndFrames = 300; // frames the last word stands before the roll ends

// One row of credits: `words` pieces of width x height, taken from the
// picture side by side (`step` apart, from x 0) at `sourceY`; the row starts
// with its foot line at `startY` below the field. A row with a stop row stops
// at 240 + 40 x stopRow and stays; the others rise until they are gone.
struct StaffRow {
    int picture;
    int sourceY;
    int step;
    int width;
    int height;
    int words;
    int startY;
    int stopRow;
};

constexpr int kStaffRows = 30;
extern const std::array<StaffRow, kStaffRows> kStaffRollLayout;

class CStaffWord : public CTama {
public:
    // (x, y) = centre x and foot line; the piece (sourceX, sourceY, width,
    // height) of credit picture `picture`.
    CStaffWord(double x, double y, int sourceX, int sourceY, int width, int height, int stopRow, int picture);

    void Update() override;
    void Draw() override;
    void HashState(const StateSink& sink) const override;

    int sourceX() const { return m_sourceX; }
    int sourceY() const { return m_sourceY; }
    int stopRow() const { return m_stopRow; }
    // The foot line a standing word stops at.
    double stopLine() const { return 240.0 + 40.0 * m_stopRow; }

private:
    int m_sourceX;
    int m_sourceY;
    int m_stopRow;  // 0: rises until gone
};

// Creates every word of the layout in the bullet table (the stage loader calls
// it for the staff-roll stage, right after emptying the tables) and remembers
// the last standing word. Logs a line when a credit picture is missing or too
// small for the pieces cut from it; the roll is played all the same.
void SetUpStaffRoll();

// The last word of the last standing row while it is still in the bullet
// table; nullptr otherwise (before the set-up, or once the table was emptied).
CStaffWord* LastStaffWord();

// True on the staff-roll stage once the last word has stood for more than 300 frames.
bool StaffRollEnded();
