/*
 * Runs the influence editor as a state machine: OnFrame pumps the dialog of the present state, and
 * the command it returns either changes data or leads through SwitchTo to another state. Field
 * edits made here go into m_edited, a copy of the record m_stored points to, while creating,
 * deleting and restoring act on the scenario tables at once. m_list carries the modified mark for
 * edits made in the form and its pickers too. The picks of a general run modally inside ShowState
 * and come back to the form by themselves.
 */
#include "editor/influence/CEditInfluenceView.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "data/CEditWorkingData.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioEditing.h"
#include "editor/kit/CEditorNumKeypad.h"
#include "editor/kit/EditorIds.h"
#include "editor/lists/CEditBushouSelectNoNew.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

using namespace editor_ids;

namespace {

uint32_t InfluenceRulerColour(int32_t index) { return CScreenManager::RulerColour(index); }

}  // namespace

// The header declares m_influenceSort ahead of m_list and m_delete, which are both handed it here,
// so it is initialised before either is built. Keep that order when members are moved.
CEditInfluenceView::CEditInfluenceView(SEditorContext& context)
    : CEditorViewBase(context),
      m_list(GetScenarioTables(), GetScenarioStartYearBase(), m_influenceSort),
      m_form(GetScenarioTables(), GetScenarioStartYearBase(), &InfluenceRulerColour),
      m_colours(&InfluenceRulerColour),
      m_delete(GetScenarioTables(), m_influenceSort),
      m_snapshotA(std::make_unique<SInfluenceTablesSnapshot>()),
      m_snapshotB(std::make_unique<SInfluenceTablesSnapshot>()) {
    ResetInfluenceRecord(m_edited);
    m_form.SetScreens(&m_context.screens);
}

void CEditInfluenceView::OnActivateView(bool activate) {
    // The tweet overlay's help topic (the influence editor's picture) follows from this view's type.
    m_snapshotA->Take(GetScenarioTables());
    ShowLayout(kSlotEditBg, activate);
    ShowState(activate);
}

// Showing and hiding share one switch on m_state, so m_state must still name the old state when it
// is hidden.
void CEditInfluenceView::ShowState(bool show) {
    switch (m_state) {
    case INFLUENCE_EDIT_MENU:
        ShowLayout(kSlotEditMenu2, show);
        if (show) {
            m_menu.Show(EDIT_MENU2_INFLUENCES, false);
            // The entry is allowed only while at least one influence is listed. It is worked out
            // anew on each showing, because the list and the delete dialog may have changed the
            // tables since.
            m_menu.SetAllowed(2, AnyInfluence(GetScenarioTables()));
            m_menu.SetAllowed(3, true);
            m_menu.SetRestricted(true);
        } else {
            m_menu.Close();
        }
        break;
    case INFLUENCE_EDIT_LIST:
        ShowLayout(LAYOUT_EDIT_SELECT_INFLUENCE, show);
        if (show) {
            m_new = false;
            m_list.Open();
        } else {
            m_list.Close();
        }
        break;
    case INFLUENCE_EDIT_FORM:
        ShowLayout(LAYOUT_EDIT_INFLUENCE, show);
        if (show)
            m_form.Open(&m_edited);
        else
            m_form.Close();
        break;
    case INFLUENCE_EDIT_COLOUR:
        ShowLayout(LAYOUT_EDIT_SELECT_COLOR_INFLUENCE, show);
        // The colours in use come from the tables, not from m_edited, so a colour chosen in the
        // form but not yet stored does not count here.
        if (show)
            m_colours.Open(UsedInfluenceColours(GetScenarioTables()));
        else
            m_colours.Close();
        break;
    // These states have no dialog that stays open: the pick runs to its end within this call, and
    // m_state is the form's again when it returns. That is why OnFrame has no case for them.
    case INFLUENCE_EDIT_RULER:
    case INFLUENCE_EDIT_STRATEGIST:
    case INFLUENCE_EDIT_ENEMY: RunGeneralPick(); break;
    case INFLUENCE_EDIT_DELETE:
        ShowLayout(LAYOUT_EDIT_SELECT_INFLUENCE_MUL, show);
        if (show)
            m_delete.Open();
        else
            m_delete.Close();
        break;
    default: break;
    }
}

