#pragma once
#include <cstdint>

// The editor's view types, the commands that select them and the layout slots its views show.
namespace editor_ids {

inline constexpr int32_t kViewEditMain = 5;
inline constexpr int32_t kViewEditBattleField = 8;
inline constexpr int32_t kViewEditScenario = 9;
inline constexpr int32_t kViewEditCountry = 13;
inline constexpr int32_t kViewEditScenarioMenu = 17;

inline constexpr uint32_t kCmdEditor = 32905;
inline constexpr uint32_t kCmdEditNewGeneral = 32906;
inline constexpr uint32_t kCmdEditFace = 32907;
inline constexpr uint32_t kCmdEditBattleField = 32908;
inline constexpr uint32_t kCmdEditScenario = 32909;
inline constexpr uint32_t kCmdEditScenarioConfig = 32910;
inline constexpr uint32_t kCmdEditBgm = 32911;
inline constexpr uint32_t kCmdEditInfluence = 32912;
inline constexpr uint32_t kCmdEditCountry = 32913;
inline constexpr uint32_t kCmdEditFamily = 32915;
inline constexpr uint32_t kCmdEditItem = 32916;
inline constexpr uint32_t kCmdEditScenarioMenu = 32617;
inline constexpr uint32_t kCmdViewTitle = 32932;

inline constexpr int32_t kSlotCover = 40;
inline constexpr int32_t kSlotEditBg = 105;
inline constexpr int32_t kSlotEditMain = 106;
inline constexpr int32_t kSlotEditMenu2 = 107;
inline constexpr int32_t kSlotEditScenarioMenu = 130;
inline constexpr int32_t kSlotEditBattleMapMsg = 148;
inline constexpr int32_t kSlotEditSelectBaseScenario = 150;
inline constexpr int32_t kSlotEditScenarioDeleteList = 154;

// The sound effect of a cancel.
// Editor confirmations are placed questions of this kind.
inline constexpr int32_t kQuestionPlacement = 28;

}  // namespace editor_ids
