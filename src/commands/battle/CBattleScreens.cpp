/*
 * Puts a running hex battle on the screen and brings the player's answers back to it. Battle calls
 * usually store the battle in m_battle first, because the frame and drawing code reads it from
 * there. RefreshBoard redraws when BoardSignature differs from m_shown, so setting m_shown to 0
 * asks for a redraw at the next call. Answers come from modal dialogs or from WaitForHex, which
 * pumps frames until OnMapButton has recorded a click. While m_inCommand is set, OnUnitFrame opens
 * no further menu.
 */
#include "commands/battle/CBattleScreens.h"

#include "app/battlemap/CBattleEffects.h"
#include "app/battlemap/CBattleMapLayer.h"
#include "app/battlemap/CDuelTalkWindow.h"
#include "app/program/CMainWindow.h"
#include "app/program/COrvikApp.h"
#include "app/program/MainLoop.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/util/AppTypes.h"
#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "battle/BattleCommands.h"
#include "battle/BattleDays.h"
#include "battle/BattleCues.h"
#include "battle/BattleSides.h"
#include "battle/CHexBattle.h"
#include "battle/HexAttacks.h"
#include "battle/HexBattleFlow.h"
#include "commands/battle/BattleGeneralCards.h"
#include "commands/battle/BattleGeneralPickers.h"
#include "commands/battle/BattleHeaderPanel.h"
#include "commands/battle/CMainGoFrontGeneralDialog.h"
#include "commands/battle/CDlgBtlOneVsOne.h"
#include "commands/battle/CHexWarView.h"
#include "battle/PreBattleDuel.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandText.h"
#include "commands/keypad/CDlgNumKeyboard.h"
#include "commands/view/COrvikViewBase.h"
#include "game/GameDataOps.h"
#include "game/GeneralFace.h"
#include "game/MessageOutput.h"
#include "orvik_plume/CFixedSizeString.h"
#include "orvik_plume/DialogIds.h"
#include "platform/window/MouseConfinement.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace commands {

namespace {

constexpr int32_t kMaxBribe = 100;
constexpr int kMsgArmy = 224;
constexpr int kMsgMonth = 1670;
constexpr int kMsgDay = 1671;
constexpr int kMsgWeather = 1693;
constexpr int kMsgDuelWon = 461;
constexpr int kMsgDuelLost = 462;
constexpr int kMsgDuelDraw = 463;
constexpr int kMsgDuelTail = 464;
constexpr int kMsgUnitWord = 2520;
constexpr int kMsgRetreatTail = 1969;
constexpr int kMsgBetrayAlly = 456;
constexpr int kMsgRestart = 2422;
constexpr int kMsgExit = 1984;
constexpr int32_t kPlacementSafe = 26;
constexpr int32_t kPlacementBetrayAlly = 52;
constexpr int32_t kCancelSe = 1;
constexpr int32_t kCursorSe = 2;
constexpr int kMsgPlaceUnit = 401;
// A computer unit's cursor blinks this many times, each blink an off and an on half.
constexpr int kCursorBlinks = 4;
constexpr uint32_t kCursorBlinkHalfMs = 30;

using CText = orvik_plume::CFixedSizeString<512>;

// The result -1 tells RunMenus that the id opens no sub-menu and is itself the player's choice.
int32_t SubMenuSlot(int32_t id) {
    switch (id) {
    case BATTLE_MENU_MOVE_GROUP: return LAYOUT_BTLMENUSUB_01;
    case BATTLE_MENU_ATTACK_GROUP: return LAYOUT_BTLMENUSUB_02;
    case BATTLE_MENU_WORK_GROUP: return LAYOUT_BTLMENUSUB_03;
    case BATTLE_MENU_FUNC_GROUP: return LAYOUT_BTLMENUSUB_04;
    default: return -1;
    }
}

int32_t MarkerKind(uint8_t marker) {
    // The mask drops the other bits of the marker byte before the comparison. Whatever is not one
    // of the three named markers gets kind 3.
    switch (marker & HEX_MARKER_MASK) {
    case HEX_MARKER_DEFENDER: return 0;
    case HEX_MARKER_DEFENDER_ALLY: return 1;
    case HEX_MARKER_ATTACKER: return 2;
    default: return 3;
    }
}

std::string SideRulerName(CHexBattle& battle, uint8_t side) { return PlainRulerName(battle.Side(side).influence); }

int32_t ProgramKeypad(const std::string& caption, int32_t minimum, int32_t maximum, int32_t initial, int32_t place,
                      int32_t& value) {
    // Negative limits are raised to 0 before the cast, since -1 as an unsigned number would become
    // 4294967295.
    CDlgNumKeyboard keypad(caption, static_cast<uint32_t>(std::max(minimum, 0)),
                           static_cast<uint32_t>(std::max(maximum, 0)), static_cast<uint32_t>(std::max(initial, 0)));
    keypad.PlaceAt(place);
    const int32_t result = keypad.DoModal();
    // The value is written whatever way the keypad was closed, so the caller has to look at the
    // result before using it.
    value = static_cast<int32_t>(keypad.GetValue());
    return result;
}

// The pointer held inside the rectangle of the program's window, while the token lives.
std::shared_ptr<void> ProgramHoldMouse(int32_t x, int32_t y, int32_t width, int32_t height) {
    COrvikApp* app = GetApp();
    CMainWindow* main = app != nullptr ? app->GetMainWindow() : nullptr;
    platform::window::Window* window = main != nullptr ? main->PlatformWindow() : nullptr;
    // Without a window there is nothing to hold the pointer in. The empty token can be kept and
    // reset like a real one.
    if (window == nullptr)
        return nullptr;
    // A shared_ptr<void> made this way still runs the MouseConfinement destructor, so the caller
    // can end the hold without knowing the type.
    return std::make_shared<platform::window::MouseConfinement>(*window, x, y, width, height);
}

// The multiplication after each XOR makes the order of the values count, so two numbers that
// change places normally give another hash. The product wraps at 64 bits, which is well defined
// for unsigned numbers.
uint64_t Mix(uint64_t hash, uint64_t value) { return (hash ^ value) * 1099511628211ull; }

}  // namespace

