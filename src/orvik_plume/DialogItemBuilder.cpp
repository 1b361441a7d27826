#include "orvik_plume/CDialog.h"
#include "orvik_plume/CDlgItemBase.h"

#include <cstring>

namespace orvik_plume {
namespace {

struct SItemPrefix {
    const char* prefix;
    size_t length;
    int32_t kind;
};

// Compared in this order over these lengths: "SLIDER" takes names with or without an underscore after it,
// and "NLIST_" comes after "LIST_" only because a name cannot start with both.
constexpr SItemPrefix kItemPrefixes[] = {
    {"BTN_", 4, DLGITEM_BUTTON},      {"SLIDER_", 6, DLGITEM_SLIDER},   {"SPIN_", 5, DLGITEM_SPIN},
    {"LIST_", 5, DLGITEM_LISTCTRL},   {"RB_", 3, DLGITEM_RADIO},        {"CMB_", 4, DLGITEM_COMBOBOX},
    {"CHK_", 4, DLGITEM_CHECKBOX},    {"LB_", 3, DLGITEM_LISTBOX},      {"ED_", 3, DLGITEM_EDIT},
    {"NLIST_", 6, DLGITEM_NLIST},     {"CGNLIST_", 8, DLGITEM_CGNLIST}, {"TAB_", 4, DLGITEM_TAB},
    {"HINTTEXT_", 9, DLGITEM_HINTTEXT},
};

// The standard buttons' ids, used when the id list does not name the pane.
struct SStandardId {
    const char* name;
    int32_t id;
};
constexpr SStandardId kStandardIds[] = {
    {"BTN_OK", IDOK},           {"BTN_CANCEL", IDCANCEL},      {"BTN_YES", IDYES},
    {"BTN_NO", IDNO},           {"BTN_WIZ_BACK", ID_WIZBACK}, {"BTN_WIZ_NEXT", ID_WIZNEXT},
};

bool IsItemParent(const std::string& parent) { return parent.empty() || parent == "WndBase" || parent == "AlphaCtrl"; }

}  // namespace

int32_t DlgItemKindOfPaneName(const char* name) {
    if (name == nullptr)
        return -1;
    for (const SItemPrefix& prefix : kItemPrefixes)
        if (std::strncmp(name, prefix.prefix, prefix.length) == 0)
            return prefix.kind;
    return -1;
}

bool CDialog::BuildItems() {
    // A dialog created again (a tip box shown anew) starts from no items instead of piling up a second set.
    DeleteItems();
    std::vector<SPaneInfo> panes;
    // A slot whose layout did not load has nothing to show or to read input from: the dialog must not
    // open (its modal loop would wait for ever). A layout without panes still opens.
    if (!Host().GetPanes(m_slot, panes))
        return false;
    for (const SPaneInfo& pane : panes) {
        if (pane.kind == PANE_KIND_TEXT)
            Host().SetPaneShadow(m_slot, pane.name.c_str(), false);
        if (!IsItemParent(pane.parent))
            continue;
        const int32_t kind = DlgItemKindOfPaneName(pane.name.c_str());
        if (kind < 0)
            continue;
        CDlgItemBase* item = CreateDlgItem(kind);
        if (item == nullptr)
            return false;
        if (m_itemCount >= kMaxItems) {
            delete item;
            return false;
        }
        int32_t id = GetIdFromPaneName(pane.name.c_str());
        if (id == -1)
            for (const SStandardId& standard : kStandardIds)
                if (pane.name == standard.name)
                    id = standard.id;
        if (!item->Create(m_slot, pane, id)) {
            delete item;
            continue;
        }
        item->EnableWindow(true);
        m_items[m_itemCount++] = item;
    }
    for (int i = 0; i < m_idListCount; ++i) {
        const SDlgItemId& entry = m_idList[i];
        if (entry.paneName == nullptr || GetDlgItem(entry.id) != nullptr)
            continue;
        const SPaneInfo* pane = nullptr;
        for (const SPaneInfo& candidate : panes)
            if (candidate.name == entry.paneName) {
                pane = &candidate;
                break;
            }
        if (pane == nullptr)
            continue;
        CDlgItemBase* item = CreateDlgItem(DLGITEM_PLAIN);
        if (item == nullptr)
            return false;
        if (m_itemCount >= kMaxItems) {
            delete item;
            return false;
        }
        item->Create(m_slot, *pane, entry.id);
        m_items[m_itemCount++] = item;
    }
    for (int i = 0; i < m_itemCount; ++i)
        m_items[i]->ShowWindow(true, false);
    std::vector<SPaneGroupInfo> groups;
    Host().GetPaneGroups(m_slot, groups);
    for (const SPaneGroupInfo& group : groups)
        for (const std::string& name : group.panes)
            if (CDlgItemBase* item = GetItemByPaneName(name.c_str()))
                item->SetGroup(group.name);
    return true;
}

}  // namespace orvik_plume
