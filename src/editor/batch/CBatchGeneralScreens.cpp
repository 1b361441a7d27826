/*
 * Carries out the batch screens with the editor's real dialogs and turns each dialog's result into
 * a plain answer, so that the calling flow does not deal with dialog ids. Leaving a dialog becomes
 * a cancelled flag, an empty optional or -1. The general lists read the scenario tables directly,
 * so what they show is the scenario copy and not the working copy. Both kinds of general list
 * share one sort state, while the first shown row is kept separately for scenario and registered
 * generals.
 */
#include "editor/batch/CBatchGeneralScreens.h"

#include "app/screen/CScreenManager.h"
#include "data/CEditWorkingData.h"
#include "data/GameTables.h"
#include "data/ScenarioCopy.h"
#include "editor/countries/CountryEditorDialogs.h"
#include "editor/generals/RegisteredGenerals.h"
#include "editor/kit/CEditorNumKeypad.h"
#include "editor/kit/EditorQuestions.h"
#include "editor/lists/CDlgSelectInfluenceNoNew.h"
#include "editor/lists/CEditBushouSelectMulti.h"
#include "editor/menus/CDlgEditVersatileMenu.h"
#include "orvik_plume/DialogIds.h"
#include "orvik_plume/IFrameworkHost.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t kListRows = 1024;
constexpr int32_t kRegisteredRows = 9999;
constexpr int32_t kBatchGuideSlot = 158;
constexpr int32_t kBatchGuideLine = 2357;
constexpr int32_t kBatchMenuKind = 0;
// MAINMAP, its clouds and its frame.
constexpr int32_t kCountryMapSlots[] = {3, 4, 5};

}  // namespace

// Opens one check list over either source and collects the ticks. The source decides the record
// table, the row limit, the list kind and which remembered row is used.
IBatchGeneralScreens::SPicked CBatchGeneralScreens::PickGenerals(int32_t titleKind, bool registered,
                                                                int32_t maxChecks,
                                                                const std::vector<uint16_t>& ticked) {
    SPicked picked;
    SGameRecordTables& tables = GetScenarioTables();
    // The registered generals are read into a table of their own; the scenario's are the scenario copy's.
    std::vector<SGeneralData> registeredRecords;
    if (registered)
        registeredRecords = LoadRegisteredGeneralsToList();
    // The list works on this pointer, so the vector of registered records is declared at function
    // level and must outlive the dialog.
    const SGeneralData* records = registered ? registeredRecords.data() : tables.generals;
    const auto count = static_cast<int32_t>(registered ? registeredRecords.size() : GENERAL_COUNT);
    // A reference, so that the row stored after the dialog goes back into the member belonging to
    // this source.
    int32_t& top = registered ? m_registeredTop : m_scenarioTop;
    CEditBushouSelectMulti list(records, count, &tables, registered, m_sort, registered ? kRegisteredRows : kListRows);
    list.SetListKind(registered ? BUSHOU_LIST_REGISTERED : BUSHOU_LIST_RECORDS);
    list.SetTitle(titleKind, top);
    list.SetMaxChecks(maxChecks);
    list.SetTickedOnOpen(ticked);
    const int result = list.DoModal();
    // Stored before the result is looked at, so the position is remembered after a cancel as well.
    top = list.GetTopRow();
    // Any result but the decide button counts as a cancel. Deciding with no ticks gives an empty
    // selection that is not cancelled, a difference the year shifts rely on.
    if (result != CEditBushouSelect::kDecideId) {
        picked.cancelled = true;
        return picked;
    }
    // Starts before the first row and is handed to each call as the place to search on from, until
    // no selected general is left.
    int32_t at = -1;
    for (uint16_t n = list.GetNextSelectedIndex(at); n != CEditBushouSelect::kNone; n = list.GetNextSelectedIndex(at))
        picked.generals.push_back(n);
    return picked;
}

