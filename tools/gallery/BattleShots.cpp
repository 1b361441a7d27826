/*
 * Shoots the hex battle's screens: the map, its menus, the duel talk and the questions, with the
 * marker of a battle fought off the map. All entries but the marker's build an SBattleStage, whose
 * SetUp fills the game's battle setup, places two units a side and starts the screens; its
 * destructor takes this back. Plain views run some frames and call Shoot, while menus go through
 * ShootModal. The question about leaving for the title opens inside a call that blocks, so its
 * entry shoots and answers it from the frame hook.
 */
#include "BattleShots.h"
#include "CGalleryWorld.h"
#include "GalleryBattleFields.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "battle/CHexBattle.h"
#include "commands/battle/BattleMenus.h"
#include "commands/battle/CBattleScreens.h"
#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "battle/IBattlePlayer.h"
#include "commands/services/CScreenRulesPresenter.h"
#include "editor/menus/CDlgEditVersatileMenu.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CFixedSizeString.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/DialogIds.h"
#include "support/UiDriver.h"
#include "twitter/CBattleLeaveQuestions.h"
#include "twitter/TweetOverlayRules.h"

#include <functional>
#include <memory>

namespace gallery {

namespace battle_shots {

// The demo world's state 6 attacked from state 2: two units a side, face to face west of the castle.
constexpr uint8_t kBattleState = 6;
constexpr uint8_t kAttackerState = 2;

// Owns what one entry needs for a running battle. An entry must check SetUp before it uses the
// battle or the screens, since screens is null until SetUp has come to its end.
struct SBattleStage {
    explicit SBattleStage(CGalleryStage& s) : world(s), battle(world.game) {}

    bool SetUp(CGalleryStage& s) {
        if (!world.Ready())
            return false;
        CRunningGame& game = world.game;
        SCountryData* home = game.Country(kBattleState);
        SCountryData* enemy = game.Country(kAttackerState);
        // Each governor heads the list of units of his side, so past this check neither list is
        // empty and the code below can follow last without testing it.
        if (home == nullptr || enemy == nullptr || home->governor == nullptr || enemy->governor == nullptr)
            return false;
        SBattleSetup& setup = game.battle;
        // Starts from an empty setup, so that only the values given here reach the screens.
        setup = SBattleSetup{};
        setup.country = home;
        setup.sides[BATTLE_SIDE_DEFENDER] = {game.InfluenceOf(home->governor), home, home->governor, nullptr, 0};
        setup.sides[BATTLE_SIDE_ATTACKER] = {game.InfluenceOf(enemy->governor), enemy, enemy->governor, nullptr, 0};
        setup.supplies.gold[0] = 420;
        setup.supplies.gold[1] = 180;
        setup.supplies.rice[0] = 5200;
        setup.supplies.rice[1] = 2600;
        setup.supplies.wind = 2;
        battle.day = 3;
        UseDefaultBattleFields(s, game);
        battle.map.Load(game.BattleField(kBattleState));
        // Looked up in the map just loaded, so it must follow the load; the placement entry starts
        // from this hex.
        battle.castleHex = battle.map.FindCastleHex();
        // By side, then unit, then the coordinates for PlaceUnit. The two sides stand on the same
        // rows, 5, 4 against 3, 4 and 5, 6 against 3, 6.
        const uint8_t places[2][2][2] = {{{5, 4}, {5, 6}}, {{3, 4}, {3, 6}}};
        for (int side = 0; side < 2; ++side) {
            int n = 0;
            for (SGeneralData* g = setup.sides[side * 2].units; g != nullptr && n < 2; g = g->next, ++n)
                battle.PlaceUnit(g, places[side][n][0], places[side][n][1]);
            // Only the units placed take part.
            SGeneralData* last = setup.sides[side * 2].units;
            // Goes n - 1 links on from the head to the last unit placed. With two placed it takes
            // one step; with one placed it takes none and last stays on the head.
            for (int k = 1; k < n && last->next != nullptr; ++k)
                last = last->next;
            // The rest of the list is remembered before the cut, as the destructor has no other
            // way back to those generals.
            savedNext[side] = last->next;
            lastUnit[side] = last;
            last->next = nullptr;
        }
        battle.currentUnit = setup.sides[BATTLE_SIDE_DEFENDER].units;
        commands::CBattleScreens::SHooks hooks;
        hooks.switchToBattleView = [] {};
        screens = std::make_unique<commands::CBattleScreens>(s.Screens(), std::move(hooks));
        // The view is activated before the battle begins on it, and the destructor deactivates it
        // again.
        screens->OnViewActivated(true);
        screens->OnBattleBegin(battle);
        return true;
    }
    ~SBattleStage() {
        if (screens != nullptr)
            screens->OnViewActivated(false);
        // Joins the lists again where SetUp cut them. A null lastUnit means that SetUp returned
        // before it reached that side.
        for (int side = 0; side < 2; ++side)
            if (lastUnit[side] != nullptr)
                lastUnit[side]->next = savedNext[side];
        // Comes last and drops the setup's pointers to the countries and generals.
        world.game.battle = SBattleSetup{};
    }

