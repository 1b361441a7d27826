#pragma once
#include <cstdint>

struct SEditorContext;
struct SListSortState;

// Edit or add single generals of the edited scenario: the scenario's general list with its "new" entry, then
// the general editor in scenario mode over the picked general (or a new one); a decided general is stored in
// the scenario copy. Again until the list is cancelled. The list opens at the first shown row `top` and
// leaves its own there.
// The tweet overlay's help pictures of the scenario menu's generals sub-menu and of the general editor run
// from it.
inline constexpr int32_t kHelpTopicGeneralMenu = 8;
inline constexpr int32_t kHelpTopicGeneralEditor = 9;
inline constexpr int32_t kHelpTopicScenarioMenu = 4;

void EditScenarioGenerals(SEditorContext& context, SListSortState& sort, int32_t& top);
