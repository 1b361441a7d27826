#include "game/PostWarSequence.h"
#include "game/GameLimits.h"

#include "util/FormatText.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "game/CappedArithmetic.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/ItemFound.h"
#include "game/RuleSounds.h"
#include "game/RulesRandom.h"
#include "game/Succession.h"
#include "game/WarEndScreen.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr uint8_t OUTCOME_SHORT = 0x80;
constexpr uint8_t FIRST_DEFENDER_WIN = 4;
constexpr uint8_t ALLY_1_CHANGED = 0x02;  // alliance flags: side 1 fights for the attacker's coalition now
constexpr uint8_t ALLY_3_CHANGED = 0x08;  // side 3 fights for the defender's coalition now
constexpr uint8_t OFF_THE_MAP = 255;
constexpr uint8_t HEX_FIRE = 0x20;        // the burning bit of an occupancy cell
constexpr int MUSIC_FADE_MS = 1000;
constexpr uint32_t WAR_END_FADE_OUT_MS = 500;
constexpr uint32_t WAR_END_FADE_IN_MS = 1000;       // the fast-mode wait: 1,000 ms, 250 ms in fast mode
constexpr uint32_t WAR_END_FADE_IN_FAST_MS = 250;
constexpr uint32_t MSG_SPOILS_HUMAN = 833;
constexpr uint32_t MSG_SPOILS_ALLY = 834;
constexpr uint32_t MSG_SPOILS_WINNER = 835;
constexpr uint32_t MSG_RULER_WANDERS = 863;
constexpr uint32_t MSG_RULER_SPARED = 864;

using CText = orvik_plume::CFixedSizeString<256>;

struct SSettlement {
    SInfluenceData* winner = nullptr;
    SInfluenceData* loser = nullptr;
    bool attackerWon = false;
    bool shortForm = false;
    uint8_t winnerSide = BATTLE_SIDE_DEFENDER;
    uint8_t loserSide = BATTLE_SIDE_ATTACKER;
    uint8_t turncoats = 0;
};

std::vector<SGeneralData*> TakeList(SGeneralData*& head) {
    std::vector<SGeneralData*> list;
    for (SGeneralData* g = head; g != nullptr && list.size() < GENERAL_COUNT; g = g->next)
        list.push_back(g);
    for (SGeneralData* g : list)
        g->next = nullptr;
    head = nullptr;
    return list;
}

void AppendOrLead(SGeneralData*& head, SGeneralData* general, bool first) {
    general->next = nullptr;
    if (first || head == nullptr) {
        general->next = head;
        head = general;
    } else {
        LastGeneralInList(head)->next = general;
    }
}

void LeaveStrategistPost(CRunningGame& game, SGeneralData* general) {
    if (SInfluenceData* influence = game.InfluenceOf(general); influence != nullptr && influence->strategist == general)
        influence->strategist = nullptr;
}

void Execute(CRunningGame& game, SGeneralData* general) {
    LeaveStrategistPost(game, general);
    BuryGeneral(general);
}

void Repaint(CRunningGame& game, const SSettlement& s, SCountryData* country, bool wasOwnerless) {
    if (s.shortForm && wasOwnerless)
        game.Presenter().RedrawCountryOnMap(game.IndexOf(country));
}

// Units going home after the war; on the short screen an ownerless home they return to is repainted.
int SendSettledUnitsHome(CRunningGame& game, const SSettlement& s, const SBattleSide& side, SGeneralData* first) {
    SCountryData* home = FindSideHome(game, side.influence, side.country);
    const bool ownerless = home != nullptr && IsCountryUnowned(home);
    const int sent = SendUnitsHome(game, side, first);
    if (sent > 0 && home != nullptr)
        Repaint(game, s, home, ownerless);
    return sent;
}

// Attaches the general at the country, or frees him in the battle country without one.
void AttachOrFree(CRunningGame& game, const SSettlement& s, SCountryData* country, SGeneralData* general) {
    general->next = nullptr;
    if (country == nullptr) {
        AddFreeGeneral(game, game.battle.country, general);
        return;
    }
    const bool ownerless = IsCountryUnowned(country);
    AttachGeneralToCountry(game, country, general);
    Repaint(game, s, country, ownerless);
}