// Because the copy keeps each general at its own index, the picked index is the general's number
// and needs no mapping back.
std::optional<uint16_t> CBatchGeneralScreens::PickOneOf(const std::vector<uint16_t>& generals, int32_t titleKind) {
    SGameRecordTables& tables = GetScenarioTables();
    // Only the ticked generals are listed: the others' names are blanked in a copy that keeps every index.
    std::vector<SGeneralData> shown(tables.generals, tables.generals + GENERAL_COUNT);
    for (uint16_t n = 0; n < GENERAL_COUNT; ++n)
        if (std::find(generals.begin(), generals.end(), n) == generals.end())
            shown[n].name[0] = '\0';
    CEditBushouSelect list(shown.data(), GENERAL_COUNT, &tables, false, false, m_sort, kListRows);
    list.SetListKind(BUSHOU_LIST_RECORDS);
    // Opens at the first row and does not store its position, so the remembered row of the full
    // scenario list is left alone.
    list.SetTitle(titleKind, 0);
    // The index is checked as well as the result, so a list closed without a valid row gives
    // nothing and not a number past the table.
    if (list.DoModal() != CEditBushouSelect::kListId || list.GetPickedIndex() >= GENERAL_COUNT)
        return std::nullopt;
    return list.GetPickedIndex();
}

std::optional<uint32_t> CBatchGeneralScreens::AskNumber(int32_t captionLine, uint32_t minimum, uint32_t maximum,
                                                        uint32_t initial) {
    SEditorNumberAsk ask;
    ask.caption = Message(captionLine);
    ask.minimum = minimum;
    ask.maximum = maximum;
    // The present value can lie outside the permitted range, so it is brought inside first: 160 in
    // a range of 165 to 200 starts as 165. The minimum must not be above the maximum, which
    // std::clamp requires.
    ask.initial = std::clamp(initial, minimum, maximum);
    ask.cover = &m_screens;
    return AskEditorNumber(ask);
}

bool CBatchGeneralScreens::Ask(const std::string& text) { return AskEditorQuestion(text); }

void CBatchGeneralScreens::Notice(const std::string& text) { ShowEditorNotice(m_screens, text, true); }

// The guide is shown before the modal menu and hidden right after it, before the result is
// examined, so it disappears on a cancel too. The position returned is what the batch menu
// switches on.
int32_t CBatchGeneralScreens::PickBatchOperation() {
    // The guide line above the menu says what the choice is for; it goes with the menu.
    orvik_plume::GetFrameworkHost().SetPaneText(kBatchGuideSlot, "GUIDE_MSG_TXT", Message(kBatchGuideLine).c_str());
    m_screens.ShowLayout(kBatchGuideSlot, true, false);
    CDlgEditVersatileMenu menu(kBatchMenuKind);
    const int result = menu.DoModal();
    m_screens.ShowLayout(kBatchGuideSlot, false, false);
    return result == orvik_plume::IDOK ? menu.GetSelectedPosition() : -1;
}

std::optional<uint8_t> CBatchGeneralScreens::PickInfluence() {
    // The picker lists the scenario copy's influences: the working copy is written there first.
    GetEditWorkingData().ToScenarioTables();
    CDlgSelectInfluenceNoNew picker(GetScenarioTables());
    // Both the confirming result and a real influence are needed, since the list can be confirmed
    // while its chosen id is still the one for none.
    if (picker.DoModal() != CDlgSelectInfluenceNoNew::kListId ||
        picker.GetChosenInfluenceId() == CDlgSelectInfluenceNoNew::kNone)
        return std::nullopt;
    return picker.GetChosenInfluenceId();
}

// This picker is not run as a modal dialog: the loop polls its buttons and drives the frames
// itself. Back leaves without a choice, and the next button is ignored until a country has been
// chosen.
std::optional<uint8_t> CBatchGeneralScreens::PickCountry() {
    CDlgEditCountrySelect2 picker;
    std::optional<uint8_t> chosen;
    // A picker that fails to open counts as no choice and returns before the loop, without the
    // call to close.
    if (!picker.Open())
        return chosen;
    for (;;) {
        const int32_t pressed = picker.PumpInput(true);
        if (pressed == CDlgEditCountrySelect2::kBackId)
            break;
        if (pressed == CDlgEditCountrySelect2::kNextId && picker.ChosenCountry() != CDlgEditCountrySelect2::kNoCountry) {
            chosen = picker.ChosenCountry();
            break;
        }
        // Gives the framework its frame on each turn; without it the loop would keep polling while
        // nothing else moved on.
        orvik_plume::GetFrameworkHost().PumpFrame();
    }
    // Reached from both ways out of the loop, so an opened picker is closed whether or not a
    // country was chosen.
    picker.Close();
    return chosen;
}

// The layouts are switched as one group, so the map is not left without its frame or the other way
// round.
void CBatchGeneralScreens::ShowCountryMap(bool show) {
    for (int32_t slot : kCountryMapSlots)
        m_screens.ShowLayout(slot, show, false);
}

std::string CBatchGeneralScreens::Message(int32_t line) { return orvik_plume::GetFrameworkHost().GetMessageText(line); }
