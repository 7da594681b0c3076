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

// A fuzzball's text names the lowest difficulty (0 Easy ... 4 Extra) it is
// placed at, so a stage can hold more fuzzballs on the harder difficulties;
// an empty text or one without a number places it at every difficulty.
bool FuzzballPlacedAt(std::string_view text, int difficulty);
