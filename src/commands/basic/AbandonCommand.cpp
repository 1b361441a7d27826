/*
 * Lets the current influence give up its countries and sends its ruler off wandering. OnAbandon
 * checks for a refusal, asks the player, releases the other countries and then leaves the current
 * one, with its generals or with the ruler alone. LeaveCountry also settles what the party carries
 * and stores it in the influence. The order matters because both steps edit the same country
 * chain. Generals and countries are copied into vectors before their links are changed.
 */
#include "commands/basic/AbandonCommand.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/basic/BasicCommands.h"
#include "commands/kit/CCommandScope.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandReport.h"
#include "commands/kit/CommandText.h"
#include "commands/kit/SoundWaits.h"
#include "data/SCountryData.h"
#include "data/SGeneralData.h"
#include "data/SInfluenceData.h"
#include "game/CappedArithmetic.h"
#include "game/CountryTurn.h"
#include "game/CRunningGame.h"
#include "game/DiplomaticEffects.h"
#include "game/GameDataOps.h"
#include "game/SCarriedBattleData.h"
#include "game/StatusPanels.h"

#include <algorithm>
#include <vector>

namespace commands {

namespace {

constexpr uint32_t kAbandonQuestionLine = 1595;
constexpr int32_t kAbandonPlacement = 23;
constexpr uint32_t kTakeGeneralsLine = 1596;
constexpr int32_t kTakeGeneralsPlacement = 24;
constexpr uint32_t kAbandonedCode = 3035;
constexpr int kSeSetOut = 54;
constexpr uint32_t kKeptPercent = 20;

// A snapshot of the list, so that callers can detach and release generals without losing their
// place in the links.
std::vector<SGeneralData*> ServingList(SCountryData* country) {
    std::vector<SGeneralData*> list;
    for (SGeneralData* general = country->governor; general != nullptr; general = general->next)
        list.push_back(general);
    return list;
}

}  // namespace

// Looks at each country under attack and answers true if it has the current country's owner, if
// our influence is its attacker, or if our influence stands on a side of its carried battle. The
// last test finds an influence that fights there without being owner or recorded attacker.
bool IsInfluenceInBattle(CRunningGame& game) {
    const SCountryData* current = game.turn.currentCountry;
    const SInfluenceData* influence = game.turn.currentInfluence;
    if (influence == nullptr)
        return false;
    const uint8_t number = game.IndexOf(influence);
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        const SCountryData* country = game.Country(i);
        if (!IsCountryUnderAttack(country))
            continue;
        if ((current != nullptr && HaveSameOwner(country, current)) || country->attacker == number)
            return true;
        const SCarriedBattleData& battle = game.CarriedBattles()[i];
        for (const SBattleSide& side : battle.sides)
            if (side.influence == influence)
                return true;
    }
    return false;
}

// Keeps the first country of the chain and gives up those behind it, so the country the ruler is
// leaving is expected to stand first. Countries under attack are passed over and stay in the
// chain.
void ReleaseOtherCountries(CRunningGame& game) {
    SInfluenceData* influence = game.turn.currentInfluence;
    if (influence == nullptr || influence->firstCountry == nullptr)
        return;
    // Giving a country up unlinks it from the chain, so the chain is read first.
    std::vector<SCountryData*> others;
    for (SCountryData* country = influence->firstCountry->nextCountry; country != nullptr; country = country->nextCountry)
        if (!IsCountryUnderAttack(country))
            others.push_back(country);
    for (SCountryData* country : others) {
        for (SGeneralData* general : ServingList(country)) {
            DetachGeneralFromCountry(game, country, general);
            ReleaseGeneral(game, country, general);
        }
        RemoveCountryFromChain(influence, country);
        ResetCountryOwnership(country);
        game.Presenter().RedrawCountryOnMap(game.IndexOf(country));
    }
}

