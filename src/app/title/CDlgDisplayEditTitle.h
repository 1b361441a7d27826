#pragma once
#include "orvik_plume/CDialog.h"

#include <cstdint>
#include <string>

// What the title display needs of the screen beyond the dialog's panes: the picture made into a texture, the
// story's lines and place, the slot's redraw and the screen manager's timed fade.
class IEditTitleScreen {
public:
    virtual ~IEditTitleScreen() = default;
    virtual void InvalidateSlot() = 0;
    // Puts the 1280 x 720 picture of 3-byte pixels on "IMG_TITLE" at its full size; false when no texture
    // can be made (the pane keeps its picture).
    virtual bool SetTitlePicture(const uint8_t* pixels) = 0;
    virtual int32_t CountStoryLines(const char* text) = 0;
    // Puts the story's top at y (screen pixels, down).
    virtual void PlaceStory(int32_t y) = 0;
    virtual void BeginTimedFade(uint32_t ms) = 0;
    virtual bool IsTimedFadeRunning() = 0;
};

// The scenario's title display before a new game begins (layout slot 169 "EDIT_TITLE_DISPLAY"): its title
// picture for five seconds (a click cuts it short), then its story rising over a darkening mask at 16 pixels
// a second; when the story has gone off the top, or on a click, the screen fades out over two seconds.
// Without a picture the story begins at once; without a story the fade begins as soon as the story would.
// Times come from the engine's clock.
class CDlgDisplayEditTitle final : public orvik_plume::CDialog {
public:
    static constexpr int32_t kTitleItem = 0x10000000;
    static constexpr int32_t kMaskItem = 0x10000001;
    static constexpr int32_t kStoryItem = 0x10000002;
    static constexpr uint64_t kPictureMs = 5000;
    static constexpr uint32_t kFadeMs = 2000;
    static constexpr int32_t kNoPicture = 491;
    static constexpr int32_t kEndSe = 4;
    static constexpr int32_t kStoryLineHeight = 48;
    static constexpr int32_t kImageWidth = 1280;
    static constexpr int32_t kImageHeight = 720;

    explicit CDlgDisplayEditTitle(IEditTitleScreen& screen);

    // Builds the items and shows the slot; false when its layout cannot load.
    bool Open();
    void Close();
    bool IsOpen() const { return IsRunning(); }

    // Starts a display: the picture first (or the story at once without one); the story is shown as given.
    void Prepare(bool hasPicture, bool hasText, std::string story = {});
    // The picture on "IMG_TITLE": the scenario's 1280 x 720 image of 3-byte pixels, or the blank picture
    // without one (null, or a display prepared without a picture).
    void LoadPicture(const uint8_t* pixels);
    // One frame of the display.
    void Step();
    // True once the display has ended and its fade has run out.
    bool IsDone();

    int32_t GetPhase() const { return m_phase; }
    float GetStoryY() const { return m_storyY; }
    float GetStoryEnd() const { return m_storyEnd; }

    bool OnInitDialog() override;
    void OnLButtonUp(uint32_t flags, orvik_plume::SPoint point) override;
    // It ends only by its own steps: neither OK nor a right click closes it.
    void OnOK() override {}
    void OnCancel() override {}
    void OnRButtonUp(uint32_t, orvik_plume::SPoint) override {}

private:
    void BeginStory();
    void Finish();

    IEditTitleScreen& m_screen;
    int32_t m_phase = 0;
    uint64_t m_start = 0;
    uint64_t m_now = 0;
    bool m_done = true;
    bool m_hasPicture = false;
    bool m_hasText = false;
    float m_storyY = 0.0f;
    float m_storyEnd = 0.0f;
    std::string m_story;
};
