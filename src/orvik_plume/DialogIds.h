#pragma once
#include <cstdint>

namespace orvik_plume {

// Dialog results, also the ids of the standard buttons.
constexpr int32_t IDOK = 1;
constexpr int32_t IDCANCEL = 2;
constexpr int32_t IDYES = 6;
constexpr int32_t IDNO = 7;
constexpr int32_t ID_WIZBACK = 12323;
constexpr int32_t ID_WIZNEXT = 12324;
constexpr int32_t ID_WIZFINISH = 12325;

// Layout slots the framework itself names.
constexpr int32_t kSlotFade = 1;
constexpr int32_t kSlotMainMap = 3;
constexpr int32_t kSlotMainMapFrame = 5;
constexpr int32_t kSlotTitleMenu = 99;
constexpr int32_t kSlotScenarioKunsyu = 101;
constexpr int32_t kSlotScenarioKunsyuInfo = 102;
// No layout (a dialog key missing from the key table).
constexpr int32_t kSlotNone = 173;

// Sound effects the dialogs and items play.
constexpr int kSeDecide = 0;
constexpr int kSeCancel = 1;
constexpr int kSeHover = 2;
constexpr int kSeTitleClick = 5;
constexpr int kSeDisabledPress = 6;

}  // namespace orvik_plume