// The winner side's units garrison the battle country: appended after a ruler governor, else the
// commander becomes governor ahead of the old list.
void Garrison(CRunningGame& game, SBattleSide& side) {
    SCountryData* country = game.battle.country;
    std::vector<SGeneralData*> units = TakeList(side.units);
    if (units.empty())
        return;
    if (country->governor != nullptr && !IsRuler(game, country->governor) && !IsRuler(game, units.front())) {
        // The commander takes the governor's place.
        SGeneralData* old = country->governor;
        units.front()->next = old;
        country->governor = units.front();
        units.front()->country = game.IndexOf(country);
        units.front()->status = old->status;
        units.erase(units.begin());
    }
    for (SGeneralData* g : units)
        AttachGeneralToCountry(game, country, g);
}

// Hand over: each captive held by the side goes to the winner side; the winner's own men rejoin its units,
// anyone else becomes its captive (a ruler at the head).
void HandOverCaptives(CRunningGame& game, const SSettlement& s, uint8_t side) {
    SBattleSide& winnerSide = game.battle.sides[s.winnerSide];
    const uint8_t winnerNumber = game.IndexOf(s.winner);
    for (SGeneralData* g : TakeList(game.battle.sides[side].prisoners)) {
        if (g->influence == winnerNumber)
            AppendOrLead(winnerSide.units, g, false);
        else
            AppendOrLead(winnerSide.prisoners, g, IsRuler(game, g));
    }
}

// The men of the ally side held captive by the side rejoin the ally side's units.
void FreeAlliesHeldBy(CRunningGame& game, uint8_t holder, uint8_t allySide) {
    SBattleSide& ally = game.battle.sides[allySide];
    const uint8_t allyNumber = game.IndexOf(ally.influence);
    if (allyNumber == NO_INFLUENCE)
        return;
    std::vector<SGeneralData*> kept;
    for (SGeneralData* g : TakeList(game.battle.sides[holder].prisoners)) {
        if (g->influence == allyNumber)
            AppendOrLead(ally.units, g, IsRuler(game, g));
        else
            kept.push_back(g);
    }
    for (SGeneralData* g : kept)
        AppendOrLead(game.battle.sides[holder].prisoners, g, false);
}

// The winner coalition's support units join the battle country: a ruler at the head, others at the end.
void SupportGarrison(CRunningGame& game, const SSettlement& s) {
    SCountryData* country = game.battle.country;
    const int coalition = s.attackerWon ? 1 : 0;
    for (int slot = 0; slot < 6; ++slot) {
        if (game.battle.supplies.supportCountries[coalition][slot] == nullptr)
            continue;
        for (SGeneralData* g : TakeList(game.battle.supplies.supportUnits[coalition][slot])) {
            SGeneralData* old = country->governor;
            if (IsRuler(game, g) && old != nullptr && !IsRuler(game, old)) {
                g->next = old;
                country->governor = g;
                g->country = game.IndexOf(country);
                g->status = old->status;
            } else {
                AttachGeneralToCountry(game, country, g);
            }
        }
    }
}

