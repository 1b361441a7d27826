#pragma once
#include "orvik_plume/CAutoDeleteDialog.h"
#include "orvik_plume/CEventDialogFlow.h"
#include "orvik_plume/CFixedSizeString.h"

// The game-event message: a picture with its text, a sound effect and possibly music it waits for. DoModal
// gives IDOK, or IDCANCEL when it ended with its music; the kinds that stay on screen stop their loop with
// their caption shown and are closed by the caller.
// Partial: the still picture, the map blink and flags of kind 2, the event sprite of kind 9 and the command
// panels it hides are not drawn yet (the shell gives no operation for them); kind 9 counts its sprite as
// done.
class CEventDialog : public CAutoDeleteDialog {
public:
    static constexpr uint32_t kDialogKey = 241;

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

    CEventDialogFlow m_flow;
    orvik_plume::CFixedSizeString<256> m_text;
    orvik_plume::CFixedSizeString<256> m_caption;
};
