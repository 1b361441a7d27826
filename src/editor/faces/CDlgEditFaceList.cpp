/*
 * Shows faces as a scrolling page of 18 buttons: in selection mode the filtered catalogue, in
 * registration mode the numbered user slots. Refilter rebuilds the list and the scroll bar, and
 * FillButtons writes the visible page. m_topLine is the line wanted and m_shownTop the line whose
 * images are loaded, so images are fetched again only when the two differ. In selection mode a
 * click ends the modal dialog with the button's id. In registration mode the dialog stays open,
 * and its owner calls PumpInput, which hands back the click left in m_lastCommand.
 */
#include "editor/faces/CDlgEditFaceList.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "data/CContentRegistry.h"
#include "data/CFaceCatalog.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/ScenarioEditing.h"
#include "editor/faces/CDlgEditFaceListPullDowns.h"
#include "editor/text/CDlgEditAnyName.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/IPaneScreen.h"

#include <algorithm>
#include <cstdio>
#include <string>

using namespace orvik_plume;

namespace {

// The face buttons need consecutive ids in the order of their names, because the code reaches
// button k as kFaceButtonFirstId + k and its pane by the same number.
constexpr SDlgItemId kFaceListIds[] = {
    {"BTN_Face_000", 0x10000051}, {"BTN_Face_001", 0x10000052}, {"BTN_Face_002", 0x10000053},
    {"BTN_Face_003", 0x10000054}, {"BTN_Face_004", 0x10000055}, {"BTN_Face_005", 0x10000056},
    {"BTN_Face_006", 0x10000057}, {"BTN_Face_007", 0x10000058}, {"BTN_Face_008", 0x10000059},
    {"BTN_Face_009", 0x1000005a}, {"BTN_Face_010", 0x1000005b}, {"BTN_Face_011", 0x1000005c},
    {"BTN_Face_012", 0x1000005d}, {"BTN_Face_013", 0x1000005e}, {"BTN_Face_014", 0x1000005f},
    {"BTN_Face_015", 0x10000060}, {"BTN_Face_016", 0x10000061}, {"BTN_Face_017", 0x10000062},
    {"BTN_DECIDE", kFaceListDecideId},  {"BTN_CANCEL", kFaceListCancelId},
    {"BTN_CTG_PULL", CDlgEditFaceList::kCategoryId}, {"BTN_NH_PULL", CDlgEditFaceList::kNameHeadId},
    {"BTN_SEARCH", CDlgEditFaceList::kSearchId}, {"SCR_BTM", 0x10000067}, {"SCR_TOP", 0x10000068},
    {"SCR_BASE", 0x10000069}, {"SCR_BLOCK", 0x1000006a}, {"Window", 0x1000006b},
};

// The face cache keeps one face per general number; the list's buttons borrow the numbers below the
// editor's own.
constexpr int32_t kFaceListCacheFirst = 970;
// Head 0 stands for no restriction, which leaves 1 to 10 as real heads.
constexpr int32_t kNameHeads = 11;
// "登録数" (the registered count), Shift-JIS.
constexpr const char* kRegisteredLabel = "\x93\x6f\x98\x5e\x90\x94";

plume::scl::CPaneBase* FaceListPane(int32_t slot, const char* name) {
    IPaneScreen* screen = GetPaneScreen();
    return screen != nullptr ? screen->FindPane(slot, name) : nullptr;
}

// Head 1 reads message 2448 and head 10 message 2457. A number outside 0 to 10 gives an empty
// label.
std::string NameHeadLabel(int32_t head) {
    if (head == 0)
        return GetFrameworkHost().GetMessageText(2667);
    if (head >= 1 && head < kNameHeads)
        return GetFrameworkHost().GetMessageText(2447 + head);
    return {};
}

}  // namespace

CDlgEditFaceList::CDlgEditFaceList(int32_t mode, SFaceListFilter& filter, CScreenManager* screens)
    : CDialog(LAYOUT_EDIT_FACE_ENTRY, 0), m_mode(mode), m_filter(filter), m_screens(screens) {
    SetDlgItemIdList(kFaceListIds, static_cast<int32_t>(sizeof(kFaceListIds) / sizeof(kFaceListIds[0])));
}

// Null for an index outside the list, which is how FillButtons finds the buttons to hide on the
// last page.
const SFaceCatalogEntry* CDlgEditFaceList::Entry(int32_t index) const {
    return index >= 0 && index < EntryCount() ? m_entries[static_cast<size_t>(index)] : nullptr;
}

