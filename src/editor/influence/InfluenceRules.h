#pragma once
#include "data/GameTables.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The influence editor's rules on the three record tables of the scenario copy (influences, generals,
// countries), apart from its dialogs: who may rule or advise, what post a general holds, how an edited
// influence is written back, and how influences are deleted. Every rule takes the tables it works on, so
// tests hand in their own.

// Who may become ruler: a general of status 0-2 aged 1-99 at the start (born before the start-year base);
// with excludeRulers, not already the ruler of an influence. The strategist also needs intellect 80.
bool CanBeInfluenceRuler(const SGameRecordTables& tables, uint16_t startYearBase, const SGeneralData* general,
                         bool excludeRulers);
bool CanBeInfluenceStrategist(const SGameRecordTables& tables, uint16_t startYearBase, const SGeneralData* general);

// A listed influence: a colour and a ruler who is not dead.
bool IsListedInfluence(const SInfluenceData& influence);
bool AnyInfluence(const SGameRecordTables& tables);
int32_t CountListedInfluences(const SGameRecordTables& tables);
// Some general is of ruler age (the ruler test left out).
bool AnyRulerAge(const SGameRecordTables& tables, uint16_t startYearBase);
// Some general other than the one left out could become ruler (rulers excluded) or strategist.
bool AnyRulerCandidate(const SGameRecordTables& tables, uint16_t startYearBase, const SGeneralData* leftOut);
bool AnyStrategistCandidate(const SGameRecordTables& tables, uint16_t startYearBase, const SGeneralData* leftOut);
// The first record without a ruler, -1 when all 41 have one.
int32_t FindFreeInfluence(const SGameRecordTables& tables);
// The free record found and reset for a new influence (no colour, trust 50, no main enemy); -1 when none.
int32_t MakeNewInfluence(SGameRecordTables& tables);

// Why the list's New button is disabled: -1 it is enabled, 0 the list is full, 1 no general may rule.
int32_t NewInfluenceRefusal(const SGameRecordTables& tables, uint16_t startYearBase);

// The post of a general on the tables: 0 ruler, 1 governor, 2 strategist, 3 officer (also for null), 4 free.
int32_t ClassifyInfluencePost(const SGameRecordTables& tables, const SGeneralData* general);

// The form may be decided with a ruler and a colour.
bool CanDecideInfluence(const SInfluenceData& edited);
// The help line of the decide button: 2057 neither, 2055 no colour, 2056 no ruler, 0 when both are set.
int32_t DecideHelpLine(const SInfluenceData* edited);
// The trust typed into the form's box: anything outside 0-100, negative included, becomes 100.
uint8_t ClampTypedTrust(int64_t typed);
// The colours 0-59 taken by the influences (the edited one with its stored colour).
std::array<bool, 60> UsedInfluenceColours(const SGameRecordTables& tables);

// The questions the write-back asks before it moves a governor's country: the general chosen, his
// country (0 when outside the table) and the serving generals there. Only a yes lets it go ahead.
struct SInfluenceMoveQuestion {
    bool strategist = false;  // false: messages 2584-2586, true: 2587-2589
    const SGeneralData* general = nullptr;
    uint8_t country = 0;
    int32_t servingCount = 0;
};
using InfluenceAsk = std::function<bool(const SInfluenceMoveQuestion&)>;

// Writes the edited copy back over influence `index` of the tables, moving the new ruler and strategist
// (and the countries they govern, after a yes) into it. False, with nothing changed, when there is no
// edited record, the index is outside 0-40, or a question is not answered yes.
bool ApplyInfluenceEdit(SGameRecordTables& tables, const SInfluenceData* edited, int32_t index, const InfluenceAsk& ask);

// Deletes the influences of the given indices: their generals go free (status 1, no soldiers, training or
// loyalty, no influence), the countries they owned lose owner and governor, each record is reset, and main
// enemies that name no listed influence are cleared.
void DeleteInfluences(SGameRecordTables& tables, const std::vector<uint8_t>& indices);

// The text of a list cell or form field (1-7) of an influence. none/yes/no: messages 2176, 33 and 34.
std::string FormatInfluenceField(const SGameRecordTables& tables, const SInfluenceData* influence, int32_t field,
                                 const std::string& none, const std::string& yes, const std::string& no);

// One list row: its running number, the record and whether it is marked.
struct SInfluenceRow {
    int32_t number = 0;
    const SInfluenceData* record = nullptr;
    bool marked = false;
};
// The listed influences in index order, numbered from 0.
std::vector<SInfluenceRow> ListInfluenceRows(const SGameRecordTables& tables);
// The order of two rows by a column kind (1, 2, 4, 8, 16, 32, 64, 128; -1 the running number, 999 the
// mark): negative when a comes first.
int CompareInfluenceRows(const SGameRecordTables& tables, const SInfluenceRow& a, const SInfluenceRow& b, int32_t key,
                         bool reversed);

// The three tables whole, to be taken and put back as one.
struct SInfluenceTablesSnapshot {
    std::array<SGeneralData, GENERAL_COUNT> generals{};
    std::array<SInfluenceData, INFLUENCE_COUNT> influences{};
    std::array<SCountryData, COUNTRY_COUNT> countries{};

    void Take(const SGameRecordTables& tables);
    void Restore(SGameRecordTables& tables) const;
};
