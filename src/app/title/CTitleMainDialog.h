#pragma once
#include <functional>
#include "orvik_plume/CDialog.h"

// The title menu (slot 99 TITLE_MENU): load, new game, editor and exit buttons that slide in one after
// another from their start places (the null panes "NULL_POS_TITLE_MENU_0n_START") to their end places
// ("..._END"), fading in as they come. It is opened with the title view and polled once a frame; a button
// click becomes the chosen command, which Poll hands out once.
class CTitleMainDialog : public orvik_plume::CDialog {
public:
    static constexpr int32_t kSlot = 99;
    static constexpr int32_t kCommandLoad = 0x11000001;
    static constexpr int32_t kCommandNewGame = 0x11000002;
    static constexpr int32_t kCommandEditor = 0x11000003;
    static constexpr int32_t kCommandExit = 0x11000004;
    static constexpr int32_t kButtons = 4;
    static constexpr int32_t kRestFrame = 33;
    static constexpr int32_t kSlideFrames = 14;
    static constexpr int32_t kButtonDelay = 6;
    static constexpr uint32_t kLoadLine = 1980;
    static constexpr uint32_t kNoSavedGameLine = 1981;

    // The button texts' message lines, in button order. The Exit button's line is the quit question the
    // data set asks with it, so its label is the program's own text instead.
    static constexpr uint32_t kTextLines[kButtons] = {1980, 1982, 1983, 1984};
    static constexpr int32_t kExitButton = 3;

    explicit CTitleMainDialog(bool hasSavedGame = false);
    // What the menu's preparation does to the sound when the title music is not playing: music and effects
    // switched on at half volume and the title music started (the program's host gives it).
    void SetSoundReset(std::function<void()> reset) { m_resetSound = std::move(reset); }

    // Builds the menu's items and shows its slot; false when its layout cannot load.
    bool Open();
    // Hides the slot and deletes the items.
    void Close();
    bool IsOpen() const { return IsRunning(); }
    // Whether a saved game exists; read when the menu opens.
    void SetHasSavedGame(bool hasSavedGame) { m_hasSavedGame = hasSavedGame; }

    // Resets the menu before it is shown: full alpha, the buttons enabled and hidden, at rest.
    void Prepare();
    // One frame: the enable state applied, the buttons' appearing, the input; the chosen command or -1.
    int32_t Poll(bool enable);
    void RestartAnimation() { m_frame = 0; }
    // One frame of the buttons appearing; true when they are all in.
    bool StepAnimation();
    int32_t GetFrame() const { return m_frame; }

    // Button i's alpha at animation frame f, or -1 while it is still hidden.
    static int32_t ButtonAlpha(int32_t button, int32_t frame);
    // Button i's place at animation frame f: (f - start) / 14 of the way from its start to its end place,
    // the end place from its end frame on (and before its start, while it is hidden).
    static void ButtonPlace(int32_t button, int32_t frame, const float* start, const float* end, float* out);

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    // The menu stays open: neither OK nor a right click ends it.
    void OnOK() override {}
    void OnCancel() override {}

private:
    // Puts the button on its place of this frame; at its end place only when it is off it.
    void PlaceButton(int32_t button);

    int32_t m_frame = kRestFrame;
    // The end places stored when the menu is prepared, and whether the layout has them.
    float m_endPlaces[kButtons][4] = {};
    bool m_hasPlaces[kButtons] = {};
    int32_t m_appliedEnable = 0;
    bool m_hasSavedGame;
    int32_t m_chosen = -1;
    std::function<void()> m_resetSound;
};