// Settles the war: the country changes hands or stays, the units are placed; returns how many of the
// winner's ally's units were sent home.
int SettleWar(CRunningGame& game, SSettlement& s) {
    SCountryData* country = game.battle.country;
    SBattleSide& winnerSide = game.battle.sides[s.winnerSide];
    if (s.attackerWon) {
        // The generals who stayed behind are captured; the country becomes ownerless.
        for (SGeneralData* g : TakeList(country->governor)) {
            g->country = NO_COUNTRY;
            AppendOrLead(winnerSide.prisoners, g, IsRuler(game, g));
        }
        if (SInfluenceData* old = game.OwnerOf(country))
            RemoveCountryFromChain(old, country);
        ResetCountryOwnership(country);
    }
    // The units and captives by turncoat code (bit 0: the winner's ally went over to the loser's
    // coalition; bit 1: the loser's ally went over to the winner's).
    int sentHome = 0;
    const uint8_t winnerAllySide = static_cast<uint8_t>(s.winnerSide + 1);
    const uint8_t loserAllySide = static_cast<uint8_t>(s.loserSide + 1);
    const bool winnerAllyTurned = (s.turncoats & 1) != 0;
    const bool loserAllyTurned = (s.turncoats & 2) != 0;
    if (loserAllyTurned)
        FreeAlliesHeldBy(game, s.loserSide, loserAllySide);
    if (winnerAllyTurned && !loserAllyTurned)
        HandOverCaptives(game, s, winnerAllySide);
    for (const uint8_t side : {s.loserSide, loserAllySide}) {
        if (!winnerAllyTurned)
            FreeAlliesHeldBy(game, side, winnerAllySide);
        HandOverCaptives(game, s, side);
    }
    if (winnerAllyTurned && loserAllyTurned)
        HandOverCaptives(game, s, winnerAllySide);
    Garrison(game, winnerSide);
    SupportGarrison(game, s);
    if (loserAllyTurned) {
        SBattleSide& loserAlly = game.battle.sides[loserAllySide];
        SendSettledUnitsHome(game, s, loserAlly, loserAlly.units);
        loserAlly.units = nullptr;
    }
    if (!winnerAllyTurned) {
        SBattleSide& winnerAlly = game.battle.sides[winnerAllySide];
        sentHome = SendSettledUnitsHome(game, s, winnerAlly, winnerAlly.units);
        winnerAlly.units = nullptr;
    }
    if (s.attackerWon && s.winner != nullptr) {
        if (country->governor != nullptr) {
            AttachCountryToInfluence(game, s.winner, country);
            if (s.shortForm)
                game.Presenter().RedrawCountryOnMap(game.IndexOf(country));
        }
    } else if (s.winner != nullptr && country->owner == game.IndexOf(s.winner)) {
        RemoveCountryFromChain(s.winner, country);
        AttachCountryToInfluence(game, s.winner, country);
    }
    // Any unit of the other sides still listed (a turncoat ally's, or a loser's the battle did not
    // disperse) goes home too.
    for (const uint8_t side : {winnerAllySide, loserAllySide, s.loserSide}) {
        SBattleSide& record = game.battle.sides[side];
        SendSettledUnitsHome(game, s, record, record.units);
        record.units = nullptr;
    }
    // The battle music fades out; the war-end screen brings the victory or defeat music. The full screen
    // comes after the message line is hidden and the layers have faded to black; after it the map keeps the
    // battle country, the command view returns and fades in from black. Each fade takes its own time (the
    // presenter pumps the frames until it has run), so no wait follows it.
    IRulesPresenter& presenter = game.Presenter();
    presenter.StopBgm(MUSIC_FADE_MS);
    presenter.ClearBattleMapLayer();
    SWarEndFacts facts;
    facts.outcome = game.battle.outcome;
    facts.shortForm = s.shortForm;
    facts.winnerSide = s.winnerSide;
    facts.loserSide = s.loserSide;
    facts.turncoats = s.turncoats;
    const SWarEndScreen screen = BuildWarEndScreen(game, facts);
    if (!s.shortForm) {
        presenter.SetLayoutVisible(LAYOUT_MAININFO_MSG_LINE_01, false);
        presenter.FadeLayersOut(WAR_END_FADE_OUT_MS);
    }
    presenter.ShowWarEndScreen(screen);
    if (!s.shortForm) {
        presenter.KeepMapCountry(game.IndexOf(country));
        game.SwitchMapView(EMapView::Command);
        const uint32_t fadeIn = game.settings.fastMode ? WAR_END_FADE_IN_FAST_MS : WAR_END_FADE_IN_MS;
        presenter.FadeLayersIn(fadeIn);
    }
    return sentHome;
}

bool IsHumanCaptor(CRunningGame& game, const SInfluenceData* captor, const SBattleSide& side) {
    return IsHumanInfluence(game, captor) && side.computerControl == 0 && !IsAllComputerGame(game);
}

// The human captor's prisoner prompt, with the battle country selected on the map; an answer outside the
// choices employs a general and spares a ruler.
ECaptiveFate AskHumanCaptor(CRunningGame& game, const SGeneralData* captive, uint8_t mode) {
    game.Presenter().SelectCountryOnMap(game.IndexOf(game.battle.country));
    const ECaptiveFate fate = game.Decisions().AskAboutCaptive(captive, mode);
    if (fate < CAPTIVE_EMPLOY || fate > CAPTIVE_EXECUTE)
        return mode == 0 ? CAPTIVE_EMPLOY : CAPTIVE_RELEASE;
    return fate;
}

// After the human captor's choices the compact country panel and the prisoner layout go.
void HideCaptivePrompt(CRunningGame& game) {
    game.Presenter().SetLayoutVisible(LAYOUT_MAININFO_CITY_02, false);
    game.Presenter().SetLayoutVisible(LAYOUT_BTLBUSHOUTREAT, false);
}