// A coalition with 250 gold may offer up to 100, one with 40 up to 40, and one with none gets a
// limit of 0.
int32_t BribeKeypadMaximum(uint16_t coalitionGold) { return std::min<int32_t>(coalitionGold, kMaxBribe); }

CBattleScreens::CBattleScreens(CScreenManager& screens, SHooks hooks) : m_screens(screens), m_hooks(std::move(hooks)) {
    // Hooks given by the caller stay, and the empty ones get the program's own functions. The
    // other methods therefore call them without testing for null.
    if (!m_hooks.switchToBattleView)
        m_hooks.switchToBattleView = [] { ExecuteCommand(ID_CMD_VIEW_HEX_WAR, 0); };
    if (!m_hooks.ask)
        m_hooks.ask = [](const char* text, int32_t placement) { return commands::AskYesNo(text, placement); };
    if (!m_hooks.runKeypad)
        m_hooks.runKeypad = ProgramKeypad;
    if (!m_hooks.postCommand)
        m_hooks.postCommand = [](uint32_t command) { PostCommand(command, 0); };
    if (!m_hooks.holdMouse)
        m_hooks.holdMouse = ProgramHoldMouse;
}

CBattleScreens::~CBattleScreens() {
    // The screen manager was handed a plain pointer to m_query. It is taken back here, in the
    // destructor's body, because the members are destroyed right after it.
    if (m_query != nullptr)
        m_screens.SetBattleMapQuery(nullptr);
}

CBaseView* CBattleScreens::CreateHexWarView() { return new CHexWarView(*this); }

std::array<int32_t, 4> CBattleScreens::MapArea() {
    constexpr int32_t kHalf = CBattleMapLayer::kCell / 2;
    const SMenuPoint first = HexCentre(0, 0);
    const SMenuPoint right = HexCentre(CBattleMapLayer::kColumns - 1, 0);
    // Odd columns stand half a hex lower: the lowest hex is in the second column.
    const SMenuPoint bottom = HexCentre(1, CBattleMapLayer::kRows - 1);
    // The result is x, y, width and height, not two corners. The half cells widen the area from
    // the centres of the outer hexes to their edges.
    return {first.x - kHalf, first.y - kHalf, right.x + kHalf - (first.x - kHalf), bottom.y + kHalf - (first.y - kHalf)};
}

SMenuPoint CBattleScreens::HexCentre(int32_t column, int32_t row) {
    // Hex (0, 0) has its centre at 46, 46. Hex (1, 0) lies one cell to the right and at y 70,
    // because odd columns get 24 more.
    const int32_t x = column * CBattleMapLayer::kCell + 46;
    const int32_t y = row * CBattleMapLayer::kCell + 46 + ((column & 1) != 0 ? 24 : 0);
    return {x, y};
}

void CBattleScreens::OnBattleBegin(CHexBattle& battle) {
    // The map, when it shows again after the battle, repaints the battle's country and its neighbours.
    commands::COrvikViewBase::SetPendingHighlightCountry(battle.game.IndexOf(battle.Setup().country));
    m_battle = &battle;
    // The query has to exist before its pointer is given to the screen manager, and it stays owned
    // here until the next battle or the destructor.
    m_query = std::make_unique<CHexBattleMapQuery>(battle);
    m_screens.SetBattleMapQuery(m_query.get());
    m_shown = 0;
    // With the view already up no switch is needed, so its set-up is run directly to prepare the
    // layer for the new battle. Otherwise the hook is asked to bring up the view.
    if (m_viewActive)
        OnViewActivated(true);
    else
        m_hooks.switchToBattleView();
}

void CBattleScreens::OnViewActivated(bool active) {
    m_viewActive = active;
    m_screens.BeginUpdate();
    if (active) {
        // The view can be activated while no battle is known, so the presenter is reached only
        // through a battle that exists.
        m_battle != nullptr ? m_battle->game.Presenter().StopSe(-1, 0) : void();
        for (int32_t slot : {LAYOUT_BTLBG, LAYOUT_BTLINFO, LAYOUT_BTLMAP})
            m_screens.ShowLayout(slot, true, false);
        // The old map state is cleared before the layer is set up, and both come before
        // RefreshBoard, which places the markers on that layer.
        m_screens.ResetBattleMapState();
        m_screens.SetUpBattleMapLayer();
        m_placed.clear();
        m_shown = 0;
    } else {
        // A placement cut short (the game left for the title) gives the pointer back with the view.
        m_mouseHeld.reset();
        m_cursorFollowsMouse = false;
        for (int32_t slot : {LAYOUT_BTLINFO2, LAYOUT_MAININFO_MSG_LINE_01, LAYOUT_BTLBG, LAYOUT_BTLINFO, LAYOUT_BTLMAP})
            m_screens.ShowLayout(slot, false, false);
        m_screens.ClearBattleMap();
        m_placed.clear();
    }
    m_screens.EndUpdate();
    // The first drawing is forced and waits until the update block above is closed, since
    // RefreshBoard opens its own. Without a battle it returns at once and the map stays empty.
    if (active)
        RefreshBoard(true);
}

void CBattleScreens::OnMapButton(int32_t x, int32_t y, bool left) {
    // Buttons count only while WaitForHex is waiting, so a click made at another time cannot
    // answer a later question.
    if (!m_waitingForHex)
        return;
    if (left) {
        // The click is just recorded as a screen point. WaitForHex turns it into a hex after the
        // frame that delivered it.
        m_clicked = true;
        m_clickX = x;
        m_clickY = y;
    } else {
        m_cancelled = true;
    }
}

void CBattleScreens::OnViewFrame(int32_t mouseX, int32_t mouseY) {
    if (!m_viewActive)
        return;
    m_screens.GetBattleMap().StepUnitMarkers();
    // The burning hexes and the rain move on every frame, also while the battle waits.
    CBattleEffects& effects = m_screens.GetBattleEffects();
    // Both effects are stepped before their results are combined. Calls placed directly in the ||
    // below would leave the rain standing on each frame in which the fire moved.
    const bool fireStepped = effects.StepBattleFireEffects();
    const bool rainStepped = effects.StepRain();
    if (fireStepped || rainStepped)
        m_screens.Redraw();
    RefreshBoard();
    int32_t column = 0;
    int32_t row = 0;
    // HexFromScreenPoint has to come before the comparison, because it fills column and row. The
    // comparison keeps a resting pointer from playing the cursor sound on every frame.
    if (m_cursorFollowsMouse && m_screens.HexFromScreenPoint(mouseX, mouseY, &column, &row) &&
        (column != m_cursorColumn || row != m_cursorRow)) {
        MoveCursor(column, row);
        m_screens.Redraw();
        if (m_battle != nullptr)
            m_battle->game.Presenter().PlaySe(kCursorSe);
    }
}

