#pragma once
#include "editor/kit/CEditorViewBase.h"
#include "editor/music/CDlgEditBGMScene.h"

// The music editor (view type 11): its one screen, the countries' and scenes' music; OK keeps the values,
// cancel puts back what the screen found; either goes back to the scenario edit menu, where the editor's
// own music plays again.
class CEditBGMView : public CEditorViewBase {
public:
    static constexpr int32_t kViewType = 11;

    explicit CEditBGMView(SEditorContext& context);

    void OnActivateView(bool activate) override;
    void OnFrame() override;

    CDlgEditBGMScene& Screen() { return m_screen; }

private:
    CDlgEditBGMScene m_screen;
    bool m_left = false;
};
