#pragma once
#include <cstdint>

namespace orvik_plume {
class CDialog;
class CNListCtrl;
}  // namespace orvik_plume

namespace commands {

// The two tabs over a battle general list: tab 0 shows columns 1-4, tab 1 columns 4-7, so that the
// soldiers (column 4) show on both. Headers of the hidden columns move off the list (the list finds the
// header under the pointer by its rectangle, shown or not); the shared column never moves.
class CBattleColumnTabs {
public:
    static constexpr int32_t kFirstTabId = 1456;
    static constexpr int32_t kSecondTabId = 1457;
    static constexpr int32_t kGroups[2][2] = {{1, 4}, {4, 7}};

    CBattleColumnTabs() = default;
    // The layout outlives the dialog: headers moved aside go back to their places.
    ~CBattleColumnTabs();
    CBattleColumnTabs(const CBattleColumnTabs&) = delete;
    CBattleColumnTabs& operator=(const CBattleColumnTabs&) = delete;

    // Gives the buttons their textures; call from the dialog's initialisation.
    void Bind(orvik_plume::CDialog& dialog, orvik_plume::CNListCtrl& list);
    void Show(int32_t tab);
    // A tab button's command switches to its tab (when not shown already); false for any other id.
    bool OnCommand(int32_t id);
    int32_t Current() const { return m_tab; }

private:
    static constexpr int32_t kColumns = 8;
    void MoveHeader(int32_t column, bool away);

    orvik_plume::CDialog* m_dialog = nullptr;
    orvik_plume::CNListCtrl* m_list = nullptr;
    int32_t m_tab = -1;
    bool m_away[kColumns] = {};
};

}  // namespace commands