void CBattleScreens::MoveCursor(int32_t column, int32_t row) {
    // The position is kept here as well as in the layer: OnViewFrame compares the pointer's hex
    // with it, and OnMenuMapClick restores it after its own menu.
    m_cursorColumn = column;
    m_cursorRow = row;
    m_screens.GetBattleMap().MoveHexCursor(column, row);
}

uint64_t CBattleScreens::BoardSignature() const {
    // 0 stands for no battle, and it is also the value m_shown is given to ask for a redraw.
    if (m_battle == nullptr)
        return 0;
    CHexBattle& b = *m_battle;
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t side = 0; side < 4; ++side) {
        int steps = 0;
        // The step limit ends the walk even if the linked list runs in a circle. No side can hold
        // more units than there are generals.
        for (const SGeneralData* g = b.Side(side).units; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
            // The general's address stands for who the unit is, so two units that swap places
            // change the hash even with equal soldiers. A change in something not mixed in here
            // shows only with a forced refresh or with the next change that is.
            hash = Mix(hash, reinterpret_cast<uintptr_t>(g));
            hash = Mix(hash, g->hexPosition);
            hash = Mix(hash, g->soldiers);
        }
    }
    for (uint8_t v : b.map.occupancy)
        hash = Mix(hash, v);
    // The current unit's hex is where the map animates a marker: a new turn places the markers again.
    hash = Mix(hash, reinterpret_cast<uintptr_t>(b.currentUnit));
    hash = Mix(hash, b.day);
    // The two amounts share one number, the second shifted up by 16 bits. With 100 and 2 gold this
    // gives 100 + 2 * 65536 = 131172, so swapped amounts differ.
    hash = Mix(hash, b.Supplies().gold[0] | (static_cast<uint64_t>(b.Supplies().gold[1]) << 16));
    hash = Mix(hash, static_cast<uint32_t>(b.Supplies().rice[0]));
    hash = Mix(hash, static_cast<uint32_t>(b.Supplies().rice[1]));
    hash = Mix(hash, b.Supplies().weather | (b.Supplies().wind << 8));
    // A hash that happens to be 0 becomes 1, so that a real board always differs from a cleared
    // m_shown.
    return hash == 0 ? 1 : hash;
}

void CBattleScreens::RefreshBoard(bool force) {
    if (m_battle == nullptr || !m_viewActive)
        return;
    const uint64_t signature = BoardSignature();
    // This runs on every view frame, so an unchanged board ends here and costs no more than the
    // hash.
    if (!force && signature == m_shown)
        return;
    // The signature is stored only after the view test above. A call made while the view is off
    // therefore does not mark the board as shown.
    m_shown = signature;
    m_screens.BeginUpdate();
    PlaceUnits();
    FillPanels();
    m_screens.EndUpdate();
    m_screens.Redraw();
}

void CBattleScreens::PlaceUnits() {
    CHexBattle& b = *m_battle;
    CBattleMapLayer& layer = m_screens.GetBattleMap();
    for (int32_t c = 0; c < CBattleMapLayer::kColumns; ++c)
        for (int32_t r = 0; r < CBattleMapLayer::kRows; ++r)
            m_screens.SetBattleMapChip(c, r, b.map.terrain[HexIndex(static_cast<uint8_t>(c), static_cast<uint8_t>(r))],
                                       b.map.IsBurning(static_cast<uint8_t>(c), static_cast<uint8_t>(r)));
    // Markers from the last drawing are hidden first, or a unit that moved or fell would still be
    // seen on its old hex. Records without a unit or a hex have nothing to hide.
    for (int32_t i = 0; i < layer.GetUnitMarkerCount(); ++i) {
        const CBattleMapLayer::SUnitMarker& record = layer.GetUnitMarkerRecord(i);
        if (record.unit != nullptr && record.column != CBattleMapLayer::kNoHex)
            layer.HideUnitMarkersAt(record.column, record.row);
    }
    // The list is built anew with the units that really stand on the map, in the order of the
    // sides.
    m_placed.clear();
    for (uint8_t side = 0; side < 4; ++side) {
        int steps = 0;
        for (const SGeneralData* g = b.Side(side).units; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
            // A unit off the map stays in its side's list, but its position is no hex and must not
            // be split into column and row.
            if (g->hexPosition == HEX_OFF_MAP)
                continue;
            const uint8_t c = HexColumn(g->hexPosition);
            const uint8_t r = HexRow(g->hexPosition);
            // The marker shows whole hundreds of soldiers: 2550 become 25, and fewer than 100
            // become 0.
            layer.PlaceUnitMarker(g, c, r, MarkerKind(b.map.MarkerAt(c, r)), g->soldiers / 100, true);
            // The layer places and tints the marker; showing it is the view's step.
            if (CBattleMapLayer::SUnitMarker* record = layer.GetUnitMarker(g)) {
                m_screens.ShowPane(LAYOUT_BTLMAP, record->marker, true, false);
                m_screens.ShowPane(LAYOUT_BTLMAP, record->base, true, false);
            }
            // An entry mark is for a free hex: the unit standing there takes its place.
            layer.RemoveHexNumberMarker(c, r);
            m_placed.push_back(g);
        }
    }
    layer.SetCurrentUnit(b.currentUnit);
}

