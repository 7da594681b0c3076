// A joystick SDL does not know becomes a controller through a mapping the
// player hands the game: a gamecontrollerdb.txt in the player folder, or
// SDL_GAMECONTROLLERCONFIG. The file is read line by line: its damaged lines
// (one far too long, binary garbage, a binding that names no input) and a
// line for another system are skipped, a mapping for a pad that is absent
// does no harm, and the log names the file and what became of its lines. A
// file over the size limit is not read at all, and the pad plays as the raw
// joystick it is.
#include "pad_session.h"

#include <ostream>

#include "app/config.h"
#include "platform/input.h"

namespace {

using pad_test::VirtualPad;

const pad_test::PadIdentity kStick = {SDL_JOYSTICK_TYPE_UNKNOWN, 0x1234, 0x5678, "modded stick"};

// The player's mapping: south on raw button 2, east on 1, Start on 9.
std::string mappingFor(const std::string& guid) {
    return guid + ",Modded stick,a:b2,b:b1,x:b3,y:b0,start:b9,back:b8,leftshoulder:b4,rightshoulder:b5,"
                  "dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,leftx:a0,lefty:a1,platform:Linux,";
}

std::string hostileFile(const std::string& guid) {
    std::string file = "# the player's own pads\n";
    file += mappingFor(guid) + "\r\n";
    file += guid + ",Modded stick,a:b5,b:b6,start:b7,platform:Windows,\n";             // another system
    file += guid + ",Modded stick," + std::string(5000, 'a') + ":b0,platform:Linux,\n";  // far too long
    file += std::string("\x01\x7f" "garbage\0\xff\xfe,,:", 15) + "\n";                  // binary garbage
    file += "0300000000f00000f100000000000000,Absent pad,a:b0,b:b1,platform:Linux,\n";   // nobody has it
    file += guid + ",Modded stick,a:zz,b:b1,platform:Linux,\n";                          // names no input
    return file;
}

struct MappingCase {
    const char* name;
    std::string (*file)(const std::string& guid);  // gamecontrollerdb.txt, null for none
    bool byEnvironment;                            // the mapping in SDL_GAMECONTROLLERCONFIG
    int south, east, start;                        // the virtual buttons that decide, cancel, pause
    const char* shown[3];                          // the names of decide, cancel, pause
    const char* logged;                            // what the log says of the file, null for nothing
};

// gtest names a case by its name, not by its bytes.
void PrintTo(const MappingCase& c, std::ostream* out) { *out << c.name; }

const MappingCase kCases[] = {
    {"HostileFile", hostileFile, false, 2, 1, 9, {"A", "B", "Start"},
     ": 割り当て 2 件を読み、壊れた行 3 行を飛ばしました（他のOS向け 1 行）"},
    {"Environment", nullptr, true, 2, 1, 9, {"A", "B", "Start"}, nullptr},
    {"FileTooLarge", [](const std::string& guid) { return mappingFor(guid) + "\n" + std::string(3 << 20, '#'); },
     false, 0, 1, 2, {"00", "01", "02"}, "バイトを超えるので読みませんでした"},
};

class MappingSession : public pad_test::Session {
public:
    MappingSession(const MappingCase& mapping, const std::filesystem::path& folder)
        : mapping_(mapping), folder_(folder), device_(kStick) {
        openTheOptions();
        plug(device_, "plug the stick in on the options screen");
        add("the log tells of the file", [this] { checkTheLog(); }, nullptr, 1);
        add("its buttons are named", [this] {
            const std::string wrong = pad_test::optionsNameMismatches(
                {{0, false, mapping_.shown[0]}, {1, false, mapping_.shown[1]}, {2, false, mapping_.shown[2]}});
            check(wrong.empty(), wrong);
        }, nullptr, 2);
        holdOnTheButtonLines(device_, {mapping.south, mapping.east, mapping.start, "the south button", "the east button",
                                       "Start"});
        add("unplug at the end", [this] { device_.unplug(); }, nullptr, 4);
    }

    // Written before the game starts, with the GUID SDL gives the stick.
    void writeMapping() {
        const std::string guid = device_.guidBeforeStart();
        if (guid.empty()) fail("SDL gave the stick no GUID");
        if (mapping_.file) testsupport::writeFile(folder_ / platform::kPadMappingFileName, mapping_.file(guid));
        if (mapping_.byEnvironment) ::setenv("SDL_GAMECONTROLLERCONFIG", mappingFor(guid).c_str(), 1);
    }

private:
    void checkTheLog() {
        const std::string log = testsupport::readFile(folder_ / "log.txt");
        const bool named = log.find(platform::kPadMappingFileName) != std::string::npos;
        if (!mapping_.logged) {
            check(!named, "the log tells of a mapping file there is none of");
            return;
        }
        check(named, "the log does not name the mapping file");
        check(log.find(mapping_.logged) != std::string::npos, std::string("the log does not say: ") + mapping_.logged);
    }

    const MappingCase& mapping_;
    std::filesystem::path folder_;
    VirtualPad device_;
};

class PadMappingFile : public ::testing::TestWithParam<MappingCase> {};

TEST_P(PadMappingFile, MakesAStickAControllerLineByLine) {
    frontend_test::GameFolder folder({"img", "wav", "font"});
    pad_test::writeOpenGround(folder);
    pad_test::runInChild([&] {
        MappingSession session(GetParam(), folder.path());
        session.writeMapping();
        return session.run(folder.path());
    });
}

INSTANTIATE_TEST_SUITE_P(Pads, PadMappingFile, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
