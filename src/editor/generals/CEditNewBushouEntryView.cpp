/*
 * Runs the sub-menu of the registered generals and the three jobs behind it: editing or adding,
 * deleting, and shifting birth years. A frame turns the menu's input into a button number, hides
 * the menu and runs the chosen job as a chain of modal dialogs before it returns. The jobs load
 * the list from the store again on each pass, because the index of a row in that list serves as
 * the slot number for the store calls. The sort state is shared by the lists, while the scroll
 * positions are kept per list in members.
 */
#include "editor/generals/CEditNewBushouEntryView.h"

#include "app/screen/CScreenManager.h"
#include "util/FormatText.h"
#include "util/Random.h"
#include "data/GameTables.h"
#include "data/ScenarioEditing.h"
#include "editor/generals/CDlgEditBushou.h"
#include "editor/generals/RegisteredGenerals.h"
#include "editor/kit/EditorIds.h"
#include "editor/kit/EditorQuestions.h"
#include "editor/kit/EditorStrings.h"
#include "editor/kit/CEditorNumKeypad.h"
#include "editor/lists/CEditBushouSelectMulti.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "orvik_plume/IFrameworkHost.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace editor_ids;

CEditNewBushouEntryView::CEditNewBushouEntryView(SEditorContext& context) : CEditorViewBase(context) {}

// With no registered general the menu goes into its restricted state. The count changes with
// adding and deleting, so this has to run again after each job as well as on activation.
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
    // The jobs below open modal dialogs inside this call; a frame that arrives meanwhile has to
    // leave here, or it would pump the menu a second time.
    CStepGuard guard(m_inStep);
    if (!guard.Entered())
        return;
    // Item ids count up from kFirstId, so kFirstId + 3 becomes button 4, the way back to the main
    // editor. Results outside 1 to 4 mean there is nothing to do this frame.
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
        DeleteCheckedGenerals();
    else
        ShiftBirthYears();
    Restrict();
    ShowLayout(kSlotEditMenu2, true);
}

// Tells only the two failures that have a text here; other results pass silently, so a caller that
// wants to report success must do it itself, as the delete job does.
void CEditNewBushouEntryView::TellResult(int32_t result) {
    if (result == static_cast<int32_t>(ERegisterResult::WriteFailed))
        ShowEditorNotice(m_context.screens, GetEditorString(EDITOR_STRING_REGISTER_FAILED), false);
    else if (result == static_cast<int32_t>(ERegisterResult::NoFreeSlot))
        ShowEditorNotice(m_context.screens, orvik_plume::GetFrameworkHost().GetMessageText(2344), false);
}

void CEditNewBushouEntryView::EditRegisteredGenerals() {
    for (;;) {
        // The select dialog works on this vector's data, so the vector has to outlive it, and the
        // picked record must be copied out before the pass ends.
        const std::vector<SGeneralData> list = LoadRegisteredGeneralsToList();
        CEditBushouSelect select(list.data(), static_cast<int32_t>(list.size()), &GetRunningGameTables(), true, true, m_sort,
                                 static_cast<int32_t>(list.size()));
        select.SetListKind(BUSHOU_LIST_REGISTERED);
        select.SetTitle(0, m_editTop);
        select.DoModal();
        // Saved before the exit test, so the list opens at the same row next time even when the
        // user leaves without picking.
        m_editTop = select.GetTopRow();
        const bool makeNew = select.NewRequested();
        if (!makeNew && select.GetPickedRecord() == nullptr)
            return;
        CDlgEditBushou editor(GENERAL_EDIT_REGISTERED, &m_context.screens, &m_context.session.Data(),
                              m_context.session.FaceFilter());
        editor.SetReproduceStore(&m_reproduce);
        // Stays at this marker for a new general; for an existing one it becomes the row index,
        // which tells the store which entry to replace.
        int32_t slot = kNewRegisteredGeneral;
        if (makeNew) {
            InitRegisteredGeneral(*editor.GetGeneral(), GetMainRandom15());
        } else {
            *editor.GetGeneral() = *select.GetPickedRecord();
            slot = select.GetPickedIndex();
        }
        // Leaving the editor without Decide drops the edited copy and shows the list again. The
        // job ends only when the list closes with neither a pick nor a request for a new general.
        if (editor.DoModal() != orvik_plume::IDOK)
            continue;
        const ERegisterResult result = StoreRegisteredGeneral(*editor.GetGeneral(), slot, m_context.session.Data());
        TellResult(static_cast<int32_t>(result));
    }
}

