/*
 * Connects the birth-year shift's prompts to the real dialogs. The general list is built here over
 * the scenario tables, while the reference pick, keypad, question and message text are passed on
 * to the batch screens.
 */
#include "editor/settings/CStartYearShiftScreens.h"

#include "data/GameTables.h"
#include "data/ScenarioCopy.h"
#include "editor/lists/CEditBushouSelectMulti.h"

namespace {

constexpr int32_t kShiftListTitle = 16;
constexpr int32_t kShiftReferenceTitle = 17;
constexpr int32_t kShiftListRows = 1024;

}  // namespace

std::optional<std::vector<uint16_t>> CStartYearShiftScreens::PickGenerals(const std::vector<uint16_t>& ticked) {
    SGameRecordTables& tables = GetScenarioTables();
    CEditBushouSelectMulti list(tables.generals, GENERAL_COUNT, &tables, false, m_sort, kShiftListRows);
    list.SetTickedOnOpen(ticked);
    list.SetListKind(BUSHOU_LIST_RECORDS);
    list.SetTitle(kShiftListTitle, 0);
    // A result other than the decide id counts as cancelled and gives nullopt.
    if (list.DoModal() != CEditBushouSelect::kDecideId)
        return std::nullopt;
    std::vector<uint16_t> picked;
    // The cursor starts at -1 and is handed back to each call, until kNone ends the walk. Deciding
    // with nothing ticked therefore gives an empty vector, which callers must tell apart from
    // nullopt.
    int32_t at = -1;
    for (uint16_t n = list.GetNextSelectedIndex(at); n != CEditBushouSelect::kNone; n = list.GetNextSelectedIndex(at))
        picked.push_back(n);
    return picked;
}

std::optional<uint16_t> CStartYearShiftScreens::PickReference(const std::vector<uint16_t>& generals) {
    return m_batch.PickOneOf(generals, kShiftReferenceTitle);
}

std::optional<uint32_t> CStartYearShiftScreens::AskNumber(int32_t captionLine, uint32_t minimum, uint32_t maximum,
                                                          uint32_t initial) {
    return m_batch.AskNumber(captionLine, minimum, maximum, initial);
}

bool CStartYearShiftScreens::Ask(const std::string& text) { return m_batch.Ask(text); }

std::string CStartYearShiftScreens::Message(int32_t line) { return m_batch.Message(line); }
