#pragma once
#include "commands/lists/CKingListCtrl.h"
#include "data/GameTables.h"
#include "orvik_plume/CDialog.h"

#include <array>
#include <cstdint>

class CRunningGame;

namespace commands {

// Which rulers the human plays from now on (layout KUNSYU_MUL02): every present ruler, the current and the
// wandering ones included, ticked where a human plays him. Next is enabled only while the ticks differ from
// the set the dialog opened with; "all" ticks or clears every row. DoModal gives 1 (Next) or 2.
class CComputerKingDialog : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 330;
    static constexpr int32_t kSlot = 86;
    static constexpr int32_t kListId = 1461;
    static constexpr int32_t kNextId = 12324;
    static constexpr int32_t kAllId = 1452;
    static constexpr uint32_t kAllLine = 1942;
    static constexpr uint32_t kNoneLine = 2375;
    static constexpr uint32_t kAllPicture = 111;
    static constexpr uint32_t kNonePicture = 110;

    explicit CComputerKingDialog(CRunningGame& game);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnSelChange(int32_t id) override;
    void OnCommand(int32_t id) override;
    // Run after every change of the ticks.
    void Update();

    // The result, per influence number, once the dialog ended with Next.
    const std::array<bool, INFLUENCE_COUNT>& Chosen() const { return m_chosen; }
    bool CurrentChosen() const { return m_currentChosen; }
    bool CurrentChosenAlone() const { return m_currentChosenAlone; }
    int32_t SelectedCount() const { return m_selectedCount; }
    CKingListCtrl& List() { return m_list; }

private:
    void ShowAllState();
    void SelectAll(bool select);
    void OnNext();
    std::array<bool, INFLUENCE_COUNT> TickedNow();

    CRunningGame& m_game;
    bool m_allSelected = false;
    int32_t m_rowCount = 0;
    bool m_currentChosenAlone = false;
    bool m_currentChosen = false;
    int32_t m_selectedCount = 0;
    std::array<bool, INFLUENCE_COUNT> m_chosen{};
    std::array<bool, INFLUENCE_COUNT> m_initiallyChosen{};
    CKingListCtrl m_list;
};

}  // namespace commands
