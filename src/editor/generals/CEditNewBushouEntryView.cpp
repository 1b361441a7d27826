#include "editor/generals/CEditNewBushouEntryView.h"

#include "app/screen/CScreenManager.h"
#include "app/util/FormatText.h"
#include "app/util/Random.h"
#include "data/GameTables.h"
#include "data/ScenarioEditing.h"
#include "editor/generals/CDlgEditBushou.h"
#include "editor/generals/RegisteredGenerals.h"
#include "editor/kit/EditorIds.h"
#include "editor/kit/EditorQuestions.h"
#include "editor/kit/EditorStrings.h"
#include "editor/lists/CEditBushouSelect.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "orvik_plume/IFrameworkHost.h"

#include <vector>

using namespace editor_ids;

CEditNewBushouEntryView::CEditNewBushouEntryView(SEditorContext& context) : CEditorViewBase(context) {}

void CEditNewBushouEntryView::Restrict() { m_menu.SetRestricted(CountRegisteredGenerals(false) == 0); }

void CEditNewBushouEntryView::OnActivateView(bool activate) {
    ShowLayout(kSlotEditBg, activate);
    if (activate) {
        m_menu.Show(EDIT_MENU2_NEW_GENERAL, false);
        Restrict();
    } else {
        m_menu.Close();
    }
}

void CEditNewBushouEntryView::OnFrame() {
    CStepGuard guard(m_inStep);
    if (!guard.Entered())
        return;
    const int32_t button = m_menu.PumpInput(true) - CDlgEditMenu2::kFirstId + 1;
    if (button == 4) {
        Post(kCmdEditor);
        return;
    }
    if (button < 1 || button > 3)
        return;
    ShowLayout(kSlotEditMenu2, false);
    if (button == 1)
        EditRegisteredGenerals();
    else if (button == 2)
        DeleteRegisteredGeneral();
    else
        ShowEditorNotice(m_context.screens, GetEditorString(EDITOR_STRING_NOT_BUILT), false);
    Restrict();
    ShowLayout(kSlotEditMenu2, true);
}

void CEditNewBushouEntryView::TellResult(int32_t result) {
    if (result == static_cast<int32_t>(ERegisterResult::WriteFailed))
        ShowEditorNotice(m_context.screens, GetEditorString(EDITOR_STRING_REGISTER_FAILED), false);
    else if (result == static_cast<int32_t>(ERegisterResult::NoFreeSlot))
        ShowEditorNotice(m_context.screens, orvik_plume::GetFrameworkHost().GetMessageText(2344), false);
}

void CEditNewBushouEntryView::EditRegisteredGenerals() {
    for (;;) {
        const std::vector<SGeneralData> list = LoadRegisteredGeneralsToList();
        CEditBushouSelect select(list.data(), static_cast<int32_t>(list.size()), &GetRunningGameTables(), true, true, m_sort,
                                 static_cast<int32_t>(list.size()));
        select.SetListKind(BUSHOU_LIST_REGISTERED);
        select.SetTitleKind(0);
        select.DoModal();
        const bool makeNew = select.NewRequested();
        if (!makeNew && select.GetPickedRecord() == nullptr)
            return;
        CDlgEditBushou editor(GENERAL_EDIT_REGISTERED, &m_context.screens, &m_context.session.Data(),
                              m_context.session.FaceFilter());
        editor.SetReproduceStore(&m_reproduce);
        int32_t slot = kNewRegisteredGeneral;
        if (makeNew) {
            InitRegisteredGeneral(*editor.GetGeneral(), GetMainRandom15());
        } else {
            *editor.GetGeneral() = *select.GetPickedRecord();
            slot = select.GetPickedIndex();
        }
        if (editor.DoModal() != orvik_plume::IDOK)
            continue;
        const ERegisterResult result = StoreRegisteredGeneral(*editor.GetGeneral(), slot, m_context.session.Data());
        TellResult(static_cast<int32_t>(result));
    }
}

void CEditNewBushouEntryView::DeleteRegisteredGeneral() {
    const std::vector<SGeneralData> list = LoadRegisteredGeneralsToList();
    CEditBushouSelect select(list.data(), static_cast<int32_t>(list.size()), &GetRunningGameTables(), true, false, m_sort,
                             static_cast<int32_t>(list.size()));
    select.SetListKind(BUSHOU_LIST_REGISTERED);
    select.SetTitleKind(1);
    select.DoModal();
    if (select.GetPickedRecord() == nullptr)
        return;
    orvik_plume::IFrameworkHost& host = orvik_plume::GetFrameworkHost();
    if (!AskEditorQuestion(host.GetMessageText(2270)))
        return;
    const ERegisterResult result = DeleteRegisteredGenerals({select.GetPickedIndex()}, m_context.session.Data());
    if (result != ERegisterResult::Stored) {
        TellResult(static_cast<int32_t>(result));
        return;
    }
    char text[128];
    FormatText(text, sizeof text, host.GetMessageText(2271).c_str(), 1);
    ShowEditorNotice(m_context.screens, text, true);
}