void CBattleScreens::FillPanels() {
    CHexBattle& b = *m_battle;
    CRunningGame& game = b.game;
    const int32_t slot = LAYOUT_BTLINFO;
    char value[64];
    SCountryData* country = b.Setup().country;
    // The country may be missing; its number and name then keep what the panes showed before.
    if (country != nullptr) {
        // Indexes count from 0 and the player's numbers from 1, so index 4 is shown as 5. The
        // month below is handled in the same way, while the day is shown as it is stored.
        std::snprintf(value, sizeof(value), "%u", static_cast<unsigned>(game.IndexOf(country)) + 1u);
        m_screens.SetPaneText(slot, "ST_KUNIID", value);
        m_screens.SetPaneText(slot, "ST_KUNI", PlainName(country->name).c_str());
    }
    std::snprintf(value, sizeof(value), "%u", static_cast<unsigned>(game.calendar.month) + 1u);
    m_screens.SetPaneText(slot, "ST_GETU1", value);
    m_screens.SetPaneText(slot, "ST_GETU2", GetMessageText(kMsgMonth));
    std::snprintf(value, sizeof(value), "%u", static_cast<unsigned>(b.day));
    m_screens.SetPaneText(slot, "ST_NITI1", value);
    m_screens.SetPaneText(slot, "ST_NITI2", GetMessageText(kMsgDay));
    m_screens.SetPaneText(slot, "ST_WEATHER", GetMessageText(kMsgWeather));
    m_screens.SetPaneTextureById(slot, "IMG_WEATHER", CScreenManager::WeatherIconTexture(b.Supplies().weather));
    m_screens.SetPaneTextureById(slot, "IMG_WIND", CScreenManager::WindIconTexture(b.Supplies().wind));
    // The rain layer follows the weather: it starts when rain sets in and stops when it ends.
    const bool raining = b.Supplies().weather == WEATHER_RAIN;
    // The wanted weather is compared with what the layer is doing, so rain is started or stopped
    // only when it changes. Without this test every refresh would start it again.
    if (raining != m_screens.GetBattleEffects().IsRainActive()) {
        if (raining)
            m_screens.StartRain();
        else
            m_screens.GetBattleEffects().StopBattleWeatherEffects();
        m_screens.ShowLayout(LAYOUT_BTLMAP_RAIN, raining, false);
    }
    struct SPanelSide {
        uint8_t side;
        uint8_t coalition;
        const char* suffix;
    };
    // The same code fills both halves of the panel. The defender uses the panes ending in L and
    // entry 0 of the gold and rice, the attacker those ending in R and entry 1.
    for (const SPanelSide& p : {SPanelSide{BATTLE_SIDE_DEFENDER, 0, "L"}, SPanelSide{BATTLE_SIDE_ATTACKER, 1, "R"}}) {
        // The joined name is a temporary string. Its c_str() stays valid to the end of the
        // statement, so it may be passed to a call but not kept.
        auto pane = [&](const char* stem) { return std::string(stem) + p.suffix; };
        CText text;
        FormatText(text, GetMessageText(kMsgArmy), SideRulerName(b, p.side).c_str());
        m_screens.SetPaneText(slot, pane("ST_GUN").c_str(), text.GetBuffer());
        // The first unit in the side's list is shown as its commander. With no units left the name
        // is blanked, but the face pane is not touched.
        const SGeneralData* commander = b.Side(p.side).units;
        m_screens.SetPaneText(slot, pane("ST_TAISHOU").c_str(),
                              commander != nullptr ? PlainName(commander->name).c_str() : "");
        if (commander != nullptr) {
            const uint16_t general = game.IndexOf(commander);
            const int32_t face = GeneralFaceId(game, general);
            // A general without a face gives a negative id, which is passed on as 0xFFFF because
            // the parameter is unsigned.
            ShowPanelFace(m_screens, slot, pane("IMG_FACE").c_str(), general,
                          face < 0 ? uint16_t{0xFFFF} : static_cast<uint16_t>(face));
        }
        const int units = CountCoalitionUnits(b, p.side, nullptr);
        // The defender's line also counts the list that starts at the country's governor, with the
        // governor included. 5 units in the field and 12 in that list give "  5/ 12". The
        // attacker's line has the first number alone.
        if (p.coalition == 0) {
            int waiting = 0;
            int steps = 0;
            for (const SGeneralData* g = country != nullptr ? country->governor : nullptr;
                 g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps)
                ++waiting;
            std::snprintf(value, sizeof(value), "%3d/%3d", units, waiting);
        } else {
            std::snprintf(value, sizeof(value), "%d", units);
        }
        m_screens.SetPaneText(slot, pane("ST_BUSHOU").c_str(), value);
        std::snprintf(value, sizeof(value), "%u", static_cast<unsigned>(CountCoalitionSoldiers(b, p.side, nullptr)));
        m_screens.SetPaneText(slot, pane("ST_HEISHI").c_str(), value);
        std::snprintf(value, sizeof(value), "%u", static_cast<unsigned>(b.Supplies().gold[p.coalition]));
        m_screens.SetPaneText(slot, pane("ST_KIN").c_str(), value);
        std::snprintf(value, sizeof(value), "%d", static_cast<int>(b.Supplies().rice[p.coalition]));
        m_screens.SetPaneText(slot, pane("ST_KOME").c_str(), value);
    }
}

void CBattleScreens::OnUnitFrame(CHexBattle& battle, SGeneralData* unit) {
    // A second call while a command runs returns here, so no new menu opens over the command's own
    // dialogs.
    if (m_inCommand || unit == nullptr)
        return;
    m_battle = &battle;
    RefreshBoard();
    const int32_t command = RunMenus(unit);
    // Zero and negative results name no command; the unit is then left as it was.
    if (command > 0)
        RunCommand(unit, command);
    // This second refresh shows what the command changed at once, without waiting for the next
    // view frame.
    RefreshBoard();
}

void CBattleScreens::OnComputerUnitTurn(CHexBattle& battle, SGeneralData* unit) {
    m_battle = &battle;
    // The battle is stored even when nothing is drawn, but a unit without a hex has no place for
    // the cursor.
    if (!m_viewActive || unit == nullptr || unit->hexPosition == HEX_OFF_MAP)
        return;
    RefreshBoard();
    const uint8_t column = HexColumn(unit->hexPosition);
    const uint8_t row = HexRow(unit->hexPosition);
    CBattleMapLayer& layer = m_screens.GetBattleMap();
    MoveCursor(column, row);
    layer.ShowHexCursor(true);
    m_screens.Redraw();
    // On a forest hex the cursor is set but does not blink, so the computer's turn goes on without
    // a pause.
    if (battle.map.IsTerrain(column, row, HEX_FOREST))
        return;
    for (int blink = 0; blink < kCursorBlinks; ++blink) {
        // The off half comes first, so the cursor is visible again when the loop ends. Four blinks
        // of two 30 ms halves take about 240 ms.
        for (bool shown : {false, true}) {
            layer.ShowHexCursor(shown);
            m_screens.Redraw();
            battle.game.Pump().WaitMilliseconds(kCursorBlinkHalfMs);
        }
    }
}

