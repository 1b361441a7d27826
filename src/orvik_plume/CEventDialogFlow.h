#pragma once
#include <cstdint>

namespace sonel {
class IGameSoundService;
}

// The timing of the game-event picture message: the music and sound effect it starts, waiting for the music
// to end, closing after the message wait or on a click, and the kinds that stay on screen with a caption.
// The dialog runs it from its init, frame, click and destroy steps; sound goes through the game's sound
// service.
class CEventDialogFlow {
public:
    static constexpr int32_t IDOK = 1;
    static constexpr int32_t IDCANCEL = 2;
    static constexpr int32_t kMaxSoundEffect = 70;
    static constexpr int32_t kMusicFadeOutMs = 1000;

    struct SEnvironment {
        sonel::IGameSoundService* sound = nullptr;
        bool musicOption = false;  // game option bit 0x02
        bool fastMode = false;
        uint32_t messageWaitMs = 0;
        uint64_t ticksPerSecond = 1000;
    };

    // What a step asks of the dialog.
    struct SStep {
        bool end = false;
        int32_t result = 0;
        // A staying kind stops its loop but stays shown, with its caption.
        bool stayWithCaption = false;
    };

    CEventDialogFlow(int32_t pictureKind, int32_t soundEffect, int32_t musicIndex, bool autoClose);

    bool StaysOnScreen() const { return m_stays; }
    bool IsWaitingForMusic() const { return m_waitingForMusic; }
    int32_t GetMusicIndex() const { return m_musicIndex; }
    int32_t GetPictureKind() const { return m_pictureKind; }

    void OnInit(const SEnvironment& environment, uint64_t nowTicks);
    // spriteDone: the event sprite animation has ended (only kind 9 waits for it).
    SStep OnFrame(const SEnvironment& environment, uint64_t nowTicks, bool spriteDone);
    SStep OnClick();
    void OnDestroy(const SEnvironment& environment);

private:
    SStep Close() const;

    int32_t m_pictureKind;
    int32_t m_soundEffect;
    int32_t m_musicIndex;
    bool m_autoClose;
    bool m_stays;
    bool m_waitingForMusic = false;
    uint64_t m_startTicks = 0;
};
