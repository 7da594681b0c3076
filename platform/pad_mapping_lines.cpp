// Telling the lines of a pad mapping file apart: the layout is in the header.
#include "platform/pad_mapping_lines.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

constexpr std::string_view kThisSystem = "Linux";
constexpr std::string_view kPlatformKey = "platform:";

// The controller elements a binding may name (the half-axis forms "+leftx"
// and "-leftx" are these with a sign in front).
constexpr std::string_view kElements[] = {
    "a",          "b",          "x",           "y",         "back",         "guide",         "start",
    "leftstick",  "rightstick", "leftshoulder", "rightshoulder", "dpup",    "dpdown",        "dpleft",
    "dpright",    "misc1",      "paddle1",     "paddle2",   "paddle3",      "paddle4",       "touchpad",
    "leftx",      "lefty",      "rightx",      "righty",    "lefttrigger",  "righttrigger",
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isPrintableAscii(char c) { return c >= 0x20 && c < 0x7F; }

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Digits, at least one, at most four (no pad has ten thousand buttons).
bool eatNumber(std::string_view& text) {
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n])) ++n;
    if (n == 0 || n > 4) return false;
    text.remove_prefix(n);
    return true;
}

// "b3", "a1", "+a2", "-a0", "a5~", "h0.4".
bool isJoystickInput(std::string_view value) {
    if (!value.empty() && (value.front() == '+' || value.front() == '-')) value.remove_prefix(1);
    if (value.empty()) return false;
    const char kind = value.front();
    value.remove_prefix(1);
    if (kind == 'b') return eatNumber(value) && value.empty();
    if (kind == 'a') return eatNumber(value) && (value.empty() || value == "~");
    if (kind != 'h' || !eatNumber(value) || value.empty() || value.front() != '.') return false;
    value.remove_prefix(1);
    return eatNumber(value) && value.empty();
}

bool isElement(std::string_view key) {
    if (!key.empty() && (key.front() == '+' || key.front() == '-')) key.remove_prefix(1);
    return std::find(std::begin(kElements), std::end(kElements), key) != std::end(kElements);
}

bool isKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || isDigit(c) || c == '+' || c == '-' || c == '<' || c == '>' || c == '=';
}

struct FieldVerdict {
    bool wellFormed = false;
    bool binding = false;
};

FieldVerdict judgeField(std::string_view field) {
    FieldVerdict verdict;
    const auto colon = field.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == field.size()) return verdict;
    const std::string_view key = field.substr(0, colon), value = field.substr(colon + 1);
    if (!std::all_of(key.begin(), key.end(), isKeyCharacter)) return verdict;
    if (!std::all_of(value.begin(), value.end(), isPrintableAscii)) return verdict;
    if (isElement(key)) {
        if (!isJoystickInput(value)) return verdict;
        verdict.binding = true;
    }
    verdict.wellFormed = true;
    return verdict;
}

// The non-empty fields of "key:value,key:value,...".
template <typename Visit>
void forEachField(std::string_view fields, Visit visit) {
    while (!fields.empty()) {
        const auto comma = fields.find(',');
        const std::string_view field = fields.substr(0, comma);
        fields = comma == std::string_view::npos ? std::string_view{} : fields.substr(comma + 1);
        if (!field.empty()) visit(field);
    }
}

// The controller layer's own file loader compares the system's name without regard to case.
bool isThisSystem(std::string_view name) {
    name = trimmed(name);
    return std::equal(name.begin(), name.end(), kThisSystem.begin(), kThisSystem.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool namesAnotherSystem(std::string_view fields) {
    bool another = false;
    forEachField(fields, [&](std::string_view field) {
        if (field.starts_with(kPlatformKey)) another = another || !isThisSystem(field.substr(kPlatformKey.size()));
    });
    return another;
}

bool isGuid(std::string_view text) {
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

PadMappingLine classifyPadMappingLine(std::string_view line) {
    line = trimmed(line);
    if (line.empty() || line.front() == '#') return PadMappingLine::Blank;
    if (line.size() > kMaxPadMappingLineBytes) return PadMappingLine::Damaged;
    // Control bytes never belong in a mapping (a NUL would cut it short on its
    // way into the controller layer); bytes above ASCII only in the name.
    if (std::any_of(line.begin(), line.end(), [](char c) { return (c >= 0 && c < 0x20) || c == 0x7F; }))
        return PadMappingLine::Damaged;
    const auto firstComma = line.find(',');
    const auto secondComma = firstComma == std::string_view::npos ? firstComma : line.find(',', firstComma + 1);
    if (secondComma == std::string_view::npos) return PadMappingLine::Damaged;
    const std::string_view fields = line.substr(secondComma + 1);
    // Another system's line is passed over however it is written there (the
    // community file's Windows lines may begin "xinput" instead of a GUID).
    if (namesAnotherSystem(fields)) return PadMappingLine::OtherSystem;
    if (!isGuid(line.substr(0, firstComma))) return PadMappingLine::Damaged;
    if (trimmed(line.substr(firstComma + 1, secondComma - firstComma - 1)).empty()) return PadMappingLine::Damaged;

    bool anyBinding = false, wellFormed = true;
    forEachField(fields, [&](std::string_view field) {
        const FieldVerdict verdict = judgeField(field);
        wellFormed = wellFormed && verdict.wellFormed;
        anyBinding = anyBinding || verdict.binding;
    });
    return wellFormed && anyBinding ? PadMappingLine::Usable : PadMappingLine::Damaged;
}

SortedPadMappings sortPadMappingLines(std::span<const std::uint8_t> bytes) {
    SortedPadMappings sorted;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        switch (classifyPadMappingLine(line)) {
            case PadMappingLine::Blank: break;
            case PadMappingLine::Usable: sorted.usable.emplace_back(trimmed(line)); break;
            case PadMappingLine::OtherSystem: ++sorted.otherSystems; break;
            case PadMappingLine::Damaged: ++sorted.damaged; break;
        }
    }
    return sorted;
}

}  // namespace platform
