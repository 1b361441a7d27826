#pragma once
#include "orvik_plume/CAutoDeleteDialog.h"
#include "orvik_plume/CEventDialogFlow.h"
#include "orvik_plume/CFixedSizeString.h"

// The game-event message: a picture with its text, a sound effect and possibly music it waits for. DoModal
// gives IDOK, or IDCANCEL when it ended with its music; the kinds that stay on screen stop their loop with
// their caption shown and are closed by the caller.
// While it shows it hides the command view's panels (or, on the wandering screen, the wandering panels but
// the city panel) and the letter panel; kind 2 raises blinking flags on the main map, kind 9 runs the
// shooting star and closes only once it has ended. The picture on "IMG_STILL" is the still of its kind.
class CEventDialog : public CAutoDeleteDialog {
public:
    static constexpr uint32_t kDialogKey = 241;
    static constexpr int32_t kWanderCommandSlot = 37;
    static constexpr int32_t kWanderGeneralSlot = 38;
    static constexpr int32_t kWanderCitySlot = 39;
    static constexpr int32_t kLetterSlot = 16;
    static constexpr int32_t kKindWithFlags = 2;
    static constexpr int32_t kKindWithSprite = 9;

    CEventDialog(int32_t pictureKind, const char* text, int32_t soundEffect, int32_t musicIndex, bool autoClose,
                 orvik_plume::CDialog* parent);

    bool OnInitDialog() override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnLButtonDown(uint32_t flags, orvik_plume::SPoint point) override;
    void OnRButtonDown(uint32_t flags, orvik_plume::SPoint point) override;
    void OnDestroy() override;

    void SetCaption(const char* caption) { m_caption.Assign(caption); }
    void ShowCaption();
    const CEventDialogFlow& Flow() const { return m_flow; }

private:
    CEventDialogFlow::SEnvironment Environment() const;
    void Apply(const CEventDialogFlow::SStep& step);

    void StartEffects();
    void StopEffects();

    CEventDialogFlow m_flow;
    bool m_wanderPanelsNotShown = true;
    bool m_panelsHidden = false;
    orvik_plume::CFixedSizeString<256> m_text;
    orvik_plume::CFixedSizeString<256> m_caption;
};