void CEditInfluenceView::SwitchTo(int32_t state) {
    // The order matters: the first call closes the dialog of the old m_state, the second opens
    // that of the new one.
    ShowState(false);
    m_state = state;
    ShowState(true);
}

// The general picks run the no-new list of the working copy (taken afresh from the scenario copy) in the
// mode of what is picked, so each is titled by it: ruler candidates, strategist candidates, rulers (for the
// main enemy). The general already holding the other seat is left out; the picked one goes into the edited
// copy.
void CEditInfluenceView::RunGeneralPick() {
    // Kept in a local because m_state is set back to the form before the last test below needs to
    // know which pick was run.
    const int32_t state = m_state;
    SGameRecordTables& tables = GetScenarioTables();
    const SGeneralData* leftOut = state == INFLUENCE_EDIT_RULER        ? m_edited.strategist
                                  : state == INFLUENCE_EDIT_STRATEGIST ? m_edited.ruler
                                  : m_stored != nullptr                ? m_stored->ruler
                                                                       : nullptr;
    const int32_t mode = state == INFLUENCE_EDIT_RULER ? 1 : state == INFLUENCE_EDIT_STRATEGIST ? 2 : 3;
    // A reference into m_pickTops, so the row read back after the dialog is kept for the next pick
    // of the same kind. Modes 1 to 3 use entries 0 to 2.
    int32_t& top = m_pickTops[mode - 1];
    CEditWorkingData& working = GetEditWorkingData();
    working.FromScenarioTables();
    uint16_t picked = CEditBushouSelectNoNew::kNone;
    bool cancelled = true;
    {
        CEditBushouSelectNoNew select(working, tables.generals, GetScenarioStartYearBase(), m_generalSort);
        // The list wants the left-out general as an index into the generals table, or -1 for
        // nobody.
        select.Setup(mode, top, leftOut != nullptr ? static_cast<int32_t>(leftOut - tables.generals) : -1);
        const int32_t result = select.DoModal();
        top = select.GetTopRow();
        cancelled = result != CEditBushouSelectNoNew::kListId || select.IsCancelled();
        picked = select.GetPickedValue();
    }
    // The range test also guards the table index below; a value outside the table leaves the
    // edited copy as it was.
    if (!cancelled && picked < GENERAL_COUNT) {
        SGeneralData* general = &tables.generals[picked];
        if (state == INFLUENCE_EDIT_RULER) {
            m_edited.ruler = general;
        } else if (state == INFLUENCE_EDIT_STRATEGIST) {
            // For the main enemy a ruler is picked, but the record keeps the number of his
            // influence. A general whose number is out of range leaves the old enemy in place.
            m_edited.strategist = general;
        } else if (general->influence < INFLUENCE_COUNT) {
            m_edited.mainEnemy = general->influence;
        }
        m_list.SetModified(true);
    }
    // Set directly and not through SwitchTo: SwitchTo would first hide the present state, which is
    // still the pick, and ShowState would then run the pick again. The form itself was closed when
    // the pick was entered.
    m_state = INFLUENCE_EDIT_FORM;
    ShowState(true);
    if (state != INFLUENCE_EDIT_ENEMY)
        m_form.RequestRulerFace();
}

void CEditInfluenceView::OnFrame() {
    CBaseView::OnFrame();
    // A step can run a modal dialog, so a frame that arrives while one is still in progress must
    // not start another step.
    CStepGuard guard(m_inStep);
    if (!guard.Entered())
        return;
    switch (m_state) {
    case INFLUENCE_EDIT_MENU: StepMenu(); break;
    case INFLUENCE_EDIT_LIST: StepList(); break;
    case INFLUENCE_EDIT_FORM: StepForm(); break;
    case INFLUENCE_EDIT_COLOUR: StepColour(); break;
    case INFLUENCE_EDIT_DELETE: StepDelete(); break;
    default: break;
    }
}

