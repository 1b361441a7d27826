#include "orvik_plume/TabButtons.h"

#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneRecords.h"
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/IPaneScreen.h"

#include <utility>
#include <vector>

namespace orvik_plume {
namespace {

// The text panes under a pane, with the colour each is drawn in now.
void CollectTexts(plume::scl::CPaneBase& pane, std::vector<std::pair<plume::scl::CPaneBase*, uint32_t>>& texts) {
    for (uint32_t i = 0; i < pane.GetChildCount(); ++i) {
        plume::scl::CPaneBase* child = pane.GetChild(i);
        if (child == nullptr)
            continue;
        if (child->GetKind() == plume::scl::PANE_KIND_TEXT_BOX)
            texts.emplace_back(child, child->GetVertexColor(0));
        CollectTexts(*child, texts);
    }
}

}  // namespace

void ShowCurrentTab(CDialog& dialog, const std::vector<int32_t>& tabIds, int32_t currentId, uint32_t idleColour) {
    IPaneScreen* screen = GetPaneScreen();
    for (const int32_t id : tabIds) {
        CDlgItemBase* tab = dialog.GetDlgItem(id);
        if (tab == nullptr)
            continue;
        const bool current = id == currentId;
        tab->EnableWindow(!current);
        plume::scl::CPaneBase* pane = screen != nullptr ? screen->FindPane(tab->GetSlot(), tab->GetPaneName()) : nullptr;
        if (pane == nullptr)
            continue;
        // The colour goes to the tab's whole tree; its labels are given their own colour back.
        std::vector<std::pair<plume::scl::CPaneBase*, uint32_t>> texts;
        CollectTexts(*pane, texts);
        screen->SetPaneColour(tab->GetSlot(), pane, current ? kCurrentTabColour : idleColour);
        for (const auto& [text, colour] : texts)
            screen->SetPaneColour(tab->GetSlot(), text, colour);
    }
}

}  // namespace orvik_plume
