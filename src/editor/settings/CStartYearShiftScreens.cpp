#include "editor/settings/CStartYearShiftScreens.h"

#include "data/GameTables.h"
#include "data/ScenarioCopy.h"
#include "editor/lists/CEditBushouSelectMulti.h"

namespace {

constexpr int32_t kShiftListTitle = 16;
constexpr int32_t kShiftReferenceTitle = 17;
constexpr int32_t kShiftListRows = 1024;

// The check list with the given generals ticked once its rows are filled.
class CPreTickedGeneralList : public CEditBushouSelectMulti {
public:
    CPreTickedGeneralList(const SGeneralData* records, int32_t count, const SGameRecordTables* names,
                          SListSortState& sort, std::vector<uint16_t> ticked)
        : CEditBushouSelectMulti(records, count, names, false, sort, kShiftListRows), m_ticked(std::move(ticked)) {}

    bool OnInitDialog() override {
        if (!CEditBushouSelectMulti::OnInitDialog())
            return false;
        for (uint16_t number : m_ticked)
            SetIndexCheck(number, true);
        return true;
    }

private:
    std::vector<uint16_t> m_ticked;
};

}  // namespace

std::optional<std::vector<uint16_t>> CStartYearShiftScreens::PickGenerals(const std::vector<uint16_t>& ticked) {
    SGameRecordTables& tables = GetScenarioTables();
    CPreTickedGeneralList list(tables.generals, GENERAL_COUNT, &tables, m_sort, ticked);
    list.SetListKind(BUSHOU_LIST_RECORDS);
    list.SetTitle(kShiftListTitle, 0);
    if (list.DoModal() != CEditBushouSelect::kDecideId)
        return std::nullopt;
    std::vector<uint16_t> picked;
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
