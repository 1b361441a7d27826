#pragma once
#include <cstdint>

// What the start/end view does outside itself: the still on slot 0, the view's fade, the window's
// messages, sound, the press-a-button title screen and the main loop.
class IStartEndHost {
public:
    enum EMessage : int { MSG_NONE, MSG_LBUTTONDOWN, MSG_LBUTTONUP, MSG_OTHER };

    virtual ~IStartEndHost() = default;
    // Still picture number picture on pane "IMG" of slot 0, slot 0 shown.
    virtual void ShowStillPicture(int32_t picture) = 0;
    // The closing still (archive resource 148) on "IMG", sized to it, slot 0 shown.
    virtual void ShowClosingPicture() = 0;
    // Every slot hidden but the root layout and the ones given (-1 for none).
    virtual void HideSlotsExcept(int32_t keep1, int32_t keep2) = 0;
    // Leaving the view: texture 491 on "IMG" and slot 0 hidden.
    virtual void ClearStill() = 0;
    virtual void BeginFade(bool in, int32_t stepMs, int32_t steps) = 0;
    // One step of the fade; false when it has ended.
    virtual bool StepFade() = 0;
    // Takes one pending window message (dispatching it when asked).
    virtual EMessage TakeMessage(bool dispatch) = 0;
    virtual uint64_t NowMilliseconds() = 0;
    virtual bool IsMinimised() = 0;
    virtual void RestoreWindow() = 0;
    virtual void EnableCloseBox(bool enable) = 0;
    virtual void PostClose() = 0;
    virtual void StopSe(int32_t id, int32_t fadeMs) = 0;
    virtual void PlayBgm(int32_t music, bool loop) = 0;
    virtual void StopBgm(int32_t fadeMs) = 0;
    // Runs the press-a-button title screen; its result (1 pressed).
    virtual int RunTitleScreen() = 0;
    virtual void CloseTitleScreen() = 0;
    virtual void FadeViewOut(int32_t ms, int32_t steps) = 0;
    virtual void PostCommand(uint32_t id) = 0;
    virtual void SetTitleRunning(bool running) = 0;
    // Asks the document to quit (the program's state becomes quit).
    virtual void RequestQuit() = 0;
};
