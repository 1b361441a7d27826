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
