#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SGameRecordTables;

// The influence picker's rows over a scenario's records: the influences that have a ruler, in number order,
// and each row's eight cells (number, colour number, ruler, strategist, trust, the money and strength marks,
// the ruler of its main enemy). none, yes and no are the texts for an empty name and the two marks.
std::vector<uint8_t> InfluencePickerRows(const SGameRecordTables& tables);
std::array<std::string, 8> InfluencePickerCells(const SGameRecordTables& tables, uint8_t influence,
                                                const std::string& none, const std::string& yes,
                                                const std::string& no);

// The picker's sort of two influences' rows by column (0-7; 999 the check header: by row number), with
// their row numbers: numbers compare as numbers, names in byte order with a named row before a row
// without a name; descending turns the order round. Negative when a comes first.
int CompareInfluencePickerRows(const SGameRecordTables& tables, uint8_t a, uint8_t b, int32_t rowA, int32_t rowB,
                               int32_t column, bool descending);