SCountryData* FirstCountryOf(SInfluenceData* influence) {
    return influence != nullptr ? influence->firstCountry : nullptr;
}

bool StillAtWar(CRunningGame& game, const SInfluenceData* influence) {
    const uint8_t number = game.IndexOf(influence);
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        const SCountryData* c = game.Country(i);
        if (c->attacker == number || (c->owner == number && IsCountryUnderAttack(c)))
            return true;
    }
    return false;
}

void MakeWandering(CRunningGame& game, SInfluenceData* loser, SGeneralData* ruler) {
    DissolveAlliedSides(game, loser);
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        SInfluenceData* other = game.Influence(i);
        if (other != nullptr && other != loser && other->jointFrontPartner == game.IndexOf(loser))
            other->jointFrontPartner = NO_INFLUENCE;
    }
    loser->location = game.IndexOf(game.battle.country);
    loser->influenceWord2 = 0;
    loser->influenceDword = 0;
    ruler->next = nullptr;
    ruler->country = NO_COUNTRY;
    loser->flags |= INFLUENCE_FLAG_GAVE_UP_COUNTRIES;
    CText text;
    FormatText(text, GetMessageText(MSG_RULER_WANDERS), ruler->name);
    game.Presenter().ShowNotice(text);
}

void ExecuteRuler(CRunningGame& game, SGeneralData* ruler, SInfluenceData* loser, SInfluenceData* captor) {
    KillRuler(game, ruler);
    if (loser != nullptr && loser->ruler == nullptr)
        DissolveAlliedSides(game, loser);
    if (loser != nullptr && loser->ruler != nullptr && loser->ruler != ruler && captor != nullptr) {
        loser->hostility[game.IndexOf(captor)] = 100;
        loser->mainEnemy = game.IndexOf(captor);
    }
}

// A captured ruler's fate: a human captor decides in the prisoner prompt, a computer captor by the roll.
void DecideCapturedRulerFate(CRunningGame& game, const SSettlement& s, SGeneralData* ruler, uint8_t side) {
    SInfluenceData* loser = game.InfluenceOf(ruler);
    SBattleSide& captorSide = game.battle.sides[side];
    SInfluenceData* captor = side == s.winnerSide ? s.winner : captorSide.influence;
    bool spare = false;
    if (loser == nullptr || (loser->flags & INFLUENCE_FLAG_RULER_STRUCK_DOWN) != 0) {
        spare = false;
    } else if (!IsHumanCaptor(game, captor, captorSide)) {
        spare = ComputerSparesRuler(game, ruler, captor, loser);
    } else {
        spare = AskHumanCaptor(game, ruler, 1) == CAPTIVE_RELEASE;
        HideCaptivePrompt(game);
    }
    if (spare && captor != nullptr && loser != nullptr)
        loser->hostility[game.IndexOf(captor)] = static_cast<uint8_t>(loser->hostility[game.IndexOf(captor)] -
                                                                       std::min<uint8_t>(50, loser->hostility[game.IndexOf(captor)]));
    if (!spare) {
        ExecuteRuler(game, ruler, loser, captor);
        return;
    }
    SCountryData* sideCountry = game.battle.sides[s.loserSide].country;
    SCountryData* home = nullptr;
    if (sideCountry != nullptr && (sideCountry->owner == game.IndexOf(loser) || IsCountryUnowned(sideCountry)))
        home = sideCountry;
    if (home == nullptr)
        home = FindHomeNeighbour(game, loser);
    if (home == nullptr)
        home = FirstCountryOf(loser);
    if (home != nullptr) {
        CText text;
        FormatText(text, GetMessageText(MSG_RULER_SPARED), ruler->name);
        game.Presenter().ShowNotice(text);
        home->countryFlags &= static_cast<uint8_t>(~COUNTRY_FLAG_DELEGATED);
        AttachOrFree(game, s, home, ruler);
        return;
    }
    if (StillAtWar(game, loser)) {
        ExecuteRuler(game, ruler, loser, captor);
        return;
    }
    MakeWandering(game, loser, ruler);
}

