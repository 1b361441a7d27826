#include "editor/family/CEditFamilyView.h"

#include "app/screen/LayoutSlots.h"
#include "util/FormatText.h"
#include "data/GameTables.h"
#include "data/ScenarioCopy.h"
#include "editor/family/FamilyMemberPick.h"
#include "editor/kit/EditorIds.h"
#include "editor/kit/EditorQuestions.h"
#include "editor/kit/EditorStrings.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "orvik_plume/IFrameworkHost.h"

#include <string>
#include <vector>

using namespace editor_ids;

namespace {

constexpr int32_t kMemberTitle = 8;
constexpr int32_t kHeadTitleEdited = 9;
constexpr int32_t kHeadTitleHeadless = 10;
constexpr int32_t kPickRows = 1024;
constexpr uint8_t kGoneStatus = 3;
// "Every family slot is in use: no new family can be made."
constexpr int32_t kFamilySlotsFullLine = 2619;

std::string FamilyMessage(int32_t line) { return orvik_plume::GetFrameworkHost().GetMessageText(line); }

std::string FamilyCountText(const std::string& format, int32_t count) {
    char text[256];
    FormatText(text, sizeof(text), format.c_str(), count);
    return text;
}

std::string FamilyCountLine(int32_t line, int32_t count) { return FamilyCountText(FamilyMessage(line), count); }

}  // namespace

CEditFamilyView::CEditFamilyView(SEditorContext& context)
    : CEditorViewBase(context),
      m_list(m_table, GetScenarioTables().generals, m_familySort, false, false),
      m_deleteList(m_table, GetScenarioTables().generals, m_familySort, true, false) {}

CEditFamilyView::~CEditFamilyView() = default;

int32_t CEditFamilyView::SlotOfState(int32_t state) {
    switch (state) {
    case FAMILY_EDIT_LIST: return LAYOUT_EDIT_FAMILY_LIST;
    case FAMILY_EDIT_MEMBERS: return LAYOUT_EDIT_BUSHOU_LIST_CHKBOX;
    case FAMILY_EDIT_HEAD: return LAYOUT_EDIT_BUSHOU_LIST_NO_NEW;
    case FAMILY_EDIT_MENU: return kSlotEditMenu2;
    case FAMILY_EDIT_DELETE: return LAYOUT_EDIT_FAMILY_LIST_MUL;
    default: return -1;
    }
}

void CEditFamilyView::OnActivateView(bool activate) {
    ShowLayout(kSlotEditBg, activate);
    if (activate) {
        // Each visit starts from the scenario's families; changes not written in an earlier one are gone.
        const int32_t leftOut = m_table.Load(GetScenarioTables().generals);
        ShowState(true);
        // Families past the slots cannot be listed or edited here; their members' family fields are
        // written back untouched, and the user is told how many there are.
        if (leftOut > 0) {
            const std::string format = GetEditorString(EDITOR_STRING_FAMILIES_LEFT_OUT);
            ShowEditorNotice(m_context.screens, FamilyCountText(format, leftOut), false);
        }
        return;
    }
    ShowState(false);
    m_menu.Close();
    m_list.Close();
    m_deleteList.Close();
    if (m_members)
        m_members->Close();
    if (m_head)
        m_head->Close();
}

