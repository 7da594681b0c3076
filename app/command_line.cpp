/*
 * Turns the argument list into a CommandLine record in one pass from left to right, opening no
 * file and acting on no option itself. Each branch stores into the caller's record, so options
 * that are not given keep the values the record came with. An option that needs a value takes the
 * next argument and moves the loop past it; numbers go through parseCount first. The first bad
 * argument ends the pass with a message in error, and what earlier arguments stored stays in the
 * record. Repeating an option replaces its value, except for screenshots, which pile up.
 */
#include "app/command_line.h"

#include <cstdlib>
#include <string_view>

namespace {

// Every option the game understands; --help prints this text.
constexpr const char* kHelp =
    "usage: kesmaru [options] [REPLAY.rep]\n"
    "  REPLAY.rep            open this replay in the replay list (a path with a '/')\n"
    "  --data DIR            game folder to run in (default: the program's folder, or the installed data)\n"
    "  --headless            no window, no audio device, no frame wait\n"
    "  --frames N            quit normally after N main-loop passes\n"
    "  --input FILE          scripted input: lines 'COUNT MASK' (decimal frames, hex pad bits:\n"
    "                        0x01 down 0x02 left 0x04 right 0x08 up 0x10 Z 0x20 X 0x40 C 0x1000 Esc)\n"
    "  --screenshot N:FILE   save the screen as a 640x480 BMP after pass N (repeatable)\n"
    "  --report              print the game state as one JSON object at exit\n"
    "  --draw-every-pass     headless, draw every pass a window would show (by default a\n"
    "                        headless run draws only what its screenshots need)\n"
    "  --verify-replay FILE  play a replay headless as fast as possible and check its score\n"
    "                        (exit 0 played to its end with the recorded score, 1 otherwise,\n"
    "                        2 when the file is refused)\n"
    "  --verify-from-stage N\n"
    "                        the verification starts at the (N+1)th stage record, as\n"
    "                        the replay list's stage choice does (default 0)\n"
    "  --export-video REPLAY OUT\n"
    "                        play a replay headless into a 60 fps video of every pass with the\n"
    "                        game's sound; OUT's extension picks the format: .mkv (lossless FFV1\n"
    "                        and FLAC), .webm (VP9 and Opus) or .mp4 (H.264 and AAC); with\n"
    "                        --frames N only its first N passes (exit 0 when written, 1 when it\n"
    "                        failed, 2 when the replay is refused)\n"
    "  --language ja|en      speak Japanese or English in this run (default: the options\n"
    "                        screen's choice, else Japanese for a Japanese, C or unset locale)\n"
    "  --help                this text\n";

// Reads a whole decimal number of 0 or more and writes out on success alone, so a refused text
// leaves the caller's value as it was. "120" gives 120, while "12x" and "-1" are refused.
bool parseCount(std::string_view text, long long& out) {
    // strtoll turns an empty text into 0 with end at the terminator, which the test below would
    // take for a valid number.
    if (text.empty()) return false;
    char* end = nullptr;
    // A string_view need not end in a zero: for "120:a.bmp" the view covers "120", but strtoll on
    // its data would run on to the colon.
    const std::string copy(text);
    const long long value = std::strtoll(copy.c_str(), &end, 10);
    if (*end != '\0' || value < 0) return false;
    out = value;
    return true;
}

}  // namespace

const char* commandLineHelp() { return kHelp; }

bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Captures i by reference, so taking a value also advances the loop. The next argument is
        // taken as it stands, even when it begins with '-': "--data --headless" makes "--headless"
        // the folder.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--report") {
            out.report = true;
        } else if (arg == "--draw-every-pass") {
            out.drawEveryPass = true;
        } else if (arg == "--help" || arg == "-h") {
            out.showHelp = true;
        } else if (arg == "--data") {
            if (!value(out.dataDir)) return false;
        } else if (arg == "--input") {
            if (!value(out.inputScript)) return false;
        } else if (arg == "--verify-replay") {
            if (!value(out.verifyReplay)) return false;
        } else if (arg == "--export-video") {
            // Both arguments are checked before either is stored, so a missing video file leaves
            // the two fields untouched.
            if (i + 2 >= argc) {
                error = "--export-video needs a replay and a video file";
                return false;
            }
            out.exportReplay = argv[++i];
            out.exportVideo = argv[++i];
        } else if (arg == "--language") {
            if (!value(out.language)) return false;
            if (out.language != "ja" && out.language != "en") {
                error = "--language needs ja or en, not '" + out.language + "'";
                return false;
            }
        } else if (arg == "--verify-from-stage") {
            if (!value(text)) return false;
            if (!parseCount(text, out.verifyFromStage)) {
                error = "--verify-from-stage needs a whole number, not '" + text + "'";
                return false;
            }
        } else if (arg == "--frames") {
            if (!value(text)) return false;
            if (!parseCount(text, out.frames)) {
                error = "--frames needs a whole number, not '" + text + "'";
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!value(text)) return false;
            // The first colon splits the text, so the file name may hold more of them:
            // "60:a:b.bmp" is pass 60 and file "a:b.bmp".
            const auto colon = text.find(':');
            long long pass = 0;
            // The missing colon must be tested first: without it, "60" would pass as a count and
            // then serve as the file name too. "60:" fails on the empty name and ":a.bmp" on the
            // empty count.
            if (colon == std::string::npos || colon + 1 == text.size() ||
                !parseCount(std::string_view(text).substr(0, colon), pass)) {
                error = "--screenshot needs N:FILE, not '" + text + "'";
                return false;
            }
            out.screenshots.emplace_back(pass, text.substr(colon + 1));
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + std::string(arg);
            return false;
        } else {
            // A lone "-" and an empty argument also end up here. With several paths the last one
            // wins.
            out.replayPath = std::string(arg);
        }
    }
    return true;
}