// The country a released captive goes back to: his own side's country (the loser side's or its ally's),
// else the winner's ally's; when another owns it a neighbour of his influence, else its first country.
SCountryData* ReleaseHome(CRunningGame& game, const SSettlement& s, SGeneralData* g) {
    SInfluenceData* own = game.InfluenceOf(g);
    if (own == nullptr)
        return nullptr;
    const uint8_t loserAllySide = static_cast<uint8_t>(s.loserSide + 1);
    const uint8_t winnerAllySide = static_cast<uint8_t>(s.winnerSide + 1);
    uint8_t homeSide = winnerAllySide;
    if (game.battle.sides[s.loserSide].influence == own)
        homeSide = s.loserSide;
    else if (game.battle.sides[loserAllySide].influence == own)
        homeSide = loserAllySide;
    SCountryData* home = game.battle.sides[homeSide].country;
    if (home == nullptr || (!IsCountryUnowned(home) && home->owner != game.IndexOf(own))) {
        home = FindHomeNeighbour(game, own);
        if (home == nullptr)
            home = FirstCountryOf(own);
    }
    return home;
}

// One captive: his own side's men rejoin; a computer captor executes the weak and employs the rest, a human
// captor chooses. True when the human captor was asked.
bool DealWithCaptive(CRunningGame& game, const SSettlement& s, uint8_t side, SGeneralData* g) {
    SBattleSide& captorSide = game.battle.sides[side];
    SInfluenceData* captor = side == s.winnerSide ? s.winner : captorSide.influence;
    SCountryData* destination = side == s.winnerSide ? game.battle.country : captorSide.country;
    if (destination != nullptr && side != s.winnerSide && destination->owner != game.IndexOf(captor)) {
        destination = FindHomeNeighbour(game, captor);
        if (destination == nullptr)
            destination = FirstCountryOf(captor);
    }
    if (captor != nullptr && g->influence == game.IndexOf(captor)) {
        AttachOrFree(game, s, destination, g);
        return false;
    }
    ECaptiveFate fate = CAPTIVE_EMPLOY;
    const bool asked = IsHumanCaptor(game, captor, captorSide);
    if (!asked)
        fate = g->power + g->intellect < 70 ? CAPTIVE_EXECUTE : CAPTIVE_EMPLOY;
    else
        fate = AskHumanCaptor(game, g, 0);
    if (fate == CAPTIVE_EXECUTE) {
        Execute(game, g);
    } else if (fate == CAPTIVE_RELEASE) {
        AttachOrFree(game, s, ReleaseHome(game, s, g), g);
    } else if (captor == nullptr) {
        AttachOrFree(game, s, nullptr, g);
    } else {
        LeaveStrategistPost(game, g);
        JoinInfluence(game, g, captor);
        AttachOrFree(game, s, destination, g);
    }
    return asked;
}

void DealWithCaptives(CRunningGame& game, const SSettlement& s) {
    std::vector<std::pair<SGeneralData*, uint8_t>> rulers;
    for (uint8_t side = 0; side < 4; ++side) {
        if (side == s.loserSide)
            continue;
        SBattleSide& record = game.battle.sides[side];
        std::vector<SGeneralData*> captives = TakeList(record.prisoners);
        // A human captor deals with his prisoners to the battle country's music.
        SInfluenceData* captor = side == s.winnerSide ? s.winner : record.influence;
        if (!captives.empty() && IsHumanCaptor(game, captor, record))
            PlayCountryBgm(game, game.battle.country);
        // A captured ruler heads the list; every ruler held (also a second one behind him, or another
        // side's) has his fate decided after the other captives, each by the side that holds him.
        for (auto it = captives.begin(); it != captives.end();) {
            if (IsRuler(game, *it)) {
                rulers.emplace_back(*it, side);
                it = captives.erase(it);
            } else {
                ++it;
            }
        }
        bool asked = false;
        for (SGeneralData* g : captives)
            asked = DealWithCaptive(game, s, side, g) || asked;
        if (asked)
            HideCaptivePrompt(game);
    }
    for (const auto& [ruler, side] : rulers)
        DecideCapturedRulerFate(game, s, ruler, side);
    // Nobody stays a captive of a settled battle: anyone still listed goes free in the battle country.
    for (uint8_t side = 0; side < 4; ++side) {
        for (SGeneralData* g : TakeList(game.battle.sides[side].prisoners))
            AttachOrFree(game, s, nullptr, g);
    }
}

