#pragma once
#include "battle/CHexBattleMapQuery.h"
#include "battle/IBattlePlayer.h"
#include "battle/IHexBattleViews.h"
#include "commands/battle/BattleMenus.h"
#include "commands/battle/IBattleLeaveQuestions.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CHexBattle;
class CScreenManager;

namespace commands {

// The most gold a bribe may offer: what the coalition holds, and never above 100.
int32_t BribeKeypadMaximum(uint16_t coalitionGold);

// The hex battle on the screens: the battle view the main frame switches to, and the human's decisions
// taken on it (the command menus, hex and direction picks by clicks, the questions, the withdrawal menu).
// The map and the side panels are drawn from the battle itself whenever it changed.
class CBattleScreens final : public IBattlePlayer, public IHexBattleViews, public IBattleLeaveQuestions {
public:
    // What a test replaces: the view's switch-in, the yes/no questions, the keypad, the main loop's command
    // queue and the pointer's hold on a screen rectangle (held until the token returned goes; none: not held).
    struct SHooks {
        std::function<void()> switchToBattleView;
        BattleQuestion ask;
        std::function<int32_t(const std::string& caption, int32_t minimum, int32_t maximum, int32_t initial,
                              int32_t place, int32_t& value)>
            runKeypad;
        std::function<void(uint32_t command)> postCommand;
        std::function<std::shared_ptr<void>(int32_t x, int32_t y, int32_t width, int32_t height)> holdMouse;
    };

    explicit CBattleScreens(CScreenManager& screens, SHooks hooks = {});
    ~CBattleScreens() override;
    CBattleScreens(const CBattleScreens&) = delete;
    CBattleScreens& operator=(const CBattleScreens&) = delete;

    // IHexBattleViews
    CBaseView* CreateHexWarView() override;

    // IBattleLeaveQuestions, asked by the battle's menu and by the overlay's alike. Back to the title stops the
    // music and the sound effects and ends the game through the rules' flow (it does not return on yes); the
    // quit posts the program's quit. Without a battle shown neither asks.
    void AskReturnToTitle() override;
    void AskQuitGame() override;

    // IBattlePlayer
    void OnBattleBegin(CHexBattle& battle) override;
    void OnUnitFrame(CHexBattle& battle, SGeneralData* unit) override;
    // The cursor goes to the unit's hex and blinks there, unless the forest hides the unit.
    void OnComputerUnitTurn(CHexBattle& battle, SGeneralData* unit) override;
    bool ChooseDefenders(CHexBattle& battle, SCountryData* country, std::vector<SGeneralData*>& chosen) override;
    uint8_t PickDirection(CHexBattle& battle, SGeneralData* unit, uint8_t column, uint8_t row, uint8_t mode) override;
    bool AskYesNo(CHexBattle& battle, int message, const char* text) override;
    bool ChooseBribe(CHexBattle& battle, const std::vector<SGeneralData*>& candidates, SGeneralData*& chosen,
                     uint32_t& offer) override;
    SGeneralData* ChooseDuellist(CHexBattle& battle, uint8_t side) override;
    // The defender's duellist speaks on the left, the attacker's on the right; a challenge on the upper row,
    // an answer or a refusal on the lower.
    void ShowDuelTalk(CHexBattle& battle, const SGeneralData* duellist, uint8_t side, uint8_t mode, const char* line1,
                      const char* line2) override;
    void HideDuelTalk(CHexBattle& battle) override;
    void ShowDuel(CHexBattle& battle, const SDuelRecord& record) override;
    // The unit's card over the map, the side panels hidden meanwhile; the gold panel is drawn again after.
    void ShowUnitDetails(CHexBattle& battle, SGeneralData* unit) override;
    SCountryData* ChooseEscapeCountry(CHexBattle& battle, SGeneralData* unit, SCountryData* const list[6],
                                      int count) override;
    void FadeInMap(CHexBattle& battle, uint32_t ms) override;
    // Numbered marks (the country's number + 1) on the country's free entry hexes; taken away from all of them.
    void MarkEntryHexes(CHexBattle& battle, uint8_t country, bool shown) override;
    void DimOutsideEntries(CHexBattle& battle, uint8_t country) override;
    void BeginPlacement(CHexBattle& battle, uint8_t cursorHex) override;
    void EndPlacement(CHexBattle& battle) override;
    // Waits for a click on the map with the unit's name in the message line: the hex clicked (the rules refuse
    // one that is no free entry hex), or HEX_OFF_MAP on a right click.
    uint8_t PickPlacementHex(CHexBattle& battle, SGeneralData* unit, uint8_t country) override;

    // The view's side: activation shows or hides the battle layers; clicks on the map end a wait for a
    // hex (left: the point, right: cancel); each frame steps the unit markers.
    void OnViewActivated(bool active);
    void OnMapButton(int32_t x, int32_t y, bool left);
    // Each frame, with the pointer's position: while a target is picked the cursor follows the pointer.
    void OnViewFrame(int32_t mouseX, int32_t mouseY);

    // Draws the map's units and the side panels again when the battle changed since the last time.
    void RefreshBoard(bool force = false);
    // Whether a command waits for a click on the map.
    bool WaitingForHex() const { return m_waitingForHex; }
    // The hex the cursor stands on.
    SMenuPoint CursorHex() const { return {m_cursorColumn, m_cursorRow}; }
    // The country whose units the player places by clicks now; HEX_OFF_MAP when no placement waits.
    uint8_t PlacingCountry() const { return m_waitingForHex ? m_placingCountry : uint8_t{255}; }
    // The battle shown (null between battles).
    CHexBattle* Battle() const { return m_battle; }
    // The screen point at the centre of a hex.
    static SMenuPoint HexCentre(int32_t column, int32_t row);
    // The screen rectangle the map's hexes cover: left, top, width, height.
    static std::array<int32_t, 4> MapArea();

private:
    // The main menu and a group's sub-menu: the command chosen.
    int32_t RunMenus(SGeneralData* unit);
    void RunCommand(SGeneralData* unit, int32_t command);
    // A click on the map while the main menu is open: a unit seen there gets the information menu.
    void OnMenuMapClick(CDlgHexMenu& menu, SGeneralData* unit, int32_t x, int32_t y);
    void MoveCursor(int32_t column, int32_t row);
    // Waits for a click on the map: true with the hex, false on a right click.
    bool WaitForHex(int32_t* column, int32_t* row);
    void FillPanels();
    void PlaceUnits();
    uint64_t BoardSignature() const;

    CScreenManager& m_screens;
    SHooks m_hooks;
    CHexBattle* m_battle = nullptr;
    std::unique_ptr<CHexBattleMapQuery> m_query;
    bool m_viewActive = false;
    bool m_inCommand = false;
    bool m_waitingForHex = false;
    bool m_clicked = false;
    bool m_cancelled = false;
    bool m_cursorFollowsMouse = false;
    int32_t m_cursorColumn = 0;
    int32_t m_cursorRow = 0;
    int32_t m_clickX = 0;
    int32_t m_clickY = 0;
    uint64_t m_shown = 0;
    uint8_t m_placingCountry = 255;
    bool m_talkOpen = false;
    // The pointer stays on the map while the player places his units.
    std::shared_ptr<void> m_mouseHeld;
    std::vector<const SGeneralData*> m_placed;
};

}  // namespace commands
