#pragma once
#include "editor/batch/IBatchGeneralScreens.h"
#include "editor/lists/GeneralListRules.h"

class CScreenManager;

// The generals sub-menu's operations on the real dialogs: the check-box general lists, the one-general pick,
// the editor's keypad, questions and notices, the influence and country pickers. The lists remember their
// first shown row from one use to the next, for as long as the sub-menu's view lives.
// The batch menu is the editor's pop-up choice menu under its guide line. The delete list is opened anew for
// each pass, with the generals of a pass answered "no" ticked again.
class CBatchGeneralScreens : public IBatchGeneralScreens {
public:
    explicit CBatchGeneralScreens(CScreenManager& screens) : m_screens(screens) {}

    SPicked PickGenerals(int32_t titleKind, bool registered, int32_t maxChecks,
                         const std::vector<uint16_t>& ticked = {}) override;
    std::optional<uint16_t> PickOneOf(const std::vector<uint16_t>& generals, int32_t titleKind) override;
    std::optional<uint32_t> AskNumber(int32_t captionLine, uint32_t minimum, uint32_t maximum,
                                      uint32_t initial) override;
    bool Ask(const std::string& text) override;
    void Notice(const std::string& text) override;
    int32_t PickBatchOperation() override;
    std::optional<uint8_t> PickInfluence() override;
    void CloseInfluencePicker() override {}
    std::optional<uint8_t> PickCountry() override;
    void ShowCountryMap(bool show) override;
    std::string Message(int32_t line) override;
    // The scenario's general list's first shown row, which the single-general edit list shares.
    int32_t& ScenarioListTop() { return m_scenarioTop; }

private:
    CScreenManager& m_screens;
    SListSortState m_sort = kGeneralListSortStart;
    int32_t m_scenarioTop = 0;
    int32_t m_registeredTop = 0;
};