// Decide and cancel are excluded by id, since they name no face. 0xFFFF means that no face was
// chosen.
uint16_t CDlgEditFaceList::ChosenFace(int32_t result) const {
    const SFaceCatalogEntry* entry = Entry(FaceButtonToIndex(result, m_topLine));
    return entry != nullptr && result != kFaceListDecideId && result != kFaceListCancelId ? entry->GetFaceId()
                                                                                          : static_cast<uint16_t>(0xFFFF);
}

bool CDlgEditFaceList::OnInitDialog() {
    m_lastCommand = -1;
    if (!CDialog::OnInitDialog())
        return false;
    const bool selection = m_mode == MODE_SELECTION;
    ShowPaneGroup("Group_ENTRY", !selection);
    ShowPaneGroup("Group_SELECT", selection);
    SetPaneText("TextBox_Title", Host().GetMessageText(selection ? 2263 : 2275).c_str());
    SetPaneText("TextBox_001", Host().GetMessageText(selection ? 2264 : 2276).c_str());
    // Stands only until PumpInput writes the real count.
    SetPaneText("TextBox_000", "   0/1000");
    if (!selection)
        SetPaneText("TextBox", kRegisteredLabel);
    SetPaneText("BTN_DECIDE_TXT", Host().GetMessageText(1771).c_str());
    SetPaneText("BTN_CANCEL_TXT", Host().GetMessageText(1764).c_str());
    // Comes after the base class has set up the dialog, because it fills panes and buttons.
    Refilter();
    return true;
}

void CDlgEditFaceList::Refilter() {
    if (m_mode == MODE_SELECTION) {
        m_entries = BuildFaceCatalogueList(GetFaceCatalog(), m_filter, [](uint32_t slot) { return HasUserFaceFile(slot); },
                                           &GetContentRegistry());
        if (m_entries.size() > 1)
            SortFacesByCategory(m_entries);
    } else {
        // Registration shows slots by their index and needs no catalogue entries.
        m_entries.clear();
    }
    m_topLine = 0;
    // No line has the number -1, so FillButtons below takes the page as new and loads its images,
    // even if the list was at the top before.
    m_shownTop = -1;
    const int32_t slot = GetLayoutSlot();
    m_scrollBar.Init(slot, 32.0f, kFacePageLines);
    m_scrollBar.SetPanes(FaceListPane(slot, "SCR_TOP"), FaceListPane(slot, "SCR_BTM"), FaceListPane(slot, "SCR_BASE"),
                         FaceListPane(slot, "SCR_BLOCK"), FaceListPane(slot, "Window"));
    // The count goes in before the position, so that the bar knows the new length when it is set
    // to the top.
    m_scrollBar.SetCount(static_cast<uint32_t>(FaceListLineCount(EntryCount())));
    m_scrollBar.SetPos(0);
    m_scrollBar.Refresh();
    m_scrollActive = true;
    FillButtons();
}

void CDlgEditFaceList::ScrollTo(int32_t line) {
    // A negative line becomes 0 before the cast, which would otherwise make it a huge position.
    // The line is then read back, so that m_topLine agrees with the bar.
    m_scrollBar.SetPos(static_cast<uint32_t>(std::max(line, 0)));
    m_scrollBar.Refresh();
    m_topLine = static_cast<int32_t>(m_scrollBar.GetPos());
    FillButtons();
}

void CDlgEditFaceList::FillButtons() {
    // On the same page only texts and visibility are written again; the loaded images stay.
    const bool newPage = m_shownTop != m_topLine;
    if (newPage && m_screens != nullptr)
        m_screens->ReleaseFaceTextures();
    if (m_mode == MODE_REGISTRATION) {
        FillSlotButtons(newPage);
        m_shownTop = m_topLine;
        return;
    }
    SetPaneText("CTG_TXT", GetFaceCatalog().GetCategoryName(static_cast<uint32_t>(m_filter.category)));
    SetPaneText("NameHead_TXT", NameHeadLabel(m_filter.nameHead).c_str());
    SetPaneText("SEARCH_TXT", m_filter.search);
    for (int32_t k = 0; k < kFaceButtons; ++k) {
        char button[24], text[24], still[24];
        std::snprintf(button, sizeof button, "BTN_Face_%03d", static_cast<int>(k));
        std::snprintf(text, sizeof text, "face_txt_%03d", static_cast<int>(k));
        std::snprintf(still, sizeof still, "face_still_%03d", static_cast<int>(k));
        const SFaceCatalogEntry* entry = Entry(k + m_topLine * kFaceColumns);
        // Item and pane are switched together, so a button without a face is neither shown nor
        // left to take input.
        if (CDlgItemBase* item = GetDlgItem(kFaceButtonFirstId + k))
            item->ShowWindow(entry != nullptr, false);
        ShowPane(button, entry != nullptr);
        if (entry == nullptr)
            continue;
        SetPaneText(text, entry->GetNameBlock());
        // Button k uses cache number 970 + k, so the page occupies 970 to 987.
        if (newPage && m_screens != nullptr)
            m_screens->SetPaneFaceImage(GetLayoutSlot(), still, 0, entry->GetFaceId(), 0, 0, kFaceListCacheFirst + k);
    }
    // Set only after the loop, since newPage was worked out from the old value.
    m_shownTop = m_topLine;
}

