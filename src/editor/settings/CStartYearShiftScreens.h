#pragma once
#include "editor/batch/CBatchGeneralScreens.h"
#include "editor/lists/GeneralListRules.h"
#include "editor/settings/IStartYearShiftScreens.h"

class CScreenManager;

// The birth-year shift on the real dialogs: the scenario's general list with check boxes (the affected
// generals ticked when it opens), then the one-general pick, keypad and questions the generals sub-menu's
// batch shift uses.
class CStartYearShiftScreens : public IStartYearShiftScreens {
public:
    explicit CStartYearShiftScreens(CScreenManager& screens) : m_batch(screens) {}

    std::optional<std::vector<uint16_t>> PickGenerals(const std::vector<uint16_t>& ticked) override;
    std::optional<uint16_t> PickReference(const std::vector<uint16_t>& generals) override;
    std::optional<uint32_t> AskNumber(int32_t captionLine, uint32_t minimum, uint32_t maximum,
                                      uint32_t initial) override;
    bool Ask(const std::string& text) override;
    std::string Message(int32_t line) override;

private:
    CBatchGeneralScreens m_batch;
    SListSortState m_sort = kGeneralListSortStart;
};
