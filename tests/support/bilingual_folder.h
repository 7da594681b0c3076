// A game folder that speaks both languages: links to the committed content
// and to the catalogues the build compiled, and an empty replay/ folder. The
// player's files are written into it.
#pragma once
#include <filesystem>

#include "support/test_support.h"

namespace testsupport {

struct BilingualFolder {
    ScratchFolder folder{"bilingual"};
    BilingualFolder() {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(dataDir()))
            fs::create_symlink(entry.path(), folder / entry.path().filename().string());
        fs::create_symlink(gameBinary().parent_path() / "locale", folder / "locale");
        fs::create_directory(folder / "replay");
    }
    const std::filesystem::path& path() const { return folder.path(); }
    std::filesystem::path operator/(const std::string& name) const { return folder / name; }
};

}  // namespace testsupport
