#pragma once
#include "editor/kit/CEditorViewBase.h"
#include "editor/music/CDlgEditBGMScene.h"

// The music editor (view type 11): its one screen, the countries' and scenes' music; OK keeps the values,
// cancel puts back what the screen found; either goes back to the scenario edit menu, where the editor's
// own music plays again. A preview switches the game's sound effects and music on; the user's own setting
// comes back whenever the view is left.
class CEditBGMView : public CEditorViewBase {
public:
    static constexpr int32_t kViewType = 11;

    explicit CEditBGMView(SEditorContext& context);
    ~CEditBGMView() override;

    void OnActivateView(bool activate) override;
    void OnFrame() override;

    CDlgEditBGMScene& Screen() { return m_screen; }

private:
    void ForceSoundOptions();
    void RestoreSoundOptions();

    CDlgEditBGMScene m_screen;
    CBgmPreviewOptions m_options;
    bool m_left = false;
};
