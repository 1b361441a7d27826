/*
 * Writes the battle's state into the BTLINFO2 layout and switches between that layout and the side
 * panels of BTLINFO. Filling and showing are separate steps: FillBattleHeaderPanel only writes
 * panes, so callers fill first and then show. The values are read once per call, so the panel has
 * to be filled again to follow a change in the battle.
 */
#include "commands/battle/BattleHeaderPanel.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "battle/CHexBattle.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandText.h"
#include "game/GeneralFace.h"
#include "orvik_plume/CFixedSizeString.h"

#include <cstdio>
#include <string>

namespace commands {

namespace {

constexpr int kHeaderMsgArmy = 224;
constexpr int kHeaderMsgMonth = 1670;
constexpr int kHeaderMsgDay = 1671;
constexpr int kHeaderMsgWeather = 1693;

}  // namespace

void FillBattleHeaderPanel(CHexBattle& battle, CScreenManager& screens) {
    CRunningGame& game = battle.game;
    const int32_t slot = LAYOUT_BTLINFO2;
    char value[32];
    // Without a country both panes keep whatever they showed before. The index counts from 0 and
    // is shown from 1, so index 0 reads "1".
    if (const SCountryData* country = battle.Setup().country) {
        std::snprintf(value, sizeof(value), "%u", static_cast<unsigned>(game.IndexOf(country)) + 1u);
        screens.SetPaneText(slot, "ST_KUNIID", value);
        screens.SetPaneText(slot, "ST_KUNI", PlainName(country->name).c_str());
    }
    // The month is stored from 0 and needs the added 1; the day below is printed as it is stored.
    std::snprintf(value, sizeof(value), "%u", static_cast<unsigned>(game.calendar.month) + 1u);
    screens.SetPaneText(slot, "ST_GETU1", value);
    screens.SetPaneText(slot, "ST_GETU2", GetMessageText(kHeaderMsgMonth));
    std::snprintf(value, sizeof(value), "%u", static_cast<unsigned>(battle.day));
    screens.SetPaneText(slot, "ST_NITI1", value);
    screens.SetPaneText(slot, "ST_NITI2", GetMessageText(kHeaderMsgDay));
    screens.SetPaneTextureById(slot, "IMG_WEATHER", CScreenManager::WeatherIconTexture(battle.Supplies().weather));
    screens.SetPaneText(slot, "ST_WEATHER", GetMessageText(kHeaderMsgWeather));
    screens.SetPaneTextureById(slot, "IMG_WIND", CScreenManager::WindIconTexture(battle.Supplies().wind));
    // Pairs each side with its panes: defenders on the left (L), attackers on the right (R).
    const struct {
        uint8_t side;
        const char* army;
        const char* commander;
        const char* face;
    } sides[2] = {{BATTLE_SIDE_DEFENDER, "ST_GUNL", "ST_TAISHOUL", "IMG_FACEL"},
                  {BATTLE_SIDE_ATTACKER, "ST_GUNR", "ST_TAISHOUR", "IMG_FACER"}};
    for (const auto& s : sides) {
        const SInfluenceData* influence = battle.Side(s.side).influence;
        orvik_plume::CFixedSizeString<256> army;
        FormatText(army, GetMessageText(kHeaderMsgArmy), PlainRulerName(influence).c_str());
        screens.SetPaneText(slot, s.army, army.GetBuffer());
        // The head of the side's unit chain is taken as its commander. A side without units gets
        // an empty name.
        const SGeneralData* commander = battle.Side(s.side).units;
        screens.SetPaneText(slot, s.commander,
                            commander != nullptr ? PlainName(commander->name).c_str() : "");
        // The commanders' faces, as on the side panels the header stands in for; a face pane given none
        // would show an empty picture.
        if (commander != nullptr) {
            const uint16_t general = game.IndexOf(commander);
            const int32_t face = GeneralFaceId(game, general);
            // A negative face id is passed on as 0xFFFF, since the parameter is unsigned.
            ShowPanelFace(screens, slot, s.face, general, face < 0 ? uint16_t{0xFFFF} : static_cast<uint16_t>(face));
        }
    }
}

// The two layouts get opposite states, so one of them is up after each call.
void ShowBattleHeaderPanel(CScreenManager& screens, bool header) {
    screens.ShowLayout(LAYOUT_BTLINFO, !header, false);
    screens.ShowLayout(LAYOUT_BTLINFO2, header, false);
}

}  // namespace commands
