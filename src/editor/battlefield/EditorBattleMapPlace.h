#pragma once
#include <cstdint>

class CScreenManager;

// The editor shows the battle map between its title band (the top 56 pixels) and the message line, which sits
// on the foot band. At the battle's own place the map's top hex row starts 22 pixels from the top, behind the
// band, so while the editor shows the map it is 34 pixels lower: its 600 pixels of hexes then fill 56..656,
// and the 40-pixel message line 656..696.
inline constexpr int32_t kEditorBattleMapDrop = 34;
// The message line's window offset that puts its box right under the lowered map.
inline constexpr int32_t kEditorMessageUnderMap = 596;

// The battle map at the editor's place (true) or back at the battle's (false).
void PlaceBattleMapForEditor(CScreenManager& screens, bool editor);