int32_t CBattleScreens::RunMenus(SGeneralData* unit) {
    // A unit off the map has no hex of its own, so the menu is then placed as if it stood on hex
    // (0, 0).
    const uint8_t column = unit->hexPosition != HEX_OFF_MAP ? HexColumn(unit->hexPosition) : 0;
    const uint8_t row = unit->hexPosition != HEX_OFF_MAP ? HexRow(unit->hexPosition) : 0;
    CBattleMapLayer& layer = m_screens.GetBattleMap();
    MoveCursor(column, row);
    layer.ShowHexCursor(true);
    std::optional<SMenuPoint> reopenAt;
    for (;;) {
        // Each round builds a new menu, because the last one has shut its buttons after the
        // choice. Only reopenAt is carried over.
        CDlgHexMenu menu(LAYOUT_BTLMENUMAIN, column, row, m_hooks.ask);
        if (reopenAt)
            menu.OpenAt(*reopenAt);
        // The handler keeps a reference to this menu. That holds because it is called while the
        // menu runs, and both end with the same round of the loop.
        menu.SetOutsideClick([this, unit, &menu](int32_t x, int32_t y) { OnMenuMapClick(menu, unit, x, y); });
        // The menu stays on screen, its buttons shut, while a group's sub-menu runs beside it.
        const int32_t chosen = menu.RunUntilStopped();
        const int32_t slot = SubMenuSlot(chosen);
        // An id without a sub-menu is final and goes back to OnUnitFrame unchanged.
        if (slot < 0) {
            if (menu.IsCounted())
                menu.CloseWithFade();
            return chosen;
        }
        // The layout's own width is used to place the sub-menu; a slot that reports none gets the
        // fixed width instead.
        const int32_t width = m_screens.GetSlot(slot).width;
        CDlgBtlMenuSub sub(slot, PlaceBattleSubMenu(slot, menu.Position(), width > 0 ? width : kBattleSubMenuWidth));
        const int32_t command = sub.DoModal();
        if (command != orvik_plume::IDCANCEL) {
            menu.CloseWithFade();
            return command;
        }
        // Cancelled: the menu opens again where it stood.
        reopenAt = menu.Position();
        menu.CloseImmediately();
    }
}

void CBattleScreens::OnMenuMapClick(CDlgHexMenu& menu, SGeneralData* unit, int32_t x, int32_t y) {
    CHexBattle& b = *m_battle;
    int32_t column = 0;
    int32_t row = 0;
    // The screen point is converted last, so column and row are filled whenever the test lets the
    // call go on. A click off the board leaves everything as it was.
    if (unit == nullptr || unit->hexPosition == HEX_OFF_MAP || !m_screens.HexFromScreenPoint(x, y, &column, &row))
        return;
    const uint8_t c = static_cast<uint8_t>(column);
    const uint8_t r = static_cast<uint8_t>(row);
    SGeneralData* other = b.FindUnitAtHex(c, r);
    // An enemy the forest hides from the current unit is not there for the player: the main menu stays.
    if (other == nullptr || b.IsHostileUnitOnKind1Hex(HexColumn(unit->hexPosition), HexRow(unit->hexPosition), c, r))
        return;
    // The point holds a column and a row here, not pixels. It has to be taken before MoveCursor
    // overwrites both.
    const SMenuPoint back{m_cursorColumn, m_cursorRow};
    MoveCursor(column, row);
    m_screens.Redraw();
    // One menu at a time: the information menu beside a neighbouring unit would lie under the main menu.
    menu.ShowWindow(false);
    // No question is passed along, because this single-button menu never asks whether the turn
    // ends.
    CDlgHexMenu info(LAYOUT_BTLMENUINFO, column, row);
    if (info.DoModal() == BATTLE_MENU_INFO_DIRECT) {
        // The main menu is still running underneath, so the flag is set around the command just as
        // RunCommand does it.
        m_inCommand = true;
        RunBattleCommand(b, unit, CMD_BATTLE_INFO_DIRECT, other);
        m_inCommand = false;
    }
    menu.ShowWindow(true);
    // The cursor returns to the acting unit, so that the reopened main menu again stands beside
    // the hex it belongs to.
    MoveCursor(back.x, back.y);
    RefreshBoard();
    m_screens.Redraw();
}

void CBattleScreens::ShowUnitDetails(CHexBattle& battle, SGeneralData* unit) {
    m_battle = &battle;
    if (unit == nullptr)
        return;
    // The map's own panel is taken away while the card is open; the forced refresh at the end
    // fills it again.
    m_screens.ShowLayout(LAYOUT_BTLINFO, false, false);
    CDlgBtlBushouInfo card(battle, m_screens, unit);
    card.DoModal();
    // The card leaves the header panel up for the list it may return to; the map goes back to its own panel.
    ShowBattleHeaderPanel(m_screens, false);
    // Looking at a card changes nothing in the battle, so the signature would be the same and an
    // unforced refresh would skip the drawing.
    RefreshBoard(true);
}

void CBattleScreens::RunCommand(SGeneralData* unit, int32_t command) {
    CHexBattle& b = *m_battle;
    // The flag has to be set before any command starts, since the dialogs opened below run their
    // own loops.
    m_inCommand = true;
    switch (command) {
    case BATTLE_MENU_RESTART: AskReturnToTitle(); break;
    case BATTLE_MENU_EXIT: AskQuitGame(); break;
    case CMD_BATTLE_INFO: {
        CBattleGeneralInfoDialog list(b, m_screens, unit);
        list.DoModal();
        // The list covered the map but did not change the battle. Clearing m_shown makes the
        // refresh at the end of OnUnitFrame draw it again.
        m_shown = 0;
        ShowBattleHeaderPanel(m_screens, false);
        ShowUnitStatusLine(b, unit);
        break;
    }
    // The id is cut to 16 bits for the battle rules. A group id such as 0x1000014 would not
    // survive that, but when chosen in the main menu it opens its sub-menu in RunMenus instead of
    // coming here.
    default: RunBattleCommand(b, unit, static_cast<uint16_t>(command)); break;
    }
    m_inCommand = false;
}