void CEditFamilyView::ShowState(bool show) {
    switch (m_state) {
    case FAMILY_EDIT_LIST:
        if (show) {
            m_list.Reset();
            m_list.Open();
            m_list.Refill();
        } else {
            m_list.Close();
        }
        break;
    case FAMILY_EDIT_MEMBERS:
        if (show) {
            SGameRecordTables& tables = GetScenarioTables();
            // The picker shows the family table's own records, with the changes not yet written back.
            m_members = std::make_unique<CEditBushouSelectMulti>(&m_table.Work(0), CFamilyTable::kGenerals, &tables,
                                                                 false, m_generalSort, kPickRows);
            m_members->SetListKind(BUSHOU_LIST_SCENARIO_RECORDS);
            m_members->SetTitle(kMemberTitle, m_membersTop);
            m_members->SetSecondFilter(m_headIndex);
            m_members->Open();
            // An edited family's members are checked, except those gone before the start.
            if (!m_new)
                for (int32_t g = 0; g < CFamilyTable::kGenerals; ++g)
                    if (m_table.Work(g).family == m_headIndex && m_table.Work(g).status != kGoneStatus)
                        m_members->SetIndexCheck(g, true);
        } else if (m_members) {
            m_membersTop = m_members->GetTopRow();
            m_members->Close();
            m_members.reset();
        }
        break;
    case FAMILY_EDIT_HEAD:
        if (show) {
            const int32_t first = m_table.FirstMember(m_editedSlot);
            if (first >= 0)
                OpenHeadPick(m_pendingHeadTitle);
        } else if (m_head) {
            m_headTop = m_head->GetTopRow();
            m_head->Close();
            m_head.reset();
        }
        break;
    case FAMILY_EDIT_MENU:
        if (show) {
            m_menu.Show(EDIT_MENU2_FAMILIES, false);
            // Delete is refused while there is no family.
            m_menu.SetRestricted(!m_table.AnyFamily());
        } else {
            m_menu.Close();
        }
        break;
    case FAMILY_EDIT_DELETE:
        if (show) {
            m_deleteList.Open();
            m_deleteList.Reset();
            m_deleteList.Refill();
        } else {
            m_deleteList.Close();
        }
        break;
    default: break;
    }
    ShowLayout(SlotOfState(m_state), show);
}

void CEditFamilyView::OnFrame() {
    CBaseView::OnFrame();
    CStepGuard guard(m_inStep);
    if (!guard.Entered())
        return;
    if (m_requested >= 0 && m_requested != m_state) {
        ShowState(false);
        m_state = m_requested;
        m_requested = -1;
        ShowState(true);
    }
    m_requested = -1;
    switch (m_state) {
    case FAMILY_EDIT_LIST: StepList(); break;
    case FAMILY_EDIT_MEMBERS: StepMembers(); break;
    case FAMILY_EDIT_HEAD: StepHead(); break;
    case FAMILY_EDIT_MENU: StepMenu(); break;
    case FAMILY_EDIT_DELETE: StepDelete(); break;
    default: break;
    }
}

void CEditFamilyView::StepMenu() {
    switch (m_menu.PumpInput(true)) {
    case CDlgEditMenu2::kFirstId: m_requested = FAMILY_EDIT_LIST; break;
    case CDlgEditMenu2::kFirstId + 1: m_requested = FAMILY_EDIT_DELETE; break;
    case CDlgEditMenu2::kFirstId + 2:
        // Back to the scenario menu, which opens its generals sub-menu again.
        m_context.session.Flags().generalMenuReopen = 1;
        Post(kCmdEditScenarioMenu);
        break;
    default: break;
    }
}

void CEditFamilyView::CommitFamilies() { m_table.Commit(GetScenarioTables().generals); }

void CEditFamilyView::StepList() {
    const int32_t result = m_list.StepModeless(true);
    if (result >= 0 && result < CFamilyTable::kSlots) {
        const int32_t first = m_list.GetSelectedHeadIndex();
        if (first < 0 || first >= CFamilyTable::kGenerals)
            return;
        m_new = false;
        m_headIndex = m_table.Work(first).family;
        m_requested = FAMILY_EDIT_MEMBERS;
        return;
    }
    switch (result) {
    case CDlgEditFamilyList::kResultCancel: m_requested = FAMILY_EDIT_MENU; break;
    case CDlgEditFamilyList::kResultDecide:
        CommitFamilies();
        m_requested = FAMILY_EDIT_MENU;
        break;
    case CDlgEditFamilyList::kResultReset:
        m_list.Reload();
        m_list.Reset();
        break;
    case CDlgEditFamilyList::kResultCreateOrAll:
        m_new = true;
        m_headIndex = -1;
        m_requested = FAMILY_EDIT_MEMBERS;
        break;
    default: break;
    }
}

void CEditFamilyView::StepMembers() {
    if (!m_members)
        return;
    const int32_t command = m_members->StepModeless(true);
    if (command == CEditBushouSelect::kCancelId || !m_members->IsRunning())
        m_requested = FAMILY_EDIT_LIST;
    else if (command == CEditBushouSelect::kDecideId)
        DecideMembers();
}

