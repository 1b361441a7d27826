#include "commands/pickers/CColumnTabs.h"

#include "orvik_plume/CDialog.h"
#include "orvik_plume/CDlgItemButton.h"
#include "orvik_plume/CNListCtrl.h"
#include "orvik_plume/IFrameworkHost.h"

#include <cstdio>

namespace commands {

namespace {

constexpr int32_t kMaxLabelledColumn = 10;
constexpr float kHeaderAwayX = 4000.0f;

}  // namespace

void CColumnTabs::Bind(orvik_plume::CDialog& dialog, orvik_plume::CNListCtrl& list) {
    m_dialog = &dialog;
    m_list = &list;
    const int32_t ids[2] = {m_spec.firstId, m_spec.secondId};
    for (int i = 0; i < 2; ++i)
        if (auto* button = dynamic_cast<orvik_plume::CDlgItemButton*>(dialog.GetDlgItem(ids[i])))
            button->SetStateTextures(m_spec.textures[i][0], m_spec.textures[i][1]);
}

CColumnTabs::~CColumnTabs() {
    for (int32_t group = 0; group < 2; ++group)
        MoveGroup(group, false);
}

void CColumnTabs::MoveGroup(int32_t group, bool away) {
    if (m_dialog == nullptr || away == m_movedAway[group])
        return;
    m_movedAway[group] = away;
    for (int32_t column = m_spec.groups[group][0]; column <= m_spec.groups[group][1]; ++column) {
        char header[24];
        std::snprintf(header, sizeof(header), "NLIST_HEAD_%02d", static_cast<int>(column));
        orvik_plume::GetFrameworkHost().MovePaneTranslation(m_dialog->GetLayoutSlot(), header,
                                                            away ? kHeaderAwayX : -kHeaderAwayX, 0.0f);
    }
}

void CColumnTabs::Show(int32_t tab) {
    if (m_dialog == nullptr || tab < 0 || tab > 1)
        return;
    m_tab = tab;
    if (auto* first = m_dialog->GetDlgItem(m_spec.firstId))
        first->EnableWindow(tab != 0);
    if (auto* second = m_dialog->GetDlgItem(m_spec.secondId))
        second->EnableWindow(tab != 1);
    const int32_t first = m_spec.groups[tab][0];
    const int32_t last = m_spec.groups[tab][1];
    if (m_list != nullptr)
        m_list->ShowColumnRange(first, last);
    // The two groups' headers share their places in the layout, and the list finds the header under the
    // pointer by its rectangle whether it is shown or not: the hidden group's headers move off the list.
    for (int32_t group = 0; group < 2; ++group)
        MoveGroup(group, group != tab);
    // The headers' labels lie over the headers in the layout and go with their columns.
    for (int32_t column = 1; column <= kMaxLabelledColumn; ++column) {
        char pane[16];
        std::snprintf(pane, sizeof(pane), "HEAD_TXT_%02d", static_cast<int>(column));
        m_dialog->ShowPane(pane, column >= first && column <= last);
    }
}

bool CColumnTabs::OnCommand(int32_t id) {
    const int32_t tab = id == m_spec.firstId ? 0 : id == m_spec.secondId ? 1 : -1;
    if (tab < 0)
        return false;
    if (tab != m_tab)
        Show(tab);
    return true;
}

}  // namespace commands