void ClearWarMarks(CRunningGame& game) {
    SCountryData* country = game.battle.country;
    const SBattleSupplies& supplies = game.battle.supplies;
    country->countryFlags &= static_cast<uint8_t>(~(COUNTRY_FLAG_DELEGATED | COUNTRY_FLAG_CARRIED_BATTLE |
                                                    COUNTRY_FLAG_DEFENDER_WEAK | COUNTRY_FLAG_ATTACKER_WEAK));
    country->trade &= static_cast<uint8_t>(~(COUNTRY_TRADE_SHORT_OF_RICE | COUNTRY_TRADE_SHIELD_MASK));
    country->trade |= COUNTRY_TRADE_BATTLE_FOUGHT;
    country->countryByte30 = NO_COUNTRY;
    country->warTarget = NO_COUNTRY;
    country->gold = static_cast<uint16_t>(std::min<uint32_t>(uint32_t{supplies.gold[0]} + supplies.gold[1], GOLD_CAP));
    country->rice = static_cast<int32_t>(std::min<int64_t>(
        int64_t{std::max(supplies.rice[0], 0)} + std::max(supplies.rice[1], 0), RICE_CAP));
}

void ResentTurncoat(SInfluenceData* betrayed, SInfluenceData* turncoat, CRunningGame& game) {
    if (betrayed == nullptr || turncoat == nullptr)
        return;
    const uint8_t n = game.IndexOf(turncoat);
    betrayed->hostility[n] = AddByteCapped(betrayed->hostility[n], 40, 100);
    turncoat->trust = static_cast<uint8_t>(turncoat->trust - std::min<uint8_t>(25, turncoat->trust));
}

void RollForItem(CRunningGame& game, const SSettlement& s) {
    if (!s.attackerWon || !IsHumanInfluence(game, s.winner))
        return;
    if (!RollPercent(game, static_cast<int32_t>(ItemFoundChance(game, s.winner, game.battle.country))))
        return;
    const uint8_t item = DrawFoundItem(game);
    if (item >= ITEM_COUNT)
        return;
    if ((game.options.options & OPTION_SOUND_EFFECTS) != 0)
        PlaySuccessSe(game);
    else
        game.WaitMessageTicks(1);
    game.options.lastFoundItem = item;
    RunItemFound(game, s.winner, game.battle.country);
    ++game.turn.itemsFound;
}

}  // namespace

// A destroyed (or wandering) influence's allied sides in the carried-over battles of other countries are
// dissolved: its men there lose their influence and become free generals of that country (off the map),
// and its captives pass to the leader of the coalition the side fought for last.
void DissolveAlliedSides(CRunningGame& game, const SInfluenceData* gone) {
    const uint8_t number = game.IndexOf(gone);
    if (number == NO_INFLUENCE)
        return;
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        SCountryData* country = game.Country(i);
        SCarriedBattleData* battle = game.CarriedBattle(i);
        if (battle == nullptr || country == game.battle.country || IsCountryUnowned(country) ||
            country->owner == number || !IsCountryUnderAttack(country))
            continue;
        for (const uint8_t side : {BATTLE_SIDE_ATTACKER_ALLY, BATTLE_SIDE_DEFENDER_ALLY}) {
            SBattleSide& record = battle->sides[side];
            if (record.influence != gone)
                continue;
            for (SBattleSide& any : battle->sides) {
                int steps = 0;
                for (SGeneralData* g = any.units; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
                    if (g->influence == number)
                        g->influence = NO_INFLUENCE;
                }
            }
            const int pending = side == BATTLE_SIDE_ATTACKER_ALLY ? 1 : 0;
            std::vector<SGeneralData*> leaving = TakeList(record.units);
            for (SGeneralData* g : leaving) {
                const uint8_t column = static_cast<uint8_t>(g->hexPosition >> 4);
                const uint8_t row = static_cast<uint8_t>(g->hexPosition & 0x0F);
                if (column < BATTLE_MAP_COLUMNS && row < BATTLE_MAP_ROWS)
                    battle->occupancy[row * BATTLE_MAP_COLUMNS + column] &= HEX_FIRE;
                g->movePoints = 0;
                g->hexPosition = OFF_THE_MAP;
            }
            for (SGeneralData* g : TakeList(battle->supplies.allyUnits[pending])) {
                g->influence = NO_INFLUENCE;
                leaving.push_back(g);
            }
            for (SGeneralData* g : leaving)
                AddFreeGeneral(game, country, g);
            // The captives go to side 0 or 2: the leader of the coalition the side fights for now.
            const uint8_t changedFlag = side == BATTLE_SIDE_ATTACKER_ALLY ? ALLY_3_CHANGED : ALLY_1_CHANGED;
            const bool changed = (battle->supplies.allianceFlags & changedFlag) != 0;
            battle->supplies.allianceFlags &= static_cast<uint8_t>(~changedFlag);
            const bool toDefender = (side == BATTLE_SIDE_ATTACKER_ALLY) == changed;
            SBattleSide& keeper = battle->sides[toDefender ? BATTLE_SIDE_DEFENDER : BATTLE_SIDE_ATTACKER];
            for (SGeneralData* g : TakeList(record.prisoners))
                AppendOrLead(keeper.prisoners, g, IsRuler(game, g));
            record.influence = nullptr;
            record.country = nullptr;
        }
    }
}