void CBattleScreens::AskReturnToTitle() {
    // Without a battle the player is not even asked, because the test for null comes first.
    if (m_battle == nullptr || !m_hooks.ask(GetMessageText(kMsgRestart), kPlacementSafe))
        return;
    // The flow unwinds past the command that asked.
    m_inCommand = false;
    CRunningGame& game = m_battle->game;
    game.Presenter().StopBgm(1000);
    game.Presenter().StopSe(-1, 100);
    game.Flow().ReturnToTitle();
}

void CBattleScreens::AskQuitGame() {
    if (m_battle == nullptr || !m_hooks.ask(GetMessageText(kMsgExit), kPlacementSafe))
        return;
    // The wish to quit is handed to the hook and this call returns as usual, so RunCommand clears
    // m_inCommand itself.
    m_hooks.postCommand(ID_CMD_QUIT_GAME);
}

bool CBattleScreens::WaitForHex(int32_t* column, int32_t* row) {
    // Old answers are cleared before the wait begins, so a click left from an earlier wait is not
    // taken for a new one.
    m_clicked = m_cancelled = false;
    m_waitingForHex = true;
    for (;;) {
        // m_battle is used without a test, so callers store the battle before they wait. Button
        // messages arrive during this call and set the flags read below.
        m_battle->game.Pump().PumpFrame();
        // Cancelling is tested first, so it wins if both buttons came in the same frame.
        if (m_cancelled) {
            m_waitingForHex = false;
            return false;
        }
        if (m_clicked) {
            // The click is used up before it is converted. A point outside the board then just
            // lets the wait go on, and column and row count only when the result is true.
            m_clicked = false;
            if (m_screens.HexFromScreenPoint(m_clickX, m_clickY, column, row)) {
                m_waitingForHex = false;
                return true;
            }
        }
    }
}

uint8_t CBattleScreens::PickDirection(CHexBattle& battle, SGeneralData*, uint8_t column, uint8_t row, uint8_t mode) {
    m_battle = &battle;
    CBattleMapLayer& layer = m_screens.GetBattleMap();
    // Lighting and clearing go through the same function, so the hexes put out at the end are
    // those that were lit for this mode.
    auto light = [&](bool on) {
        switch (mode) {
        case DIRECTION_PICK_ENTERABLE: layer.HighlightMoveTargetHexes(on, column, row); break;
        case DIRECTION_PICK_ENEMY: layer.HighlightAttackTargetHexes(on, column, row); break;
        default: layer.HighlightFireTargetHexes(on, column, row); break;
        }
    };
    RefreshBoard();
    light(true);
    MoveCursor(column, row);
    layer.ShowHexCursor(true);
    m_screens.Redraw();
    // A target is chosen with the cursor under the pointer.
    m_cursorFollowsMouse = mode == DIRECTION_PICK_NOT_BURNING;
    // Cancel is the answer until a direction is found, so the ways out below need not set it.
    uint8_t answer = DIRECTION_PICK_CANCEL;
    for (;;) {
        int32_t c = 0;
        int32_t r = 0;
        if (!WaitForHex(&c, &r)) {
            battle.game.Presenter().PlaySe(kCancelSe);
            break;
        }
        if (c == column && r == row)
            continue;  // the unit's own hex is no answer
        // The clicked hex is compared with the neighbour in each direction. If none matches, the
        // answer stays cancel and the choice ends, just as with the right button but without its
        // sound.
        for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
            // Column and row are copied anew for each direction, because GetHexNeighbour changes
            // them in place. Without this each step would start from the last neighbour instead of
            // the unit's hex.
            uint8_t nc = column;
            uint8_t nr = row;
            if (GetHexNeighbour(nc, nr, d) && nc == c && nr == r)
                answer = d;
        }
        break;
    }
    // Both ways out of the loop arrive here, so the cursor stops following the pointer and the lit
    // hexes go out after a cancel too.
    m_cursorFollowsMouse = false;
    light(false);
    layer.ShowHexCursor(false);
    m_screens.Redraw();
    return answer;
}

bool CBattleScreens::AskYesNo(CHexBattle&, int message, const char* text) {
    // The message number only decides where the question appears: 456 uses placement 52 and the
    // others use 26. The words come ready made in text.
    return m_hooks.ask(text, message == kMsgBetrayAlly ? kPlacementBetrayAlly : kPlacementSafe);
}

bool CBattleScreens::ChooseBribe(CHexBattle& battle, const std::vector<SGeneralData*>& candidates,
                                 SGeneralData*& chosen, uint32_t& offer) {
    m_battle = &battle;
    if (candidates.empty())
        return false;
    const SGeneralData* commander = battle.currentUnit;
    // The result is kept to 0 or 1, because it picks one of the two gold entries. Without a
    // current unit the first entry is used.
    const uint8_t coalition = commander != nullptr ? GetUnitCoalition(battle, commander) & 1 : 0;
    // The offer is capped at what the coalition holds, so that it is always paid in full.
    const int32_t maximum = BribeKeypadMaximum(battle.Supplies().gold[coalition]);
    // Only the first candidate's side is looked at, so the candidates are expected to belong
    // together.
    const uint8_t flag = GetUnitSide(battle, candidates.front()) == BATTLE_SIDE_ATTACKER ? 0 : 1;
    CBattleBetrayGeneralDialog list(battle, m_screens, flag, maximum, m_hooks.runKeypad);
    // Closing with OK but without a general counts as a refusal. On that path chosen and offer
    // keep the caller's values.
    if (list.DoModal() != orvik_plume::IDOK || list.GetChosen() == nullptr)
        return false;
    chosen = list.GetChosen();
    // The amount is limited once more after the dialog: with 40 gold, a 60 from the list would
    // become 40. The upper limit comes from an unsigned number, so it cannot be less than 0, as
    // std::clamp needs.
    offer = static_cast<uint32_t>(std::clamp(list.GetGold(), 0, maximum));
    return true;
}