void CEditInfluenceView::StepMenu() {
    switch (m_menu.PumpInput(true)) {
    case CDlgEditMenu2::kFirstId: SwitchTo(INFLUENCE_EDIT_LIST); break;
    case CDlgEditMenu2::kFirstId + 1: SwitchTo(INFLUENCE_EDIT_DELETE); break;
    case CDlgEditMenu2::kFirstId + 2: Post(kCmdEditScenarioMenu); break;
    default: break;
    }
}

void CEditInfluenceView::StepList() {
    SGameRecordTables& tables = GetScenarioTables();
    switch (m_list.PumpInput(true)) {
    case CDlgSelectInfluence::kListId:
        if (const SInfluenceData* chosen = m_list.GetSelectedInfluence()) {
            // The list hands out a const record of this same table; its index gives the writable
            // one.
            m_stored = &tables.influences[chosen - tables.influences];
            std::memcpy(static_cast<void*>(&m_edited), m_stored, sizeof(m_edited));
            // Taken before the form opens, so Cancel and Init there undo only what was done since
            // this influence was opened.
            m_snapshotB->Take(tables);
            m_form.SetOriginal(m_stored);
            m_list.ClearSelection();
            m_form.RequestRulerFace();
            SwitchTo(INFLUENCE_EDIT_FORM);
        }
        break;
    case CDlgSelectInfluence::kNewId: {
        // Resets a free record in the tables themselves. The copy and snapshot B are taken
        // afterwards, so both start from the reset record; a negative result means no record was
        // free and the list stays open.
        const int32_t free = MakeNewInfluence(tables);
        if (free < 0)
            break;
        m_stored = &tables.influences[free];
        m_form.SetOriginal(m_stored);
        std::memcpy(static_cast<void*>(&m_edited), m_stored, sizeof(m_edited));
        m_new = true;
        m_snapshotB->Take(tables);
        m_form.RequestRulerFace();
        SwitchTo(INFLUENCE_EDIT_FORM);
        break;
    }
    case CDlgSelectInfluence::kDecideId:
        m_snapshotA->Take(tables);
        SwitchTo(INFLUENCE_EDIT_MENU);
        break;
    case CDlgSelectInfluence::kBackId:
        // Undoes influences already decided in the form as well, since snapshot A is older than
        // these.
        m_snapshotA->Restore(tables);
        SwitchTo(INFLUENCE_EDIT_MENU);
        break;
    case CDlgSelectInfluence::kInitId:
        // Unlike Back this stays in the list, so the rows, the New button and the modified mark
        // must be brought in line with the restored tables.
        m_snapshotA->Restore(tables);
        m_list.Refill();
        m_list.UpdateNewButton();
        m_list.SetModified(false);
        break;
    default: break;
    }
}