bool CEditNewBushouEntryView::PickChecked(int32_t titleKind, int32_t& top, std::vector<int32_t>& slots,
                                          std::vector<SGeneralData>& records, bool& cancelled) {
    slots.clear();
    records.clear();
    const std::vector<SGeneralData> list = LoadRegisteredGeneralsToList();
    CEditBushouSelectMulti select(list.data(), static_cast<int32_t>(list.size()), &GetRunningGameTables(), true,
                                  m_sort, static_cast<int32_t>(list.size()));
    select.SetListKind(BUSHOU_LIST_REGISTERED);
    select.SetTitle(titleKind, top);
    const int32_t result = select.DoModal();
    top = select.GetTopRow();
    // Set apart from the false return because a list can end without Decide and without Cancel;
    // ShiftBirthYears leaves on a cancel but reopens the list otherwise.
    cancelled = result == CEditBushouSelect::kCancelId;
    if (result != CEditBushouSelect::kDecideId)
        return false;
    int32_t start = 0;
    for (uint16_t slot = select.GetNextSelectedIndex(start); slot != CEditBushouSelect::kNone;
         slot = select.GetNextSelectedIndex(start)) {
        // An index beyond the loaded list is skipped for both vectors, so records[i] stays the
        // general stored at slots[i].
        if (slot >= list.size())
            continue;
        slots.push_back(slot);
        records.push_back(list[slot]);
    }
    return true;
}

void CEditNewBushouEntryView::DeleteCheckedGenerals() {
    orvik_plume::IFrameworkHost& host = orvik_plume::GetFrameworkHost();
    for (;;) {
        std::vector<int32_t> slots;
        std::vector<SGeneralData> records;
        bool cancelled = false;
        // Decide with nothing checked leaves the job here, unlike in ShiftBirthYears, which shows
        // the list again.
        if (!PickChecked(1, m_deleteTop, slots, records, cancelled) || slots.empty())
            return;
        // A refusal goes back to a freshly loaded list. After a successful delete the loop also
        // continues, since the remaining generals have new rows and the old slot numbers must not
        // be reused.
        if (!AskEditorQuestion(host.GetMessageText(2270)))
            continue;
        const ERegisterResult result = DeleteRegisteredGenerals(slots, m_context.session.Data());
        if (result != ERegisterResult::Stored) {
            TellResult(static_cast<int32_t>(result));
            continue;
        }
        char text[128];
        FormatText(text, sizeof text, host.GetMessageText(2271).c_str(), static_cast<int>(slots.size()));
        ShowEditorNotice(m_context.screens, text, true);
    }
}

void CEditNewBushouEntryView::ShiftBirthYears() {
    for (;;) {
        std::vector<int32_t> slots;
        std::vector<SGeneralData> records;
        bool cancelled = false;
        if (!PickChecked(2, m_shiftTop, slots, records, cancelled)) {
            if (cancelled)
                return;
            continue;
        }
        if (slots.empty())
            continue;
        // BackToChecks means no reference was picked, so the loop builds new slots and records
        // from a new check list.
        if (ShiftFromReference(slots, records) == EShiftStep::Done)
            return;
    }
}

// The reference general is picked among the checked ones; the keypad moves his birth year and every checked
// general moves with him once the user agrees.
CEditNewBushouEntryView::EShiftStep CEditNewBushouEntryView::ShiftFromReference(const std::vector<int32_t>& slots,
                                                                             const std::vector<SGeneralData>& records) {
    orvik_plume::IFrameworkHost& host = orvik_plume::GetFrameworkHost();
    for (;;) {
        const SGeneralData* reference = nullptr;
        {
            CEditBushouSelect select(records.data(), static_cast<int32_t>(records.size()), &GetRunningGameTables(), true,
                                     false, m_sort, static_cast<int32_t>(records.size()));
            // These rows are the checked generals only, so a row index here is not a store slot;
            // just the picked record is used, and the slots come from the caller.
            select.SetListKind(BUSHOU_LIST_RECORDS);
            select.SetTitle(3, m_referenceTop);
            if (select.DoModal() == CEditBushouSelect::kListId)
                reference = select.GetPickedRecord();
            m_referenceTop = select.GetTopRow();
        }
        // The select dialog is already gone here, so the picked pointer has to refer to records,
        // which the caller keeps alive.
        if (reference == nullptr)
            return EShiftStep::BackToChecks;
        const int32_t from = reference->birthYear;
        // The length is bounded by the field size because a name may fill its array without a
        // closing zero.
        const std::string name(reference->name, strnlen(reference->name, sizeof(reference->name)));
        for (;;) {
            SEditorNumberAsk ask;
            ask.caption = host.GetMessageText(2399);
            ask.minimum = 1;
            ask.maximum = 9999;
            ask.initial = static_cast<uint32_t>(from);
            ask.cover = &m_context.screens;
            const std::optional<uint32_t> to = AskEditorNumber(ask);
            // Leaving the keypad goes back one step, to the choice of the reference general, while
            // refusing the question below only asks for the number again, starting from the old
            // year.
            if (!to.has_value())
                break;
            char first[256];
            FormatText(first, sizeof first, host.GetMessageText(2358).c_str(), name.c_str());
            if (!AskEditorQuestion(JoinQuestionLines({first, host.GetMessageText(2359)})))
                continue;
            // The store gets a difference, not a year: a reference born in 180 and moved to 175
            // gives -5 for the checked slots, so a general born in 190 would go to 185.
            const ERegisterResult result = ShiftRegisteredBirthYears(slots, static_cast<int32_t>(*to) - from,
                                                                     m_context.session.Data());
            TellResult(static_cast<int32_t>(result));
            // A failed write also ends the job, after its notice, and control returns to the
            // sub-menu.
            return EShiftStep::Done;
        }
    }
}
