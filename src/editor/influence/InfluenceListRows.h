#pragma once
#include "editor/influence/InfluenceRules.h"
#include "orvik_plume/CNListCtrl.h"

#include <string>
#include <vector>

// Fills an influence list's rows: the number, the colour cell and the other columns' texts; each row's
// data is its running number. none/yes/no: the texts of an empty name and the two marks.
void FillInfluenceListRows(orvik_plume::CNListCtrl& list, const SGameRecordTables& tables,
                           const std::vector<SInfluenceRow>& rows, const std::string& none, const std::string& yes,
                           const std::string& no);
