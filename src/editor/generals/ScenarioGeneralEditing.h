#pragma once
#include <cstdint>

struct SEditorContext;
struct SListSortState;

// Edit or add single generals of the edited scenario: the scenario's general list with its "new" entry, then
// the general editor in scenario mode over the picked general (or a new one); a decided general is stored in
// the scenario copy. Again until the list is cancelled. The list opens at the first shown row `top` and
// leaves its own there.
void EditScenarioGenerals(SEditorContext& context, SListSortState& sort, int32_t& top);