void CEditInfluenceView::StepForm() {
    switch (m_form.PumpInput(true)) {
    case CDlgEditInfluence::kDecideId: SwitchTo(INFLUENCE_EDIT_LIST); break;
    case CDlgEditInfluence::kColourId: SwitchTo(INFLUENCE_EDIT_COLOUR); break;
    case CDlgEditInfluence::kRulerId: SwitchTo(INFLUENCE_EDIT_RULER); break;
    case CDlgEditInfluence::kStrategistId: SwitchTo(INFLUENCE_EDIT_STRATEGIST); break;
    case CDlgEditInfluence::kStrategistDeleteId:
        m_edited.strategist = nullptr;
        m_form.ShowField(2);
        m_form.ShowField(3);
        m_list.SetModified(true);
        break;
    case CDlgEditInfluence::kEnemyId: SwitchTo(INFLUENCE_EDIT_ENEMY); break;
    case CDlgEditInfluence::kEnemyDeleteId:
        // Any number from INFLUENCE_COUNT up means no main enemy to the rules; 255 is the value
        // they write themselves.
        m_edited.mainEnemy = 255;
        m_form.ShowField(7);
        m_form.UpdateDecideButton();
        m_list.SetModified(true);
        break;
    case CDlgEditInfluence::kCancelId:
        m_snapshotB->Restore(GetScenarioTables());
        m_form.ShowColour();
        SwitchTo(INFLUENCE_EDIT_LIST);
        break;
    case CDlgEditInfluence::kInitId:
        m_snapshotB->Restore(GetScenarioTables());
        m_form.UpdateDecideButton();
        m_form.RequestRulerFace();
        break;
    case CDlgEditInfluence::kTrustBoxId: m_list.SetModified(true); break;
    case CDlgEditInfluence::kTrustId: AskTrust(); break;
    case CDlgEditInfluence::kMoneyId:
        // Only 1 counts as set, so 1 becomes 0 and every other value becomes 1.
        m_edited.influenceByte1 = m_edited.influenceByte1 == 1 ? 0 : 1;
        m_form.ShowField(5);
        m_list.SetModified(true);
        break;
    case CDlgEditInfluence::kPowerId:
        m_edited.influenceByte2 = m_edited.influenceByte2 == 1 ? 0 : 1;
        m_form.ShowField(6);
        m_list.SetModified(true);
        break;
    default: break;
    }
}

void CEditInfluenceView::AskTrust() {
    SEditorNumberAsk ask;
    ask.minimum = 0;
    ask.maximum = 100;
    // Like the other keypads, it starts at the value now: Decide at once changes nothing.
    ask.initial = m_edited.trust;
    ask.owner = &m_form;
    ask.itemId = CDlgEditInfluence::kTrustId;
    ask.cover = &m_context.screens;
    if (const std::optional<uint32_t> trust = AskEditorNumber(ask)) {
        // Limited before it is narrowed to a byte: 300 would otherwise be stored as 44.
        m_edited.trust = static_cast<uint8_t>(std::min<uint32_t>(*trust, 100));
        m_form.ShowField(4);
        m_list.SetModified(true);
    }
}

void CEditInfluenceView::StepColour() {
    const int32_t command = m_colours.PumpInput(true);
    if (command == CDlgSelectColorInfluence::kCancelId) {
        SwitchTo(INFLUENCE_EDIT_FORM);
    } else if (command >= CDlgSelectColorInfluence::kFirstColourId &&
               command < CDlgSelectColorInfluence::kFirstColourId + CDlgSelectColorInfluence::kColours) {
        // The command's distance from the first colour id is the colour itself, so kFirstColourId
        // + 7 stores colour 7.
        m_edited.colour = static_cast<uint8_t>(command - CDlgSelectColorInfluence::kFirstColourId);
        m_list.SetModified(true);
        SwitchTo(INFLUENCE_EDIT_FORM);
    }
}

void CEditInfluenceView::StepDelete() {
    SGameRecordTables& tables = GetScenarioTables();
    switch (m_delete.PumpInput(true)) {
    case CDlgDeleteInfluence::kDecideId:
        // The deletion changes the tables at once; Reset then brings the dialog in line with them.
        DeleteInfluences(tables, m_delete.GetMarked());
        m_delete.Reset();
        break;
    case CDlgDeleteInfluence::kBackId:
        // Makes the deletions part of snapshot A, so the list's Back and Init no longer bring the
        // deleted influences back. Until then Init here still can.
        m_snapshotA->Take(tables);
        SwitchTo(INFLUENCE_EDIT_MENU);
        break;
    case CDlgDeleteInfluence::kInitId:
        m_snapshotA->Restore(tables);
        m_delete.Reset();
        break;
    default: break;
    }
}
