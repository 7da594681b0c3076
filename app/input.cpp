#include "app/input.h"

#include "app/game.h"
#include "persist/replay_hooks.h"
#include "platform/input.h"

CInput* input = nullptr;

CInput::CInput(const std::array<std::int8_t, 3>& padButtons) { setPadButtons(padButtons); }

void CInput::setPadButtons(const std::array<std::int8_t, 3>& padButtons) {
    for (int i = 0; i < 3; ++i) padButtonMasks_[i] = 16u << (padButtons[i] & 31);
}

std::uint32_t CInput::combineDevices(std::uint32_t keyboard, std::uint32_t pad, bool escDown, int mode) const {
    std::uint32_t bits = keyboard;
    bits |= pad & 0x0F;  // only the directions and the configured buttons come from the pad
    if (pad & padButtonMasks_[0]) bits |= BtnDecide;
    if (pad & padButtonMasks_[1]) bits |= BtnBomb;
    if (pad & padButtonMasks_[2]) bits |= BtnPause;
    if (escDown) {
        const bool playing = mode == int(GameMode::StagePlay) || mode == int(GameMode::Pause);
        bits |= playing ? BtnPause : BtnBomb;
    }
    return bits;
}

void CInput::update(bool stagePlay, int elapsedMs) {
    prevHeld_ = held_;
    prevRawHeld_ = rawHeld_;
    held_ = combineDevices(platform::keyboardPadState(), platform::joypadState(),
                           platform::keyDown(platform::key::Esc), game->mode);
    rawHeld_ = held_;
    if (!stagePlay) return;

    // The pause never reaches the game bits or the recording; a bomb is
    // recorded only in the frame it goes down and comes back in tick frames.
    std::uint32_t value = held_ & ~std::uint32_t(BtnPause);
    std::uint32_t extra = 0;
    if ((held_ & BtnBomb) && (prevHeld_ & BtnBomb)) {
        value &= ~std::uint32_t(BtnBomb);
        extra = game->updateTick ? std::uint32_t(BtnBomb) : 0;
    }
    held_ = std::uint32_t(ReplayFrameInput(int(value), elapsedMs)) | extra;
}
