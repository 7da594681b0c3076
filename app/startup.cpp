#include "app/startup.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/config.h"
#include "app/game.h"
#include "app/input.h"
#include "app/language.h"
#include "app/sound.h"
#include "persist/score_file.h"
#include "persist/settings.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "world/resources.h"
#include "world/world_objects.h"

namespace {

// Before the game state exists a fatal error only needs its box.
void showStartError(const char* utf8Text) { platform::messageBox(tr("Kesmaruエラー"), tr(utf8Text)); }

// The data folder becomes the working directory and the player folder is
// made ready; a disc mount is refused. Returns the error text, or nullptr
// when all is well.
const char* enterGameFolder(const CommandLine& options, platform::FolderPlan& plan,
                            platform::PlayerFolderState& playerState) {
    plan = platform::planFolders(platform::factsOfThisRun(options.dataDir));
    if (!platform::settleFolders(plan, playerState)) {
        std::fprintf(stderr, "kesmaru: no game data in %s\n", plan.dataFolder.c_str());
        return trLater("起動エラー");
    }
    switch (platform::mediumOf(platform::dataFolder())) {
        case platform::MediumKind::Unknown: return trLater("ドライブの種類が判断できません");
        case platform::MediumKind::OpticalDisc: return trLater("CDドライブから直接起動しないでください");
        case platform::MediumKind::Fixed: break;
    }
    return nullptr;
}

bool loadInputScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kesmaru: cannot read input script %s\n", path.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<platform::ScriptStep> steps;
    std::string error;
    if (!platform::parseInputScript(text.str(), steps, error)) {
        std::fprintf(stderr, "kesmaru: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    platform::setInputScript(std::move(steps));
    return true;
}

bool openWindow(const CommandLine& options) {
    char caption[64];
    std::snprintf(caption, sizeof caption, "Kesmaru ver%.2f", kProgramVersion);
    platform::VideoOptions video;
    video.headless = options.headless;
    video.windowed = config.windowed != 0;
    video.vsync = config.timerWait == 0 && config.frameSkip == 0;
    video.runInBackground = config.runInBackground != 0;
    video.captionSjis = caption;
    if (!platform::openVideo(video)) return false;
    platform::setWindowIcons({"./icon16.png", "./icon48.png"});
    if (!options.headless) platform::openAudio();
    return true;
}

// The log names the folder that holds the player's files; a folder that
// cannot be written is told to the player once the window can show it.
void logPlayerFolder(const platform::FolderPlan& folders, bool writable) {
    const std::string shown = folders.playerFolder.empty() ? tr("(なし)") : platform::utf8ToSjis(folders.playerFolder);
    platform::logLine(sjis("プレイヤーのファイルの保存先: ") + shown + "\n");
    if (writable) return;
    platform::messageBox(sjis("Kesmaru"), tr("プレイヤーのファイルを保存するフォルダに書き込めません:\n") + shown +
                                              tr("\n設定・スコア・リプレイは保存されません。"));
}

// --language decides for this run; else the choice kept in settings.ini;
// else the locale. The log names the language in use.
void chooseLanguage(const CommandLine& options) {
    std::optional<Language> chosen = languageFromCode(options.language);
    if (!chosen) chosen = languageFromCode(settings.language);
    if (!chosen) chosen = languageForLocale(localeOfThisRun());
    setGameLanguage(*chosen);
    platform::logLine(sjis("言語: ") + languageOwnName(gameLanguage()) + " (" + languageCode(gameLanguage()) + ")\n");
}

void registerFont() {
    const bool registered = platform::registerFontFile("./font/RinxFontM.TTF");
    platform::logLine(sjis(registered ? "外部フォントファイルを読み込みました\n" : "外部フォントの読み込みに失敗しました\n"));
}

}  // namespace

StartResult StartGame(const CommandLine& options) {
    platform::setVirtualClock(options.headless);
    platform::setLogToStderr(false);
    // The script is read before the folder changes, so a relative path means what the caller meant.
    if (!options.inputScript.empty() && !loadInputScript(options.inputScript)) return StartResult::Failed;
    platform::FolderPlan folders;
    platform::PlayerFolderState playerState = platform::PlayerFolderState::Ready;
    if (const char* error = enterGameFolder(options, folders, playerState)) {
        showStartError(error);
        return StartResult::Failed;
    }
    const bool playerFilesSaved = playerState == platform::PlayerFolderState::Ready;
    LoadSettings();
    chooseLanguage(options);
    if (!LoadConfig()) {
        // mended: a player folder that cannot be written still lets the game play, with nothing saved.
        if (playerFilesSaved) {
            showStartError(trLater("コンフィグファイルの書き込みに失敗しました"));
            return StartResult::Failed;
        }
        config = DefaultConfig();
    }
    LoadScoreFile(kProgramVersion);
    if (!openWindow(options)) return StartResult::EndedQuietly;
    logPlayerFolder(folders, playerFilesSaved);
    registerFont();

    platform::setTransColor(255, 255, 0);
    game = new CGame();
    LoadSoundEffects();
    applySoundVolumes();
    LoadResources(false);
    CreateWorldObjects();
    input = new CInput(config.padButtons);
    game->version = kProgramVersion;
    if (game->fatalErrorRaised) return StartResult::Failed;

    // The shell hands over the path in the system's encoding; the game keeps
    // its texts as Shift-JIS, as it does for a file dropped on the window.
    if (!game->OpenReplayPath(platform::utf8ToSjis(options.replayPath))) game->changeMode(GameMode::Opening, true);
    return StartResult::Running;
}
