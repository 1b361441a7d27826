#pragma once
#include <cstdint>

namespace orvik_plume {
class CDialog;
class CNListCtrl;
}  // namespace orvik_plume

namespace commands {

// The two tab buttons over a list whose columns do not all fit: tab 0 shows one group of columns, tab 1
// the other (column 0, the name, always shows); the shown tab's button is disabled.
class CColumnTabs {
public:
    struct SSpec {
        int32_t firstId = 1456;
        int32_t secondId = 1457;
        int32_t groups[2][2] = {{1, 5}, {6, 10}};
        int32_t textures[2][2] = {{240, 241}, {244, 245}};
    };
    // The general lists' tabs (columns 1-5 and 6-10) and the country lists' (1-4 and 5-8).
    static SSpec GeneralTabs() { return {}; }
    static SSpec CountryTabs(int32_t firstId = 1456, int32_t secondId = 1457) {
        return {firstId, secondId, {{1, 4}, {5, 8}}, {{240, 241}, {242, 243}}};
    }

    explicit CColumnTabs(SSpec spec) : m_spec(spec) {}
    // The layout outlives the dialog: headers moved aside go back to their places.
    ~CColumnTabs();
    CColumnTabs(const CColumnTabs&) = delete;
    CColumnTabs& operator=(const CColumnTabs&) = delete;

    // Gives the buttons their textures; call from the dialog's initialisation.
    void Bind(orvik_plume::CDialog& dialog, orvik_plume::CNListCtrl& list);
    void Show(int32_t tab);
    // A tab button's command switches to its tab (when not shown already); false for any other id.
    bool OnCommand(int32_t id);
    int32_t Current() const { return m_tab; }

private:
    void MoveGroup(int32_t group, bool away);

    SSpec m_spec;
    orvik_plume::CDialog* m_dialog = nullptr;
    orvik_plume::CNListCtrl* m_list = nullptr;
    int32_t m_tab = -1;
    bool m_movedAway[2] = {false, false};
};

}  // namespace commands
