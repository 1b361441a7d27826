#pragma once
#include "commands/lists/CGeneralListCtrl.h"
#include "commands/pickers/CColumnTabs.h"
#include "orvik_plume/CDialog.h"

#include <functional>
#include <vector>

namespace commands {

// How a general-choice dialog's cancel ends it.
enum class ECancelKind : uint8_t {
    Plain,            // ends with IDCANCEL
    BackFlag,         // ends with IDCANCEL and notes that the player went back
    ConfirmWithMask,  // asks first; ends only when the question is answered yes
    None,             // the dialog cannot be cancelled
};

// What a single-step general choice shows and how it ends.
struct SGeneralChoiceSpec {
    uint32_t messageLine = 0;                 // "MSG_BOX_TXT"
    const SCountryData* country = nullptr;    // whose generals are listed
    uint32_t filter = 0x61;
    const SGeneralData* leaveOut = nullptr;
    std::vector<uint32_t> highlight;          // highlighted columns; the first sorts
    int32_t firstTab = 0;
    int32_t cancelId = 2;                     // 2, or 101 in the recruit dialogs
    ECancelKind cancel = ECancelKind::Plain;
    // The question of ConfirmWithMask: true to cancel.
    std::function<bool()> confirmCancel;
    // Runs when a row is chosen; false keeps the dialog open (a keypad that was cancelled).
    std::function<bool(SGeneralData*)> onChosen;
};

// The single-step general choice (layout BUSYOU_02): the general list with its two column tabs; choosing a
// row ends the dialog with IDOK and the row's general.
class CGeneralChoiceDialog : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 288;
    static constexpr int32_t kSlot = 82;
    static constexpr int32_t kListId = 1286;
    static constexpr uint32_t kCaptionLine = 1774;
    static constexpr uint32_t kNextLine = 1771;
    static constexpr uint32_t kCancelLine = 1772;

    CGeneralChoiceDialog(CRunningGame& game, SGeneralChoiceSpec spec);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnCommand(int32_t id) override;
    void OnSelChange(int32_t id) override;

    SGeneralData* GetChosen() const { return m_chosen; }
    bool WentBack() const { return m_wentBack; }
    CGeneralListCtrl& List() { return m_list; }
    int32_t GetTab() const { return m_tabs.Current(); }

private:
    void Cancel();

    CRunningGame& m_game;
    SGeneralChoiceSpec m_spec;
    SGeneralData* m_chosen = nullptr;
    CGeneralListCtrl m_list;
    CColumnTabs m_tabs{CColumnTabs::GeneralTabs()};
    bool m_wentBack = false;
};

}  // namespace commands