SCountryData* FindHomeNeighbour(CRunningGame& game, SInfluenceData* influence) {
    if (influence == nullptr || game.battle.country == nullptr)
        return nullptr;
    const uint8_t number = game.IndexOf(influence);
    for (int pass = 0; pass < 2; ++pass) {
        for (uint8_t n : game.battle.country->neighbours) {
            SCountryData* c = game.Country(n);
            if (c == nullptr)
                continue;
            if (pass == 0 && c->owner == number && !IsCountryUnderAttack(c))
                return c;
            if (pass == 1 && (c->owner == number || IsCountryUnowned(c)))
                return c;
        }
    }
    return nullptr;
}

SCountryData* FindSideHome(CRunningGame& game, SInfluenceData* influence, SCountryData* country) {
    if (country != nullptr && (IsCountryUnowned(country) || country->owner == game.IndexOf(influence)))
        return country;
    if (SCountryData* neighbour = FindHomeNeighbour(game, influence))
        return neighbour;
    return FirstCountryOf(influence);
}

int SendUnitsHome(CRunningGame& game, const SBattleSide& side, SGeneralData* first) {
    SGeneralData* head = first;
    std::vector<SGeneralData*> units = TakeList(head);
    SCountryData* home = FindSideHome(game, side.influence, side.country);
    for (SGeneralData* g : units) {
        if (home == nullptr) {
            AddFreeGeneral(game, game.battle.country, g);
        } else {
            AttachGeneralToCountry(game, home, g);
        }
    }
    return static_cast<int>(units.size());
}

bool ComputerSparesRuler(CRunningGame& game, const SGeneralData* ruler, const SInfluenceData* captor,
                         const SInfluenceData* loser) {
    const int32_t hostility = captor != nullptr && loser != nullptr ? captor->hostility[game.IndexOf(loser)] : 0;
    const bool roll = RollPercent(game, (int32_t{ruler->charm} - hostility + 100) / 2);
    return roll && game.calendar.year < 200;
}

void ShareSpoilsWithAlly(CRunningGame& game, SInfluenceData* winner, const SBattleSide& ally, uint32_t n) {
    SInfluenceData* partner = ally.influence;
    SCountryData* to = FirstCountryOf(partner);
    SCountryData* country = game.battle.country;
    if (to == nullptr || country == nullptr || partner == winner)
        return;
    // n is counted in tenths of the battle country's stocks; past 10 the share would take more than the country
    // holds and wrap its gold and rice, so the share stops at the whole.
    n = std::min<uint32_t>(n, 10);
    const uint32_t gold = uint32_t{country->gold} * n / 10;
    const int32_t rice = static_cast<int32_t>(int64_t{std::max(country->rice, 0)} * n / 10);
    to->gold = AddWordCapped(to->gold, gold, GOLD_CAP);
    country->gold = static_cast<uint16_t>(country->gold - gold);
    to->rice = static_cast<int32_t>(std::min<int64_t>(int64_t{std::max(to->rice, 0)} + rice, RICE_CAP));
    country->rice -= rice;
    partner->trust = AddByteCapped(partner->trust, 2 * n, 100);
    const char* allyName = partner->ruler != nullptr ? partner->ruler->name : "";
    const char* winnerName = winner != nullptr && winner->ruler != nullptr ? winner->ruler->name : "";
    CText text;
    if (IsHumanInfluence(game, winner)) {
        FormatText(text, GetMessageText(MSG_SPOILS_HUMAN), allyName, gold, static_cast<uint32_t>(rice));
    } else {
        if (!IsHumanInfluence(game, partner)) {
            FormatText(text, GetMessageText(MSG_SPOILS_ALLY), allyName);
            game.Presenter().ShowNotice(text);
        }
        FormatText(text, GetMessageText(MSG_SPOILS_WINNER), winnerName, gold, static_cast<uint32_t>(rice));
    }
    game.Presenter().ShowNotice(text);
}

