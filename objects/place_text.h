// The text a stage file hands to an enemy's Place: some bosses read a number
// from its start.
#pragma once
#include <string>
#include <string_view>

// The decimal integer at the start of the text, read the way the standard
// text-to-integer conversion reads it (leading white space, an optional sign,
// digits); 0 when there is none. Values beyond the int range saturate.
int LeadingInteger(std::string_view text);

// The text without its first character (empty for an empty text).
std::string WithoutFirstCharacter(const std::string& text);

// A fuzzball's text names the difficulties (0 Easy ... 4 Extra) it is placed
// at, so each difficulty of a stage can hold its own fuzzballs: "2" is Hard
// and every harder one, "0-0" Easy alone, "1-2" Normal and Hard. An empty
// text or one without a number places it at every difficulty; a dash not
// followed by a digit sets no upper end.
bool FuzzballPlacedAt(std::string_view text, int difficulty);
