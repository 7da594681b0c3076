/*
 * Picks the dialog section to show, Japanese or translated. readDialogSection reads the Japanese
 * section first as the reference, then accepts the translated one only if sameDialogShape finds
 * both in step line by line. Otherwise it notes the reason and hands back the Japanese section.
 */
#include "world/localized_scenario.h"

#include <cstdio>

#include "app/language.h"

namespace scenario {
namespace {

// Face and side commands (I, S, B, C, D and the ignored F, M): no key press.
bool isCommand(const std::string& line) {
    // The empty test must come first, because line[0] is looked up in the set.
    return !line.empty() && std::string_view("ISBCDFM").find(line[0]) != std::string_view::npos;
}

}  // namespace

bool sameDialogShape(const Section& japanese, const Section& translated) {
    if (japanese.status != translated.status || japanese.lines.size() != translated.lines.size()) return false;
    for (std::size_t i = 0; i < japanese.lines.size(); ++i) {
        const std::string& original = japanese.lines[i];
        const std::string& line = translated.lines[i];
        if (isCommand(original) != isCommand(line)) return false;
        // Commands must match byte for byte, while two message lines may differ freely in their
        // text.
        if (isCommand(original) && original != line) return false;
    }
    return true;
}

Section readDialogSection(int stage, bool after, bool extra, bool ending) {
    const std::string path = scriptPath(ending);
    Section japanese = readSection(path, stage, after, extra);
    // A Japanese section that failed to read is returned with its status, without trying the
    // translation.
    if (gameLanguage() == Language::Japanese || japanese.status != ReadStatus::Ok) return japanese;
    const std::string translatedPath = localizedPath(path);
    Section translated = readSection(translatedPath, stage, after, extra);
    if (translated.status == ReadStatus::Ok && sameDialogShape(japanese, translated)) return translated;
    char what[96];
    // Stage indices start at 0: stage 2 with after set gives "section stage3end".
    std::snprintf(what, sizeof what, "section stage%d%s%s", stage + 1, after ? "end" : "", extra ? " (Extra)" : "");
    noteLanguageFallback(translatedPath, translated.status == ReadStatus::Missing
                                             ? "missing"
                                             : std::string(what) + " differs from the Japanese one");
    return japanese;
}

}  // namespace scenario