void RunPostWarSequence(CRunningGame& game) {
    SCountryData* country = game.battle.country;
    if (country == nullptr || game.battle.outcome == BATTLE_UNDECIDED)
        return;
    SSettlement s;
    s.shortForm = (game.battle.outcome & OUTCOME_SHORT) != 0;
    game.battle.outcome = static_cast<uint8_t>(game.battle.outcome & ~OUTCOME_SHORT);
    country->attacker = NO_INFLUENCE;
    s.attackerWon = game.battle.outcome < FIRST_DEFENDER_WIN;
    s.winnerSide = s.attackerWon ? BATTLE_SIDE_ATTACKER : BATTLE_SIDE_DEFENDER;
    s.loserSide = s.attackerWon ? BATTLE_SIDE_DEFENDER : BATTLE_SIDE_ATTACKER;
    s.winner = game.battle.sides[s.winnerSide].influence;
    s.loser = game.battle.sides[s.loserSide].influence;
    const uint8_t flags = game.battle.supplies.allianceFlags;
    const bool winnerAllyTurned = (flags & (s.attackerWon ? 0x08 : 0x02)) != 0;
    const bool loserAllyTurned = (flags & (s.attackerWon ? 0x02 : 0x08)) != 0;
    s.turncoats = static_cast<uint8_t>((winnerAllyTurned ? 1 : 0) | (loserAllyTurned ? 2 : 0));
    game.battle.supplies.allianceFlags = s.turncoats;

    const int a = SettleWar(game, s);
    DealWithCaptives(game, s);

    if (SGeneralData* waiting = game.battle.supplies.waitingGeneral) {
        game.battle.supplies.waitingGeneral = nullptr;
        waiting->next = nullptr;
        if (!s.attackerWon)
            AttachGeneralToCountry(game, country, waiting);
        else if (SCountryData* first = FirstCountryOf(s.loser))
            AttachGeneralToCountry(game, first, waiting);
        else if (SCountryData* waitsIn = game.battle.sides[BATTLE_SIDE_DEFENDER_ALLY].country)
            ReleaseGeneral(game, waitsIn, waiting);
        else
            AddFreeGeneral(game, country, waiting);
    }
    int c = 0;
    for (int ally = 0; ally < 2; ++ally) {
        const uint8_t side = ally == 0 ? BATTLE_SIDE_DEFENDER_ALLY : BATTLE_SIDE_ATTACKER_ALLY;
        SBattleSide& record = game.battle.sides[side];
        if (record.country == nullptr || game.battle.supplies.allyUnits[ally] == nullptr)
            continue;
        const int sent = SendSettledUnitsHome(game, s, record, game.battle.supplies.allyUnits[ally]);
        game.battle.supplies.allyUnits[ally] = nullptr;
        if (side != s.loserSide + 1)
            c = sent;
    }
    // Support units still waiting in the slots go home with their coalition.
    for (int coalition = 0; coalition < 2; ++coalition) {
        for (int slot = 0; slot < 6; ++slot) {
            SGeneralData*& units = game.battle.supplies.supportUnits[coalition][slot];
            if (units == nullptr)
                continue;
            SBattleSide& owner = game.battle.sides[coalition == 0 ? BATTLE_SIDE_DEFENDER : BATTLE_SIDE_ATTACKER];
            SBattleSide from{owner.influence, game.battle.supplies.supportCountries[coalition][slot], nullptr, nullptr, 0};
            SendSettledUnitsHome(game, s, from, units);
            units = nullptr;
        }
    }
    ClearWarMarks(game);
    if ((s.turncoats & 1) != 0)
        ResentTurncoat(s.winner, game.battle.sides[s.winnerSide + 1].influence, game);
    if ((s.turncoats & 2) != 0)
        ResentTurncoat(s.loser, game.battle.sides[s.loserSide + 1].influence, game);
    if (a + c != 0)
        ShareSpoilsWithAlly(game, s.winner, game.battle.sides[s.winnerSide + 1], static_cast<uint32_t>(a + c));
    RollForItem(game, s);
    // The command menu, the country panel and the message line come back.
    for (const int32_t slot : {LAYOUT_MAINCOMMAND_NEW, LAYOUT_MAININFO_CITY_01, LAYOUT_MAININFO_MSG_LINE_01})
        game.Presenter().SetLayoutVisible(slot, true);
}
