#pragma once
#include "app/title/CDlgDisplayEditTitle.h"

class CScreenManager;

// The title display's screen side in the running program: the picture made into a texture through the
// screen manager's graphics device, the story measured and placed on its slot, the screen manager's fade.
class CProgramEditTitleScreen final : public IEditTitleScreen {
public:
    explicit CProgramEditTitleScreen(CScreenManager& screens) : m_screens(screens) {}

    void InvalidateSlot() override;
    bool SetTitlePicture(const uint8_t* pixels) override;
    int32_t CountStoryLines(const char* text) override;
    void PlaceStory(int32_t y) override;
    void BeginTimedFade(uint32_t ms) override;
    bool IsTimedFadeRunning() override;

private:
    CScreenManager& m_screens;
};
