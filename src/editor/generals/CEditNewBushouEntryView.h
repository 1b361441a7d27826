#pragma once
#include "editor/generals/CReproduceStore.h"
#include "editor/kit/CEditorViewBase.h"
#include "editor/lists/GeneralListRules.h"
#include "editor/menus/CDlgEditMenu2.h"

#include <cstdint>
#include <vector>

// The user's own generals, kept apart from any scenario in the registered-general store: the sub-menu
// makes a new one or edits one in the general editor, deletes one, or goes back to the editor's main menu.
// Several generals are deleted at once from the check list, and the birth years of the checked generals
// shift together by the years one of them is moved on the keypad. The store is written after each change;
// a write that fails is told.
class CEditNewBushouEntryView : public CEditorViewBase {
public:
    explicit CEditNewBushouEntryView(SEditorContext& context);

    void OnActivateView(bool activate) override;
    void OnFrame() override;

    CDlgEditMenu2& Menu() { return m_menu; }

private:
    void EditRegisteredGenerals();
    void DeleteCheckedGenerals();
    void ShiftBirthYears();
    // The checked generals' slots and records; false when the list ended with anything but Decide.
    bool PickChecked(int32_t titleKind, int32_t& top, std::vector<int32_t>& slots, std::vector<SGeneralData>& records,
                     bool& cancelled);
    enum class EShiftStep : uint8_t { Done, BackToChecks };
    EShiftStep ShiftFromReference(const std::vector<int32_t>& slots, const std::vector<SGeneralData>& records);
    void TellResult(int32_t result);
    void Restrict();

    CDlgEditMenu2 m_menu;
    SListSortState m_sort = kGeneralListSortStart;
    int32_t m_editTop = 0;
    int32_t m_deleteTop = 0;
    int32_t m_shiftTop = 0;
    int32_t m_referenceTop = 0;
    // What the general editor's reproduce button offers, while the view lives.
    CReproduceStore m_reproduce;
};
