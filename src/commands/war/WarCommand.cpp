/*
 * Carries the war command from the menu to the start of the attack. OnWar refuses early when no
 * general or no target is available, runs the wizard with the main panels hidden, and hands a
 * finished wizard to SendArmyToBattle. That function turns the choices into an attack order, asks
 * the player for a last yes, and only then sets the battle country and starts the attack. The
 * hooks replace the dialogs and the sound query where they are set.
 */
#include "commands/war/WarCommand.h"

#include "app/program/AppSoundService.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/basic/BasicCommands.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandText.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandReport.h"
#include "commands/kit/Refusals.h"
#include "commands/lists/WarTarget.h"
#include "commands/view/CommandIds.h"
#include "commands/war/CGoToBattleDialog.h"
#include "game/AttackStart.h"
#include "game/CRunningGame.h"
#include "game/CommandEffects.h"
#include "game/GameDataOps.h"
#include "game/StatusPanels.h"
#include "sound/IGameSoundService.h"

namespace commands {

namespace {

constexpr uint32_t kNoWarTargetLine = 651;
constexpr uint32_t kJointFrontLine = 654;
constexpr uint32_t kGoToBattleLine = 1796;
constexpr uint32_t kReinforceLine = 2578;
constexpr int kSeMarch = 70;
// The command-open sound lasts well under a second; a sound that never ends does not hold the march for
// longer than this many waits.
constexpr int kMaxOpenSoundWaits = 120;

// The hook takes precedence over the sound service. With neither, the answer is false, so the wait
// before the march ends at once.
bool IsWarSePlaying(const SWarCommandHooks& hooks, int id) {
    if (hooks.isSePlaying)
        return hooks.isSePlaying(id);
    sonel::IGameSoundService* sound = Sound();
    return sound != nullptr && sound->IsSePlaying(id);
}

}  // namespace

// Stops at the first state that qualifies. OnWar makes sure there is a current country before it
// asks.
bool AnyWarTarget(CRunningGame& game) {
    const SCountryData* home = game.turn.currentCountry;
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i)
        if (IsWarTarget(game, home, game.Country(i)))
            return true;
    return false;
}

// True means that the id was recognised, not that an army marched: a refusal or a cancelled wizard
// also returns true.
bool RunWarCommand(SCommandContext& context, int32_t id) {
    if (id != ID_CMD_WAR)
        return false;
    SWarCommandHooks hooks;
    hooks.wizard.screens = &context.screens;
    OnWar(context, hooks);
    return true;
}

void OnWar(SCommandContext& context, const SWarCommandHooks& hooks) {
    CRunningGame& game = context.game;
    CScreenManager& screens = context.screens;
    if (game.turn.currentCountry == nullptr)
        return;
    // Runs before the sound and before any panel is hidden, so a refusal leaves the screen as it
    // was.
    if (!RunChecks(game, {{[&] { return AnyGeneralAvailable(game); }, SRefusal::Coded(kRefuseNoAvailableGeneral)},
                          {[&] { return AnyWarTarget(game); }, SRefusal::Message(kNoWarTargetLine)}}))
        return;
    game.Presenter().PlaySe(kSeCommandOpen);
    HideMainCommandPanels(screens, true);
    // The caller's hooks are const, so a copy receives the screens of this context; scripted hooks
    // are kept in it.
    SWarCommandHooks withScreens = hooks;
    withScreens.wizard.screens = &screens;
    CWarfareWizard wizard(game, withScreens.wizard);
    const int32_t result = wizard.DoModal();
    // Restores the panels whatever the wizard returned, and hides the summary that the gold page
    // brought up, before the go-to-battle question can appear.
    ShowMainCommandPanels(screens, true);
    screens.ShowLayout(LAYOUT_MAININFO_BATTLE, false, false);
    // The order of the tests matters: the army is sent only after Finish and with a target, and
    // the game is marked as modified only if SendArmyToBattle reports success.
    if (result == orvik_plume::ID_WIZFINISH && wizard.Target() != nullptr &&
        SendArmyToBattle(game, screens, wizard, withScreens)) {
        MarkGameModified(game);
        // Reads the battle's own joining flag after the attack has started. A new attack leaves a
        // battle pending for the turn; a reinforcement only refreshes the panels, and only while
        // the home state still has an owner and its turn is not done.
        if (!game.battle.joining)
            game.turn.turnFlags |= TURN_FLAG_BATTLE_PENDING;
        else if (SCountryData* home = game.turn.currentCountry;
                 home != nullptr && !IsCountryUnowned(home) && !IsCountryTurnDone(home))
            RefreshCountryPanels(game, home);
    }
    if (const SCountryData* home = game.turn.currentCountry)
        screens.SelectRulerOnMap(game.IndexOf(home));
}

