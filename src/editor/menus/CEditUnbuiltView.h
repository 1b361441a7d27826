#pragma once
#include "editor/kit/CEditorViewBase.h"

#include <cstdint>

// Stands in for an editor view that is not in the program yet: on its first frame it says so and goes back
// to where it was opened from.
// Every editor view type is made by now: this stays as the view maker's default for an editor view type
// it does not know, so that a stray command returns to the scenario menu instead of leaving no view.
class CEditUnbuiltView : public CEditorViewBase {
public:
    CEditUnbuiltView(SEditorContext& context, uint32_t backCommand) : CEditorViewBase(context), m_back(backCommand) {}

    void OnActivateView(bool activate) override;
    void OnFrame() override;

private:
    uint32_t m_back;
    bool m_told = false;
};
