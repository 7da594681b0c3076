/*
 * Turns the figures of a finished stage into seven printable lines and the bonus. buildSheet fills
 * the first six lines through two formatting helpers, then folds their values into a total in
 * index order. The array order is therefore the order of the arithmetic: both factors must follow
 * the sums, or points added later would escape them.
 */
#include "play/tally.h"

#include <algorithm>
#include <cstdio>


namespace tally {
namespace {

Line addedLine(int unit, int count, int labelX, int labelY) {
    Line line;
    line.value = unit * count;
    char text[40];
    std::snprintf(text, sizeof text, " * %6d = %10d", unit, line.value);
    line.text = text;
    line.labelX = labelX;
    line.labelY = labelY;
    line.kind = LineKind::Added;
    return line;
}

// The factor right-aligned, with a star in front of it: "   ...  * 4.00".
Line multiplierLine(int factor, int labelX, int labelY) {
    Line line;
    line.value = factor;
    char text[40];
    std::snprintf(text, sizeof text, "%22.2f", factor / 100.0);
    line.text = text;
    const auto lastSpace = line.text.rfind(' ');
    // A factor of 300 prints as 3.00 behind 18 spaces; the star replaces the space at index 16 and
    // leaves one before the number.
    if (lastSpace != std::string::npos && lastSpace > 0) line.text[lastSpace - 1] = '*';
    line.labelX = labelX;
    line.labelY = labelY;
    line.kind = LineKind::Multiplier;
    return line;
}

}  // namespace

Sheet buildSheet(const Inputs& in) {
    Sheet sheet;
    const int secondsLeft = std::max(0, kStageTimeLimit - in.stageClock) / 60;
    sheet.lines[0] = addedLine(10000, in.stage + 1, 100, 50);
    sheet.lines[1] = addedLine(500, secondsLeft, 100, 75);
    sheet.lines[2] = addedLine(100, in.itemsSinceMiss, 0, 250);
    sheet.lines[3] = addedLine(in.bankedItemWorth, in.itemsBanked, 0, 275);
    sheet.lines[4] = multiplierLine((in.lives + 1) * 100, 0, 225);
    sheet.lines[5] = multiplierLine(in.difficultyFactor, 100, 100);

    // Sums of 54000 with two spare lives (300) and a difficulty factor of 150 give 162000, then
    // 243000; each division by 100 drops the fraction.
    int total = sheet.lines[0].value;
    for (int i = 1; i <= 5; ++i) {
        const Line& line = sheet.lines[std::size_t(i)];
        if (line.kind == LineKind::Added) total += line.value;
        else total = total * line.value / 100;
    }
    sheet.total = total;

    Line& totalLine = sheet.lines[6];
    char text[40];
    std::snprintf(text, sizeof text, "   %-6s   %10d", "", total);
    totalLine.text = text;
    totalLine.value = total;
    totalLine.labelX = 100;
    totalLine.labelY = 125;
    totalLine.kind = LineKind::Total;
    return sheet;
}

}  // namespace tally