// Both branches cut the soldiers to the kept share, take the country out of the chain and leave
// the ruler without a country; they differ in whether the other generals stay linked behind him or
// are released. If the country, influence or ruler is missing, nothing changes and the default
// result is returned.
SLeaveResult LeaveCountry(CRunningGame& game, bool takeGenerals) {
    SLeaveResult result;
    SCountryData* country = game.turn.currentCountry;
    SInfluenceData* influence = game.turn.currentInfluence;
    if (country == nullptr || influence == nullptr || influence->ruler == nullptr)
        return result;
    SGeneralData* ruler = influence->ruler;
    if (takeGenerals) {
        // The serving list stays linked behind the ruler: it is his party on the road.
        for (SGeneralData* general : ServingList(country)) {
            // The share is taken general by general and then summed: 1000 and 500 soldiers become
            // 200 and 100, so the party counts 300.
            general->soldiers = static_cast<uint16_t>(PercentOf(general->soldiers, kKeptPercent));
            result.soldiers += general->soldiers;
            general->country = NO_COUNTRY;
        }
        RemoveCountryFromChain(influence, country);
    } else {
        for (SGeneralData* general : ServingList(country)) {
            // The ruler is left for after the loop, since he is detached but must not be released.
            if (general == ruler)
                continue;
            DetachGeneralFromCountry(game, country, general);
            ReleaseGeneral(game, country, general);
        }
        ruler->soldiers = static_cast<uint16_t>(PercentOf(ruler->soldiers, kKeptPercent));
        DetachGeneralFromCountry(game, country, ruler);
        RemoveCountryFromChain(influence, country);
        ruler->country = NO_COUNTRY;
        result.soldiers = ruler->soldiers;
    }
    influence->location = game.IndexOf(country);
    // One gold for each full 100 soldiers, as far as the stock goes: 2500 soldiers take 25, or 10
    // if the country has only 10, and a party under 100 takes none.
    result.gold = std::min<uint32_t>(result.soldiers / 100, country->gold);
    country->gold = static_cast<uint16_t>(country->gold - result.gold);
    // One rice per soldier, up to the stock. A negative stock counts as zero, so the party never
    // carries a negative amount.
    result.rice = static_cast<uint32_t>(std::min<int64_t>(result.soldiers, std::max<int32_t>(country->rice, 0)));
    country->rice -= static_cast<int32_t>(result.rice);
    influence->influenceWord2 = static_cast<uint16_t>(result.gold);
    influence->influenceDword = result.rice;
    ResetCountryOwnership(country);
    game.Presenter().RedrawCountryOnMap(game.IndexOf(country));
    return result;
}

// Each entry pairs a condition that must hold with the refusal given when it does not. The first
// wants the ruler himself at the head of the current country's serving list.
SRefusal AbandonRefusal(CRunningGame& game) {
    const SCountryData* country = game.turn.currentCountry;
    const SInfluenceData* influence = game.turn.currentInfluence;
    return FirstRefusal({
        {[&] { return country != nullptr && influence != nullptr && country->governor == influence->ruler; },
         SRefusal::Coded(kRefuseNoTarget)},
        {[&] { return !IsInfluenceInBattle(game); }, SRefusal::Coded(kRefuseAbandonInBattle)},
    });
}

// A no to the first question returns before any game data has changed. The second question comes
// after the setting-out and only decides who goes along, so a no there does not cancel the
// command.
void OnAbandon(SCommandContext& context) {
    CRunningGame& game = context.game;
    const SRefusal refusal = AbandonRefusal(game);
    if (refusal.Refused()) {
        ShowRefusal(game, refusal);
        return;
    }
    SCountryData* country = game.turn.currentCountry;
    SInfluenceData* influence = game.turn.currentInfluence;
    game.Presenter().PlaySe(kSeCommandOpen);
    CCommandScope scope(context.screens, EScopeKind::MenuAndLine);
    if (!AskYesNo(GetMessageText(kAbandonQuestionLine), kAbandonPlacement))
        return;
    // The setting-out sound follows the command's opening sound instead of cutting into it.
    WaitForSeToEnd(game, kSeCommandOpen);
    game.Presenter().PlaySe(kSeSetOut);
    MarkGameModified(game);
    // Asked only if somebody serves behind the governor; a ruler on his own goes straight to the
    // branch without generals.
    const bool takeGenerals = country->governor != nullptr && country->governor->next != nullptr &&
                              AskYesNo(GetMessageText(kTakeGeneralsLine), kTakeGeneralsPlacement);
    // This has to come before LeaveCountry. Once the current country is out of the chain, the next
    // one would move to its head and be kept.
    ReleaseOtherCountries(game);
    influence->jointFrontPartner = NO_INFLUENCE;
    CancelJointFrontsOn(game, game.IndexOf(influence));
    LeaveCountry(game, takeGenerals);
    context.screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, true, false);
    char name[32] = {};
    CopyNameAsPlainText(name, sizeof(name), influence->ruler->name, sizeof(influence->ruler->name));
    char format[256] = {};
    // If the message cannot be fetched, the format is emptied so that no partly filled buffer is
    // used.
    if (!GetCodedMessage(kAbandonedCode, format, sizeof(format)))
        format[0] = '\0';
    char text[512];
    FormatText(text, sizeof(text), format, static_cast<const char*>(name));
    // The wandering pass skips him once (this month) and clears the mark; from the next pass on he is played
    // in the wander view.
    influence->flags |= INFLUENCE_FLAG_GAVE_UP_COUNTRIES;
    ReportResult(game, text, kSeNotice);
    EndCountryTurn(game, country);
    // Ending the turn can change or clear the current country, so it is read afresh here instead
    // of using the one just left.
    if (game.turn.currentCountry != nullptr)
        RefreshCountryPanels(game, game.turn.currentCountry);
}

}  // namespace commands