    // Must stay above battle, which is constructed from world.game.
    CGalleryWorld world;
    CHexBattle battle;
    std::unique_ptr<commands::CBattleScreens> screens;
    SGeneralData* savedNext[2] = {};
    SGeneralData* lastUnit[2] = {};
};

const std::vector<int32_t> kBeside = {LAYOUT_BTLMAP, LAYOUT_BTLINFO, LAYOUT_BTLBG};

// The duellists' talk as the rules compose it: the speaker's name in the first line of the pair.
constexpr uint32_t kTalkChallenge = 1961;
constexpr uint32_t kTalkAnswer = 1963;
constexpr uint32_t kTalkRefusal = 2424;

// The speaker on his side of the screen; `named` goes into the first line (his own name, or in a refusal the
// refusing side's commander's).
void Talk(SBattleStage& stage, const SGeneralData* speaker, uint8_t side, uint8_t mode, uint32_t line,
          const SGeneralData* named) {
    orvik_plume::CFixedSizeString<256> first;
    // The message is itself the format that takes the name. The second line of the pair, number
    // line + 1, is passed on as it stands: a challenge uses 1961 and 1962.
    FormatText(first, GetMessageText(line), named->name);
    stage.screens->ShowDuelTalk(stage.battle, speaker, side, mode, first.GetBuffer(), GetMessageText(line + 1));
}

// One side's commander challenges; the other's answers, or refuses and is scorned by the challenger.
void ShootDuelTalk(CGalleryStage& s, const char* name, uint8_t challengerSide, bool refused) {
    SBattleStage stage(s);
    if (!stage.SetUp(s))
        return;
    const uint8_t answererSide = challengerSide == BATTLE_SIDE_DEFENDER ? BATTLE_SIDE_ATTACKER : BATTLE_SIDE_DEFENDER;
    // The head of each side's list speaks for it.
    const SGeneralData* challenger = stage.battle.Side(challengerSide).units;
    const SGeneralData* answerer = stage.battle.Side(answererSide).units;
    if (challenger == nullptr || answerer == nullptr)
        return;
    // The challenge is put up in both cases. What follows depends on refused: either the
    // challenger speaks again with the answerer's name in his line, or the answerer speaks under
    // his own name from his own side.
    Talk(stage, challenger, challengerSide, DUEL_TALK_CHALLENGE, kTalkChallenge, challenger);
    if (refused)
        Talk(stage, challenger, challengerSide, DUEL_TALK_REFUSAL, kTalkRefusal, answerer);
    else
        Talk(stage, answerer, answererSide, DUEL_TALK_ANSWER, kTalkAnswer, answerer);
    // The talk is not a modal dialog with a loop of its own, so the frames that bring it onto the
    // screen are run here.
    for (int i = 0; i < 20; ++i)
        s.Ui().Frame();
    s.Shoot(name, LAYOUT_BTLONEVSONE_TALK, kBeside);
    // Taken down while the stage still exists, since the screens and the battle go with it on
    // return.
    stage.screens->HideDuelTalk(stage.battle);
}

}  // namespace battle_shots

std::vector<SGalleryEntry> BattleEntries() {
    using battle_shots::SBattleStage;
    return {
        {"battle_map",
         [](CGalleryStage& s) {
             SBattleStage stage(s);
             if (!stage.SetUp(s))
                 return;
             for (int i = 0; i < 10; ++i)
                 s.Ui().Frame();
             s.Shoot("battle_map", LAYOUT_BTLINFO, {LAYOUT_BTLMAP, LAYOUT_BTLBG});
         }},
        {"battle_terrain",
         [](CGalleryStage& s) {
             SBattleStage stage(s);
             if (!stage.SetUp(s))
                 return;
             // A band of every terrain kind across the map's top rows, beside the battlefield's own ground.
             for (int32_t column = 0; column < 13; ++column)
                 for (int32_t row = 0; row < 2; ++row)
                     s.Screens().SetBattleMapChip(column, row, (column / 2 + row) % 7, false);
             for (int i = 0; i < 10; ++i)
                 s.Ui().Frame();
             s.Shoot("battle_terrain", LAYOUT_BTLINFO, {LAYOUT_BTLMAP, LAYOUT_BTLBG});
         }},
        {"battle_placement",
         [](CGalleryStage& s) {
             SBattleStage stage(s);
             if (!stage.SetUp(s))
                 return;
             // The defender places his army: his free entry hexes marked, the rest of the map dimmed.
             CHexBattle& battle = stage.battle;
             // The number of the attacked country, which both the marking and the dimming take to
             // tell its entries from the others.
             const uint8_t home = battle.game.IndexOf(battle.Setup().country);
             stage.screens->MarkEntryHexes(battle, home, true);
             stage.screens->DimOutsideEntries(battle, home);
             stage.screens->BeginPlacement(battle, battle.castleHex);
             for (int i = 0; i < 10; ++i)
                 s.Ui().Frame();
             s.Shoot("battle_placement", LAYOUT_BTLINFO, {LAYOUT_BTLMAP, LAYOUT_BTLBG});
         }},
        {"battle_command_menu",
         [](CGalleryStage& s) {
             SBattleStage stage(s);
             if (!stage.SetUp(s))
                 return;
             // Opened for hex 5, 4, where SetUp places the defender's first unit, the current one.
             // The function given to the menu answers false whatever it is asked.
             commands::CDlgHexMenu menu(LAYOUT_BTLMENUMAIN, 5, 4, [](const char*, int32_t) { return false; });
             s.ShootModal(menu, "battle_command_menu", LAYOUT_BTLMENUMAIN, {}, 30, battle_shots::kBeside);
         }},
        {"battle_attack_menu",
         [](CGalleryStage& s) {
             SBattleStage stage(s);
             if (!stage.SetUp(s))
                 return;
             // The main menu is not opened here. Its place for hex 5, 4 is still worked out,
             // because the sub menu's own place is derived from it.
             const commands::SMenuPoint menu = commands::PlaceHexMenu(5, 4, 64, 190);
             commands::CDlgBtlMenuSub sub(LAYOUT_BTLMENUSUB_02, commands::PlaceBattleSubMenu(LAYOUT_BTLMENUSUB_02, menu));
             s.ShootModal(sub, "battle_attack_menu", LAYOUT_BTLMENUSUB_02, {}, 30, battle_shots::kBeside);
         }},
        {"battle_retreat_menu",
         [](CGalleryStage& s) {
             SBattleStage stage(s);
             if (!stage.SetUp(s))
                 return;
             // The ways out are written in by hand and not worked out from the battle, so the
             // menu's content does not hang on the demo world's borders.
             std::vector<commands::CDlgHexRetreat::SEscape> escapes = {{1, "Orlen"}, {5, "Vessar"}};
             commands::CDlgHexRetreat menu(s.Screens(), escapes, true, 5, 4);
             s.ShootModal(menu, "battle_retreat_menu", LAYOUT_SUBBATTLE_6, {}, 30, battle_shots::kBeside);
         }},
        {"battle_duel_talk",
         [](CGalleryStage& s) {
             battle_shots::ShootDuelTalk(s, "battle_duel_talk", BATTLE_SIDE_DEFENDER, false);
         }},
        {"battle_duel_refusal",
         [](CGalleryStage& s) {
             battle_shots::ShootDuelTalk(s, "battle_duel_refusal", BATTLE_SIDE_ATTACKER, true);
         }},
        {"battle_map_marker",
         [](CGalleryStage& s) {
             // A battle fought without the battle map: the crossed swords over the attacked state.
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             // There is no battle stage in this entry to bring up a view, so the layouts of the
             // main map are shown one by one before the marker is played over them.
             for (int32_t slot : {LAYOUT_MAINBG, LAYOUT_MAINMAP, LAYOUT_MAINMAP_FRAME})
                 s.Screens().ShowLayout(slot, true, false);
             CScreenRulesPresenter presenter(world.game, s.Screens(), s.Ui().sound);
             presenter.PlayMapBattleMarker(battle_shots::kBattleState, 0, true);
             for (int i = 0; i < 10; ++i)
                 s.Ui().Frame();
             s.Shoot("battle_map_marker", LAYOUT_MAINMAP, {LAYOUT_MAINMAP_FRAME, LAYOUT_MAINMAP_CLOUD});
             // Hidden while the presenter still exists, so the marker is not left on the map after
             // the entry.
             presenter.HideMapBattleMarker();
         }},
        {"battle_tweet_menu",
         [](CGalleryStage& s) {
             SBattleStage stage(s);
             if (!stage.SetUp(s))
                 return;
             // The kind of menu is taken from the hex battle's view, so the picture shows the menu
             // as that view would open it.
             CDlgEditVersatileMenu menu(TweetMenuKind(kTweetViewHexBattle), true, false);
             s.ShootModal(menu, "battle_tweet_menu", LAYOUT_EDIT_VERSATILE_MENU, {}, 60, battle_shots::kBeside);
         }},
        {"battle_tweet_title_question",
         [](CGalleryStage& s) {
             SBattleStage stage(s);
             if (!stage.SetUp(s))
                 return;
             // The tweet menu's entry asks the battle's own question: shot once it has settled, then declined.
             CBattleLeaveQuestions questions([&stage]() -> IBattleLeaveQuestions* { return stage.screens.get(); });
             // Kept so that it can be put back: the hook set below refers to local variables of
             // this function and must not be called after it returns.
             std::function<void(int)> outer = s.Ui().onFrame;
             int frames = 0;
             int questionFrames = 0;
             s.Ui().onFrame = [&](int) {
                 // A way out if the question never appears or never closes: past 600 frames the
                 // exception breaks off the blocking call below and is caught there.
                 if (++frames > 600)
                     orvik_plume::ThrowUserException();
                 if (!s.Screens().IsLayoutVisible(CCommonYesNoSafeDialog::kSlot))
                     return;
                 // Only frames with the question on screen are counted. If it first shows at frame
                 // 10, it is shot at frame 69 and declined at frame 70. The exact comparisons make
                 // both happen once.
                 if (++questionFrames == 60)
                     s.Shoot("battle_tweet_title_question", CCommonYesNoSafeDialog::kSlot, battle_shots::kBeside);
                 if (questionFrames == 61)
                     s.Ui().ClickPane(CCommonYesNoSafeDialog::kSlot, "BTN_NO");
             };
             try {
                 // Returns once the question is answered; the frames run in the meantime drive the
                 // hook above. The answer itself is not used.
                 questions.AskReturnToTitle();
             } catch (orvik_plume::CUserException*) {
             }
             // Reached after a normal return and after the caught exception alike.
             s.Ui().onFrame = outer;
         }},
    };
}

}  // namespace gallery
