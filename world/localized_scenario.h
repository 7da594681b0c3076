// The scenario in the language in use. English sections come from the
// parallel files under "stage/en/" and are used only when they have the
// shape of their Japanese section: the same number of script lines, the
// same face and side commands at the same places, a message wherever the
// Japanese has one. The dialog then takes exactly the same key presses in
// both languages, so a replay plays the same whichever is spoken. A missing
// file or a section of another shape falls back to the Japanese one, with one
// line in the log.
#pragma once
#include "world/scenario.h"

namespace scenario {

// True when the two sections step alike (see above).
bool sameDialogShape(const Section& japanese, const Section& translated);

// The section StartDialog shows: the Japanese one, or its English twin.
Section readDialogSection(int stage, bool after, bool extra, bool ending);

}  // namespace scenario