void CBattleScreens::ShowDuel(CHexBattle& battle, const SDuelRecord& record) {
    m_battle = &battle;
    CRunningGame& game = battle.game;
    SDuelShow show;
    // Index 0 is the defender on the left and index 1 the attacker on the right, here and in the
    // record's arrays.
    const uint8_t sides[2] = {BATTLE_SIDE_DEFENDER, BATTLE_SIDE_ATTACKER};
    for (int i = 0; i < 2; ++i) {
        const SGeneralData* g = record.duellists[i];
        CText army;
        FormatText(army, GetMessageText(kMsgArmy), SideRulerName(battle, sides[i]).c_str());
        std::string line = std::string(GetMessageText(i == 0 ? MSG_DEFENDER_WORD : MSG_ATTACKER_WORD)) + army.GetBuffer();
        (i == 0 ? show.armyLeft : show.armyRight) = line;
        // A missing duellist still gets the army line above; name, face and starting bar keep
        // their defaults.
        if (g == nullptr)
            continue;
        (i == 0 ? show.nameLeft : show.nameRight) = PlainName(g->name);
        const uint16_t general = game.IndexOf(g);
        const int32_t face = GeneralFaceId(game, general);
        (i == 0 ? show.generalLeft : show.generalRight) = general;
        (i == 0 ? show.faceLeft : show.faceRight) = face < 0 ? uint16_t{0xFFFF} : static_cast<uint16_t>(face);
        show.startBars[i] = record.startBars[i];
    }
    show.rounds = record.rounds;
    show.result = record.result;
    show.fastMode = game.settings.fastMode;
    show.fixWaitMs = game.settings.fixWaitValue;
    // This is true when both are led by people or both by the computer, and false for one of each.
    // It needs both duellists and otherwise keeps its default.
    if (record.duellists[0] != nullptr && record.duellists[1] != nullptr)
        show.sidesAlike = IsHumanInfluence(game, game.InfluenceOf(record.duellists[0])) ==
                          IsHumanInfluence(game, game.InfluenceOf(record.duellists[1]));
    if (record.result == DUEL_LEFT_FELL || record.result == DUEL_RIGHT_FELL) {
        // The record tells who fell, so the winner is the other index: if the left one fell,
        // winner is 1 and 1 - winner gives 0 for the loser's line.
        const int winner = record.result == DUEL_LEFT_FELL ? 1 : 0;
        // The lines are built from the names stored in show, so this has to happen after the loop
        // above and before show is moved into the dialog.
        auto line = [&](int side, int word) {
            CText tail;
            FormatText(tail, GetMessageText(kMsgDuelTail), GetMessageText(word));
            return std::string(GetMessageText(side == 0 ? MSG_DEFENDER_WORD : MSG_ATTACKER_WORD)) +
                   (side == 0 ? show.nameLeft : show.nameRight) + tail.GetBuffer();
        };
        show.winnerLine = line(winner, kMsgDuelWon);
        show.loserLine = line(1 - winner, kMsgDuelLost);
    } else {
        show.drawLine = GetMessageText(kMsgDuelDraw);
    }
    // A challenge may still be on screen; its windows are closed before the duel's dialog opens.
    HideDuelTalk(battle);
    CDlgBtlOneVsOne dialog(m_screens, std::move(show));
    dialog.DoModal();
}

void CBattleScreens::ShowDuelTalk(CHexBattle& battle, const SGeneralData* duellist, uint8_t side, uint8_t mode,
                                  const char* line1, const char* line2) {
    m_battle = &battle;
    // The windows are opened with the first line of a conversation. Later lines only replace the
    // content until HideDuelTalk closes them.
    if (!m_talkOpen)
        m_screens.OpenDuelTalk();
    m_talkOpen = true;
    SDuelTalk talk;
    talk.secondPair = mode == DUEL_TALK_CHALLENGE ? 0 : 1;
    talk.secondWindow = side == BATTLE_SIDE_DEFENDER ? 0 : 1;
    talk.general = duellist;
    // 999 is passed as the number when there is no duellist, since IndexOf needs a general.
    talk.generalNumber = duellist != nullptr ? battle.game.IndexOf(duellist) : 999;
    talk.lines[0] = line1;
    talk.lines[1] = line2;
    m_screens.ShowDuelTalk(talk);
}

void CBattleScreens::HideDuelTalk(CHexBattle&) {
    // Hiding is harmless when no talk is open, so ShowDuel can call this without asking first.
    if (m_talkOpen)
        m_screens.HideDuelTalk();
    m_talkOpen = false;
}

SGeneralData* CBattleScreens::ChooseDuellist(CHexBattle& battle, uint8_t side) {
    m_battle = &battle;
    CBattle1VS1GeneralDialog list(battle, m_screens, side, m_hooks.ask);
    // Null tells the battle that nobody was chosen, whether the list was cancelled or closed
    // without a general.
    return list.DoModal() == orvik_plume::IDOK ? list.GetChosen() : nullptr;
}

bool CBattleScreens::ChooseDefenders(CHexBattle& battle, SCountryData* country, std::vector<SGeneralData*>& chosen) {
    if (country == nullptr)
        return false;
    // Before the battle the defending side is still empty: the generals who take the field with the
    // governor. Inside it, the reinforcements from the castle.
    if (battle.Side(BATTLE_SIDE_DEFENDER).units == nullptr) {
        CMainGoFrontGeneralDialog list(battle.game, country, country->governor);
        // The result of this dialog is not looked at: before the battle the choice counts even
        // when it is empty. In the battle, further down, a cancel returns false and leaves chosen
        // as it was.
        list.DoModal();
        chosen = list.GetChosen();
        return true;
    }
    m_battle = &battle;
    CBattleGoFrontGeneralDialog list(battle, m_screens, country, true);
    if (list.DoModal() != orvik_plume::IDOK)
        return false;
    chosen = list.GetChosen();
    return true;
}

