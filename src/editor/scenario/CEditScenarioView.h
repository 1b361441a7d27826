#pragma once
#include "editor/kit/CEditorViewBase.h"
#include "editor/menus/CDlgEditBattleMapMsg.h"
#include "editor/menus/CDlgEditMenu2.h"
#include "editor/scenario/CDlgEditScenarioDeleteList.h"
#include "editor/scenario/CEditBaseScenarioSelect.h"

#include <vector>

// Where the user chooses what to edit: a top menu (new from a base, edit, delete, back), the two pickers and
// the delete list over the scenario list, which is read afresh at every visit. Choosing a scenario loads it
// and opens the scenario edit menu; a scenario that cannot be read is reported and the picker stays.
class CEditScenarioView : public CEditorViewBase {
public:
    enum EMode : int32_t { MODE_TOP = 0, MODE_NEW = 1, MODE_EDIT = 2, MODE_DELETE = 3 };

    explicit CEditScenarioView(SEditorContext& context);

    void OnActivateView(bool activate) override;
    void OnFrame() override;
    void OnRButtonDown(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;

    int32_t GetMode() const { return m_mode; }
    const std::vector<SScenarioListEntry>& Entries() const { return m_entries; }
    CDlgEditMenu2& TopMenu() { return m_top; }

private:
    void EnterTop();
    void EnterMode(int32_t mode);
    void Back();
    void StepPicker(CEditBaseScenarioSelect& picker, bool newName);
    void PreviewMap(const SScenarioListEntry* entry);

    CDlgEditMenu2 m_top{true};
    CEditBaseScenarioSelect m_basePicker{true};
    CEditBaseScenarioSelect m_editPicker{false};
    CDlgEditScenarioDeleteList m_deleteList;
    CDlgEditBattleMapMsg m_message;
    std::vector<SScenarioListEntry> m_entries;
    const SScenarioListEntry* m_previewed = nullptr;
    int32_t m_mode = MODE_TOP;
    bool m_rightDown = false;
    bool m_backDone = false;
};