bool SendArmyToBattle(CRunningGame& game, CScreenManager& screens, const CWarfareWizard& wizard,
                      const SWarCommandHooks& hooks) {
    SCountryData* home = game.turn.currentCountry;
    SCountryData* target = wizard.Target();
    const std::vector<uint16_t>& positions = wizard.Positions();
    const std::vector<SGeneralData*> chosen = const_cast<CWarfareWizard&>(wizard).GeneralPage().ChosenGenerals();
    // Chosen generals and positions must match one to one, because the commander index counts
    // along both. The size test also turns away a count equal to the array's length, so at least
    // one entry of marching stays free.
    if (home == nullptr || target == nullptr || chosen.empty() || chosen.size() != positions.size() ||
        chosen.size() >= std::size(SAttackOrder{}.marching))
        return false;
    SAttackOrder order;
    order.marchingCount = static_cast<uint8_t>(chosen.size());
    order.servingCount = static_cast<uint16_t>(CountGeneralsInList(home->governor));
    // Old marks are wiped before the new ones are set, so that only this march's candidates stay
    // marked. Positions outside the list are skipped.
    std::fill(std::begin(game.lists.candidateMarks), std::end(game.lists.candidateMarks), uint8_t{0});
    for (uint16_t position : positions)
        if (position < CANDIDATE_LIST_SIZE)
            game.lists.candidateMarks[position] = 1;
    uint32_t soldiers = 0;
    for (size_t i = 0; i < chosen.size(); ++i) {
        order.marching[i] = chosen[i];
        soldiers += chosen[i]->soldiers;
    }
    // Summed in 32 bits and then capped to the 16-bit field: 70000 soldiers become 65535 instead
    // of wrapping round to 4464.
    order.soldiers = static_cast<uint16_t>(std::min<uint32_t>(soldiers, 0xFFFF));
    // At least one general marches here, so the upper bound is never below 0 and the index always
    // points at a filled entry.
    order.commander = static_cast<uint8_t>(std::clamp<int32_t>(wizard.CommanderIndex(), 0, order.marchingCount - 1));
    order.gold = static_cast<int16_t>(std::clamp<int32_t>(wizard.Gold(), 0, std::min<int32_t>(home->gold, 0x7FFF)));
    order.rice = std::clamp<int32_t>(wizard.Rice(), 0, std::max(home->rice, 0));

    const bool joining = wizard.Joining();
    const uint32_t line = joining ? kReinforceLine : kGoToBattleLine;
    CGoToBattleDialog question(screens, CGoToBattleDialog::kPicture, GetMessageText(line), hooks.askGoToBattle);
    if (question.DoModal() != orvik_plume::IDYES) {
        // Saying no drops the local order; the attack has not been started and the battle country
        // has not been set.
        RefreshCountryPanels(game, home);
        return false;
    }
    // The march sounds once the command-open sound has died away.
    for (int wait = 0; wait < kMaxOpenSoundWaits && IsWarSePlaying(hooks, kSeCommandOpen); ++wait)
        game.WaitFixTicks(2);
    game.Presenter().PlaySe(kSeMarch);
    // Comes before the joint front fields are read, so that the notice below rests on their
    // checked state.
    ValidateJointFront(game);
    const SInfluenceData* us = game.turn.currentInfluence;
    // Only a new attack on the agreed target brings the notice. The partner number is tested
    // against INFLUENCE_COUNT before it serves as an index.
    if (!joining && us != nullptr && us->jointFrontPartner < INFLUENCE_COUNT &&
        us->jointFrontTarget == game.IndexOf(target)) {
        const SInfluenceData* partner = game.Influence(us->jointFrontPartner);
        char text[256];
        FormatLine(text, sizeof(text), kJointFrontLine, PlainRulerName(partner).c_str());
        game.Presenter().ShowNotice(text);
    }
    // The battle at the target is loaded (or a new one set up) as the attack start expects it.
    game.battle.country = target;
    // Called for its effect on the battle, so the returned room is ignored. It needs
    // battle.country set beforehand and must precede StartAttack.
    GetBattleReinforcementRoom(game);
    StartAttack(game, order);
    return true;
}

}  // namespace commands
