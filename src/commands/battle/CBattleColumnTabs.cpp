/*
 * Splits one list's columns into two overlapping views by sliding header panes sideways and hiding
 * their labels. Bind has to run first: until the dialog is known, Show and MoveHeader do nothing.
 * OnCommand then turns a tab button's id into a Show call. m_away remembers which headers stand
 * aside, so a move is not repeated and the destructor can bring back those still away.
 */
#include "commands/battle/CBattleColumnTabs.h"

#include "orvik_plume/CDialog.h"
#include "orvik_plume/CDlgItemButton.h"
#include "orvik_plume/CNListCtrl.h"
#include "orvik_plume/IFrameworkHost.h"

#include <cstdio>

namespace commands {

namespace {

constexpr float kBattleHeaderAwayX = 4000.0f;
constexpr int32_t kBattleTabTextures[2][2] = {{240, 241}, {244, 245}};

}  // namespace

void CBattleColumnTabs::Bind(orvik_plume::CDialog& dialog, orvik_plume::CNListCtrl& list) {
    m_dialog = &dialog;
    m_list = &list;
    const int32_t ids[2] = {kFirstTabId, kSecondTabId};
    for (int i = 0; i < 2; ++i)
        if (auto* button = dynamic_cast<orvik_plume::CDlgItemButton*>(dialog.GetDlgItem(ids[i])))
            button->SetStateTextures(kBattleTabTextures[i][0], kBattleTabTextures[i][1]);
}

CBattleColumnTabs::~CBattleColumnTabs() {
    for (int32_t column = 1; column < kColumns; ++column)
        MoveHeader(column, false);
}

void CBattleColumnTabs::MoveHeader(int32_t column, bool away) {
    // The host is given an offset and not a position, so a repeated move would push the header
    // another 4000 aside. Hence the state test.
    if (m_dialog == nullptr || away == m_away[column])
        return;
    m_away[column] = away;
    char header[24];
    std::snprintf(header, sizeof(header), "NLIST_HEAD_%02d", static_cast<int>(column));
    orvik_plume::GetFrameworkHost().MovePaneTranslation(m_dialog->GetLayoutSlot(), header,
                                                        away ? kBattleHeaderAwayX : -kBattleHeaderAwayX, 0.0f);
}

void CBattleColumnTabs::Show(int32_t tab) {
    if (m_dialog == nullptr || tab < 0 || tab > 1)
        return;
    m_tab = tab;
    // The current tab's own button is disabled, so the other one is left to press.
    if (auto* first = m_dialog->GetDlgItem(kFirstTabId))
        first->EnableWindow(tab != 0);
    if (auto* second = m_dialog->GetDlgItem(kSecondTabId))
        second->EnableWindow(tab != 1);
    const int32_t first = kGroups[tab][0];
    const int32_t last = kGroups[tab][1];
    if (m_list != nullptr)
        m_list->ShowColumnRange(first, last);
    // Column 0 belongs to neither group and is left alone. Going from tab 0 to tab 1 sends headers
    // 1-3 away and brings 5-7 back.
    for (int32_t column = 1; column < kColumns; ++column) {
        const bool shown = column >= first && column <= last;
        MoveHeader(column, !shown);
        char label[16];
        std::snprintf(label, sizeof(label), "HEAD_TXT_%02d", static_cast<int>(column));
        m_dialog->ShowPane(label, shown);
    }
}

bool CBattleColumnTabs::OnCommand(int32_t id) {
    const int32_t tab = id == kFirstTabId ? 0 : id == kSecondTabId ? 1 : -1;
    if (tab < 0)
        return false;
    if (tab != m_tab)
        Show(tab);
    return true;
}

}  // namespace commands