SCountryData* CBattleScreens::ChooseEscapeCountry(CHexBattle& battle, SGeneralData* unit, SCountryData* const list[6],
                                                  int count) {
    m_battle = &battle;
    if (count <= 0)
        return nullptr;
    std::vector<CDlgHexRetreat::SEscape> escapes;
    // The array has six places, so a larger count is cut for the menu. Empty places get no button.
    for (int i = 0; i < std::min(count, 6); ++i)
        if (list[i] != nullptr)
            escapes.push_back({battle.game.IndexOf(list[i]), PlainName(list[i]->name)});
    const uint8_t column = unit->hexPosition != HEX_OFF_MAP ? HexColumn(unit->hexPosition) : 0;
    const uint8_t row = unit->hexPosition != HEX_OFF_MAP ? HexRow(unit->hexPosition) : 0;
    CText text;
    FormatText(text, "%s%s%s%s", GetMessageText(GetUnitCoalition(battle, unit) == 1 ? MSG_ATTACKER_WORD : MSG_DEFENDER_WORD),
               PlainName(unit->name).c_str(), GetMessageText(kMsgUnitWord), GetMessageText(kMsgRetreatTail));
    ShowMainMessage(battle.game, text.GetBuffer());
    MoveCursor(column, row);
    // Cancelling is allowed only while a command runs, that is when the player chose the retreat.
    // A retreat that comes from outside a command has to be answered with a state.
    CDlgHexRetreat menu(m_screens, std::move(escapes), m_inCommand, column, row);
    if (menu.DoModal() != orvik_plume::IDOK)
        return nullptr;
    // The menu answers with a state's number and not its place in the list, which may have shifted
    // where empty entries were left out. The number is therefore looked up again.
    for (int i = 0; i < count; ++i)
        if (list[i] != nullptr && battle.game.IndexOf(list[i]) == menu.ChosenState())
            return list[i];
    return nullptr;
}

void CBattleScreens::FadeInMap(CHexBattle& battle, uint32_t ms) {
    m_battle = &battle;
    // The board is drawn before the fade begins, so that the map coming into view is already up to
    // date.
    RefreshBoard(true);
    m_screens.BeginTimedFade(true, ms, false);
    // Waiting for the same time as the fade keeps the battle from going on before the map is fully
    // visible.
    battle.game.Pump().WaitMilliseconds(ms);
}

void CBattleScreens::MarkEntryHexes(CHexBattle& battle, uint8_t country, bool shown) {
    m_battle = &battle;
    CBattleMapLayer& layer = m_screens.GetBattleMap();
    for (uint8_t c = 0; c < BATTLE_MAP_COLUMNS; ++c) {
        for (uint8_t r = 0; r < BATTLE_MAP_ROWS; ++r) {
            if (!battle.map.IsEntryHexOf(country, c, r))
                continue;
            // The old number is removed in both cases, so marking twice does not stack two numbers
            // on one hex, and calling with shown false just clears them.
            layer.RemoveHexNumberMarker(c, r);
            // A number is set only on a hex without a unit marker. Country index 4 is shown as 5,
            // as in the panel.
            if (shown && battle.map.MarkerAt(c, r) == 0)
                layer.AddHexNumberMarker(c, r, country + 1);
        }
    }
    m_screens.Redraw();
}

void CBattleScreens::DimOutsideEntries(CHexBattle& battle, uint8_t country) {
    m_battle = &battle;
    CBattleMapLayer& layer = m_screens.GetBattleMap();
    // HEX_OFF_MAP in place of a country ends the dimming: all hexes go back to the tint the
    // weather calls for, darker or not.
    if (country == HEX_OFF_MAP) {
        layer.TintChips(layer.IsRaining());
    } else {
        for (uint8_t c = 0; c < BATTLE_MAP_COLUMNS; ++c)
            for (uint8_t r = 0; r < BATTLE_MAP_ROWS; ++r)
                layer.TintChip(c, r, !battle.map.IsEntryHexOf(country, c, r));
    }
    m_screens.Redraw();
}

void CBattleScreens::BeginPlacement(CHexBattle& battle, uint8_t cursorHex) {
    m_battle = &battle;
    const std::array<int32_t, 4> area = MapArea();
    // The four numbers are x, y, width and height, in the order MapArea gives them. Storing the
    // token keeps the hold; replacing or resetting it gives the pointer back.
    m_mouseHeld = m_hooks.holdMouse(area[0], area[1], area[2], area[3]);
    RefreshBoard();
    CBattleMapLayer& layer = m_screens.GetBattleMap();
    // HEX_OFF_MAP means that no starting hex is known, and the cursor is then left as it is.
    if (cursorHex != HEX_OFF_MAP) {
        MoveCursor(HexColumn(cursorHex), HexRow(cursorHex));
        layer.ShowHexCursor(true);
    }
    m_screens.Redraw();
}

void CBattleScreens::EndPlacement(CHexBattle& battle) {
    // The pointer is released first, then the message line, the cursor and the country are
    // cleared, so that nothing of the placement remains for the battle that follows.
    m_mouseHeld.reset();
    ShowMainMessage(battle.game, nullptr);
    m_screens.GetBattleMap().ShowHexCursor(false);
    m_placingCountry = HEX_OFF_MAP;
    RefreshBoard();
}

uint8_t CBattleScreens::PickPlacementHex(CHexBattle& battle, SGeneralData* unit, uint8_t country) {
    m_battle = &battle;
    RefreshBoard();
    CText text;
    // Without a unit the message is built with an empty name, because the format still expects
    // one.
    FormatText(text, GetMessageText(kMsgPlaceUnit), unit != nullptr ? PlainName(unit->name).c_str() : "");
    ShowMainMessage(battle.game, text.GetBuffer());
    m_placingCountry = country;
    int32_t c = 0;
    int32_t r = 0;
    const bool picked = WaitForHex(&c, &r);
    // The country is set only for the length of the wait and is cleared before the result is
    // looked at, so a cancel leaves nothing behind.
    m_placingCountry = HEX_OFF_MAP;
    if (!picked)
        return HEX_OFF_MAP;
    // The cursor moves to the chosen hex, whichever hex of the board it is. Whether the unit may
    // stand there is not tested here, so the caller has to judge the returned position.
    MoveCursor(c, r);
    return HexPosition(static_cast<uint8_t>(c), static_cast<uint8_t>(r));
}

}  // namespace commands