// Slot s = k + top line x 6 on button k, with its number and its face (the placeholder while it has none).
void CDlgEditFaceList::FillSlotButtons(bool newPage) {
    for (int32_t k = 0; k < kFaceButtons; ++k) {
        char button[24], text[24], still[24];
        std::snprintf(button, sizeof button, "BTN_Face_%03d", static_cast<int>(k));
        std::snprintf(text, sizeof text, "face_txt_%03d", static_cast<int>(k));
        std::snprintf(still, sizeof still, "face_still_%03d", static_cast<int>(k));
        const int32_t index = FaceButtonToIndex(kFaceButtonFirstId + k, m_topLine);
        // The last line may be only partly filled; buttons past the last slot are hidden.
        const bool shown = index < kUserFaceSlots;
        if (CDlgItemBase* item = GetDlgItem(kFaceButtonFirstId + k))
            item->ShowWindow(shown, false);
        ShowPane(button, shown);
        if (!shown)
            continue;
        char number[16];
        // Slots count from 0 but are shown from 1: index 41 appears as 0042.
        std::snprintf(number, sizeof number, "%04d", static_cast<int>(index + 1));
        SetPaneText(text, number);
        if (newPage && m_screens != nullptr)
            m_screens->SetPaneFaceImage(GetLayoutSlot(), still, 0, static_cast<uint16_t>(USER_FACE_FIRST + index), 0, 0,
                                        kFaceListCacheFirst + k);
    }
}

// Opening an open list is no error and changes nothing.
bool CDlgEditFaceList::Open() {
    if (IsRunning())
        return true;
    // -1 matches neither state, so the first PumpInput sets every item to enabled or disabled.
    m_itemsEnabled = -1;
    m_lastCommand = -1;
    return Create();
}

// EndDialog is for a running dialog only; CloseImmediately follows in either case.
void CDlgEditFaceList::Close() {
    if (IsRunning())
        EndDialog(IDCANCEL);
    CloseImmediately();
}

// One step of the registration list. Returns the id of the button pressed in this call, or -1 when
// there was none or the list is closed.
int32_t CDlgEditFaceList::PumpInput(bool enable) {
    if (!IsRunning())
        return -1;
    // The items are touched only when the state changes, not on every call.
    if ((enable ? 1 : 0) != m_itemsEnabled) {
        for (int32_t i = 0; i < GetItemCount(); ++i)
            if (CDlgItemBase* item = GetItem(i))
                item->EnableWindow(enable);
        m_itemsEnabled = enable ? 1 : 0;
    }
    char count[24];
    std::snprintf(count, sizeof count, "%4d/%4d", static_cast<int>(GetRegisteredGeneralStore().GetUserFaceCount()),
                  static_cast<int>(kUserFaceSlots));
    SetPaneText("TextBox_000", count);
    // Drops the input of one call after a pull-down or the search, so the click that closed it
    // does not also press a face button.
    if (m_skipNextFrame) {
        m_skipNextFrame = false;
        return -1;
    }
    // Cleared before pumping, so that a result can only come from OnCommand or OnCancel during
    // this call. Clearing it again afterwards keeps a click from being reported twice.
    m_lastCommand = -1;
    PumpModalInput();
    const int32_t result = m_lastCommand;
    m_lastCommand = -1;
    return result;
}

// For faces that changed while the page stayed the same: without the -1, FillButtons would keep
// the old images.
void CDlgEditFaceList::ReloadFaces() {
    m_shownTop = -1;
    FillButtons();
}