void CEditFamilyView::DecideMembers() {
    std::vector<int32_t> checked;
    int32_t at = -1;
    for (uint16_t g = m_members->GetNextSelectedIndex(at); g != CEditBushouSelect::kNone;
         g = m_members->GetNextSelectedIndex(at))
        checked.push_back(g);
    CFamilyMemberPick pick(m_table, checked, m_new ? -1 : m_headIndex);
    pick.Count();
    // Nothing may be written outside the family slots: a pick that finds none is refused, and said so.
    if (pick.Check() == CFamilyMemberPick::PICK_NO_SLOT) {
        ShowEditorNotice(m_context.screens, FamilyMessage(kFamilySlotsFullLine), false);
        return;
    }
    if (pick.Check() != CFamilyMemberPick::PICK_APPLIED)
        return;
    if (pick.NeedsQuestion()) {
        std::vector<std::string> lines;
        for (int32_t line : pick.QuestionLines()) {
            if (line == 2614 || line == 2615)
                lines.push_back(FamilyCountLine(line, pick.Dissolved()));
            else if (line == 2616 || line == 2617)
                lines.push_back(FamilyCountLine(line, pick.Headless()));
            else
                lines.push_back(FamilyMessage(line));
        }
        // Anything but yes leaves the picker as it is, with its checks.
        if (!AskEditorQuestion(JoinQuestionLines(lines)))
            return;
    }
    if (pick.Apply() != CFamilyMemberPick::PICK_APPLIED)
        return;
    m_editedSlot = pick.EditedSlot();
    m_headIndex = pick.HeadIndex();
    m_requested = FAMILY_EDIT_HEAD;
    m_pendingHeadTitle = kHeadTitleEdited;
}

// The head pick lists the family's members; it offers no way back (no back button, and a right click
// does nothing), and a cancel that still came would show it again.
void CEditFamilyView::OpenHeadPick(int32_t titleKind) {
    if (m_head) {
        m_headTop = m_head->GetTopRow();
        m_head->Close();
    }
    m_pendingHeadTitle = titleKind;
    // The picker fills the layout the view shows for this state (the list without New).
    m_head = std::make_unique<CEditBushouSelect>(&m_table.Work(0), CFamilyTable::kGenerals, &GetScenarioTables(), false,
                                                 false, m_generalSort, kPickRows, false, SlotOfState(FAMILY_EDIT_HEAD));
    // The rows are the edited slot's members: a headless family left behind may share its id with the new one.
    m_head->List().SetFamilyTable(&m_table);
    m_head->SetListKind(BUSHOU_LIST_FAMILY, m_editedSlot);
    m_head->SetTitle(titleKind, 0);
    m_head->SetWayBack(false);
    m_head->Open();
}

void CEditFamilyView::StepHead() {
    if (!m_head)
        return;
    const int32_t command = m_head->StepModeless(true);
    if (command == CEditBushouSelect::kCancelId || !m_head->IsRunning()) {
        const int32_t first = m_table.FirstMember(m_editedSlot);
        if (first >= 0)
            OpenHeadPick(m_pendingHeadTitle);
        return;
    }
    if (command != CEditBushouSelect::kListId || m_head->GetPickedIndex() >= CFamilyTable::kGenerals)
        return;
    int32_t nextSlot = -1;
    uint16_t nextId = CFamilyTable::kNoFamily;
    // Every family that lost its head gets one picked in turn.
    if (PickFamilyHead(m_table, m_editedSlot, m_head->GetPickedIndex(), &nextSlot, &nextId)) {
        m_editedSlot = nextSlot;
        m_headIndex = nextId;
        OpenHeadPick(kHeadTitleHeadless);
    } else {
        m_requested = FAMILY_EDIT_LIST;
    }
}

void CEditFamilyView::StepDelete() {
    switch (m_deleteList.StepModeless(true)) {
    case CDlgEditFamilyList::kResultCancel:
        CommitFamilies();
        m_requested = FAMILY_EDIT_MENU;
        break;
    case CDlgEditFamilyList::kResultDecide:
        if (AskEditorQuestion(JoinQuestionLines({FamilyMessage(2495), FamilyMessage(68)})))
            m_deleteList.DeleteMarkedFamilies();
        break;
    case CDlgEditFamilyList::kResultReset:
        m_deleteList.Reload();
        m_deleteList.ClearAllLabel();
        break;
    case CDlgEditFamilyList::kResultCreateOrAll: m_deleteList.ToggleAllMarks(); break;
    default: break;
    }
}
