// The lines of a pad mapping file (gamecontrollerdb.txt), told apart before
// any of them reaches the controller layer, which takes nearly anything it is
// handed. No SDL here, so the rules can be tested and fuzzed on bytes alone.
//
// A line: "GUID,name,field,field,...". The GUID is 32 hex digits, the name any
// text without a comma, each field "key:value" (a trailing comma leaves an
// empty last field). Bindings name a controller element ("a", "leftx",
// "+lefty", ...) and a joystick input: "b3" a button, "a1" an axis (with an
// optional sign, and "~" for an inverted one), "h0.4" a hat bit. Other keys
// ("platform", "crc", "hint", "sdk>=") pass unchecked but must be printable.
// A line whose platform field names another system is set aside whatever else
// it holds; '#' starts a comment line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Community lines run to about 400 bytes; anything past this is not a mapping.
constexpr std::size_t kMaxPadMappingLineBytes = 1024;

enum class PadMappingLine {
    Blank,        // empty or a comment
    Usable,       // well-formed, for this system or for any
    OtherSystem,  // well-formed, but its platform field names another system
    Damaged,      // anything else
};
PadMappingLine classifyPadMappingLine(std::string_view line);

struct SortedPadMappings {
    std::vector<std::string> usable;  // in file order, trimmed
    int damaged = 0;
    int otherSystems = 0;
};
// Splits the bytes at LF, CR LF or CR and classifies every line.
SortedPadMappings sortPadMappingLines(std::span<const std::uint8_t> bytes);

}  // namespace platform
