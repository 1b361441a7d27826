#pragma once

struct SEditorContext;
struct SListSortState;

// Edit or add single generals of the edited scenario: the scenario's general list with its "new" entry, then
// the general editor in scenario mode over the picked general (or a new one); a decided general is stored in
// the scenario copy. Again until the list is cancelled.
void EditScenarioGenerals(SEditorContext& context, SListSortState& sort);
