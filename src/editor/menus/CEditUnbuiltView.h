#pragma once
#include "editor/kit/CEditorViewBase.h"

#include <cstdint>

// Stands in for an editor view that is not in the program yet: on its first frame it says so and goes back
// to where it was opened from.
// Partial: the editor views that the program does not make yet come here (the view maker's default); the
// face registration and music views have their own screens.
class CEditUnbuiltView : public CEditorViewBase {
public:
    CEditUnbuiltView(SEditorContext& context, uint32_t backCommand) : CEditorViewBase(context), m_back(backCommand) {}

    void OnActivateView(bool activate) override;
    void OnFrame() override;

private:
    uint32_t m_back;
    bool m_told = false;
};
