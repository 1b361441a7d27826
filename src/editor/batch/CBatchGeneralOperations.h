#pragma once
#include "editor/batch/BatchGeneralRules.h"
#include "editor/batch/IBatchGeneralScreens.h"

#include <cstdint>
#include <string>
#include <vector>

class CEditWorkingData;

// The generals sub-menu's operations on many generals as the user goes through them: which list, keypad,
// picker and question comes next, where a cancel or a "no" leads back to, and when the rules are applied to
// the working copy and the scenario copy. A cancel changes nothing; a "no" goes back one step.
class CBatchGeneralOperations {
public:
    CBatchGeneralOperations(IBatchGeneralScreens& screens, CEditWorkingData& working, uint16_t startYearBase)
        : m_screens(screens), m_working(working), m_base(startYearBase) {}

    // Delete: passes of the check list until it is cancelled or left with nothing ticked. The number of
    // generals deleted in all.
    int32_t DeleteGenerals();
    // Registered generals into the scenario; the number added.
    int32_t AddRegisteredGenerals();
    // The batch menu, until it is left or an influence or country change was applied.
    void RunBatchMenu();

    // Each: true when finished (applied or cancelled at the first list), false to be run again.
    bool ShiftBirthYears();
    bool ShiftAppearanceYears();
    // True when applied.
    bool ChangeInfluence();
    bool ChangeCountry();

    // The question text of message lines, each formatted with its count unless it has none.
    std::string QuestionText(const std::vector<batch_rules::SQuestionLine>& lines);

private:
    std::string GeneralName(uint16_t general);
    std::string Formatted(int32_t line, const char* text);
    std::string Formatted(int32_t line, int32_t number);

    IBatchGeneralScreens& m_screens;
    CEditWorkingData& m_working;
    uint16_t m_base;
};