void CDlgEditFaceList::OnFrame(SMouseSnapshot* mouse) {
    // The click that closed a pull-down or the cut-out screen is not the list's.
    if (m_skipNextFrame && m_mode == MODE_SELECTION) {
        m_skipNextFrame = false;
        return;
    }
    if (m_scrollActive && mouse != nullptr)
        m_scrollBar.OnInput(*mouse);
    // Compares the bar with the shown line, so the buttons are filled again only when scrolling
    // reached another line.
    if (static_cast<int32_t>(m_scrollBar.GetPos()) != m_topLine) {
        m_topLine = static_cast<int32_t>(m_scrollBar.GetPos());
        FillButtons();
    }
}

// The two pull-downs and the search are handled inside the dialog and leave m_lastCommand alone.
// Face buttons and decide are results for the caller.
void CDlgEditFaceList::OnCommand(int32_t id) {
    if (id == kCategoryId) {
        StepCategory();
    } else if (id == kNameHeadId) {
        StepNameHead();
    } else if (id == kSearchId) {
        RunSearch();
    } else if (id == kFaceListCancelId) {
        OnCancel();
    } else if ((id >= kFaceButtonFirstId && id < kFaceButtonFirstId + kFaceButtons) || id == kFaceListDecideId) {
        m_lastCommand = id;
        // Only the selection list ends itself; the registration list stays open, and PumpInput
        // returns the id.
        if (m_mode == MODE_SELECTION && IsRunning())
            EndDialog(id);
    }
}

void CDlgEditFaceList::OnCancel() {
    Host().PlaySe(1);
    // Cancel takes the same two ways out as a face button: m_lastCommand for PumpInput, EndDialog
    // for the modal call.
    m_lastCommand = kFaceListCancelId;
    if (m_mode == MODE_SELECTION && IsRunning())
        EndDialog(kFaceListCancelId);
}

void CDlgEditFaceList::OnItemMouseEnter(int32_t id) {
    // The selection list has no hover hints, so its guide line stays as it is.
    if (m_mode != MODE_REGISTRATION)
        return;
    if (id == kFaceListDecideId)
        SetPaneText("TextBox_001", Host().GetMessageText(2277).c_str());
    else if (id == kFaceListCancelId)
        SetPaneText("TextBox_001", Host().GetMessageText(2278).c_str());
}

void CDlgEditFaceList::OnItemMouseLeave(int32_t) {
    SetPaneText("TextBox_001", Host().GetMessageText(m_mode == MODE_SELECTION ? 2264 : 2276).c_str());
}

// The category pull-down; a category button past the end of its list chooses all categories.
void CDlgEditFaceList::StepCategory() {
    // Set before the pull-down opens, so the skip also applies when it is closed without a choice.
    m_skipNextFrame = true;
    CDlgEditFaceListCTG pullDown(GetFaceCatalog());
    const int32_t result = pullDown.DoModal();
    // A result outside the rows means nothing was chosen: filter, list and scroll position stay as
    // they were.
    if (result < CDlgEditFaceListCTG::kFirstId || result >= CDlgEditFaceListCTG::kFirstId + CDlgEditFaceListCTG::kRows)
        return;
    m_filter.category = pullDown.ChosenCategory();
    Refilter();
}

// Works like StepCategory, with the name heads as rows.
void CDlgEditFaceList::StepNameHead() {
    m_skipNextFrame = true;
    CDlgEditFaceListHN pullDown;
    const int32_t result = pullDown.DoModal();
    if (result < CDlgEditFaceListHN::kFirstId || result >= CDlgEditFaceListHN::kFirstId + CDlgEditFaceListHN::kHeads)
        return;
    // Refilter afterwards returns to the top line, as the old position means nothing in the new
    // list.
    m_filter.nameHead = pullDown.ChosenHead();
    Refilter();
}

// Asks for two texts and hands them to the filter. Without OK, ApplyFaceSearch gets decided as
// false and two empty texts, and the list is still rebuilt from the top.
void CDlgEditFaceList::RunSearch() {
    CDlgEditAnyName entry(CDlgEditAnyName::KIND_NAME_READING, "", "", 0);
    entry.SetCaption(Host().GetMessageText(2212).c_str());
    entry.SetCoverScreens(m_screens);
    const bool decided = entry.DoModal() == IDOK;
    ApplyFaceSearch(m_filter, decided, decided ? entry.GetText() : "", decided ? entry.GetSecondText() : "");
    Refilter();
}
