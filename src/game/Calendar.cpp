/*
 * Advances the running game by one month and applies what time does to countries, generals and
 * influences. RunMonthChange drives it: the date moves on, month 0 brings the year change with
 * growth, appearances and deaths, and every third month brings a season with income, disasters,
 * riots and migration. Monthly resets, loyalty drift and the turn order come last, so they work on
 * the state the events left behind. The steps share the disaster lists, the event marks and the
 * eventsShown flag in the game object, and they draw random numbers as they go, so reordering
 * steps changes the results.
 */
#include "game/Calendar.h"
#include "game/GameLimits.h"
#include "game/TurnShortcuts.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "app/util/TextRoutines.h"
#include "game/CappedArithmetic.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/RuleSounds.h"
#include "game/RulesRandom.h"
#include "game/Succession.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr uint16_t POPULATION_CAP = 30000;
// A year limit above this value, like a limit of 0, means the game has no time limit.
constexpr uint16_t NO_LIMIT_ABOVE = 9999;
constexpr int SE_SEASON_FIRST = 30;
constexpr int SE_WINTER = 33;
constexpr uint32_t SEASON_WAIT_TICKS = 60;
constexpr uint32_t ENDING_WAIT_TICKS = 32 * 6;
constexpr int DEATH_NOTICE_PICTURE_KIND = 9;
constexpr int RIOT_PICTURE_KIND = 3;
constexpr int RIOT_PICTURE = 18;
constexpr uint8_t RIOT_COLOUR_KIND = 4;

constexpr uint32_t MSG_GOVERNOR_WORD = 28;
constexpr uint32_t MSG_OFFICER_WORD = 220;
constexpr uint32_t MSG_GENERAL_LEFT = 500;
constexpr uint32_t MSG_RIOT = 504;
constexpr uint32_t MSG_RIOT_2 = 505;
constexpr uint32_t MSG_SERVING_DIED = 521;
constexpr uint32_t MSG_COUNTRY_LOST = 522;
constexpr uint32_t MSG_DEATH_NOTICE = 523;
constexpr uint32_t MSG_MEMBER_DIED = 524;
constexpr uint32_t MSG_GENERAL_JOINED = 525;

using CText = orvik_plume::CFixedSizeString<256>;

// The cap at 255 matters because some callers add flood control to the percentage and can pass
// more than 100.
uint8_t PctByte(uint8_t value, uint32_t p) { return static_cast<uint8_t>(std::min<uint32_t>(PercentOf(value, p), 255)); }
uint16_t PctWord(uint16_t value, uint32_t p) { return static_cast<uint16_t>(std::min<uint32_t>(PercentOf(value, p), 0xFFFF)); }

// The shield is a two-bit counter in bits 4 and 5 of the trade byte. A riot sets it, each year
// change that applies growth counts it down, and RunRiotCheck passes over the country until it is
// back at 0.
uint8_t UnrestShield(const SCountryData* country) { return (country->trade & COUNTRY_TRADE_SHIELD_MASK) >> 4; }
// Rewrites the two shield bits alone, since the same byte holds the levy, battle and merchant
// flags. The value is masked to 0 to 3.
void SetUnrestShield(SCountryData* country, uint8_t value) {
    country->trade = static_cast<uint8_t>((country->trade & ~COUNTRY_TRADE_SHIELD_MASK) | ((value & 3) << 4));
}

// A random one of the country's real neighbours; 255 when it has none.
uint8_t RandomNeighbour(CRunningGame& game, const SCountryData* country) {
    // Sized for six valid neighbours, so the country's neighbour array must not outgrow this
    // buffer.
    uint8_t real[6];
    uint32_t n = 0;
    for (uint8_t neighbour : country->neighbours) {
        if (neighbour < COUNTRY_COUNT)
            real[n++] = neighbour;
    }
    // Callers must cope with this result: AddToList drops it as out of range, and the others test
    // the looked-up country for null.
    if (n == 0)
        return NO_COUNTRY;
    return real[Rand(game, n)];
}

// The soldiers a general keeps of a loss; a general left without soldiers is fully trained again.
void KeepSoldiers(SGeneralData* general, uint32_t percent) {
    general->soldiers = PctWord(general->soldiers, percent);
    if (general->soldiers == 0)
        general->training = 100;
}

// The busy byte packs two separate countdowns, one in each nibble, and each stops at 0. They are
// split first so that one cannot borrow from the other: 0x31 becomes 0x20, then 0x10.
void DecrementNibbles(SGeneralData* general) {
    uint8_t low = general->busy & 0x0F;
    uint8_t high = general->busy >> 4;
    low = low > 0 ? static_cast<uint8_t>(low - 1) : 0;
    high = high > 0 ? static_cast<uint8_t>(high - 1) : 0;
    general->busy = static_cast<uint8_t>(high << 4 | low);
}

void Notify(CRunningGame& game, const CText& text) { game.Presenter().ShowNotice(text); }

// The event dialog of a seasonal event: the map is repainted blank and the date shown under it.
void OpenEventDialog(CRunningGame& game, int pictureKind, int picture, const char* text, const char* second) {
    game.Presenter().ShowEventDialog(pictureKind, picture, text, second);
    game.Presenter().RepaintAllCountriesBlank();
    ShowGameDate(game);
    // RunMonthChange reads this after the year and season steps and then paints the owners back
    // onto the blanked map.
    game.eventsShown = true;
}

// The wait comes before the close, so the text stays readable for as long as the message speed
// asks.
void CloseEventDialog(CRunningGame& game) {
    WaitByMessageSpeed(game);
    game.Presenter().CloseEventDialog();
}

// Picks whose ending is shown: the lowest-numbered human influence that still has a ruler, or
// failing that the lowest-numbered influence with a ruler. The second loop does nothing once the
// first has found one.
void ShowTimeLimitEnding(CRunningGame& game) {
    uint8_t shown = NO_INFLUENCE;
    for (uint8_t i = 0; i < INFLUENCE_COUNT && shown == NO_INFLUENCE; ++i) {
        if (game.Influence(i)->ruler != nullptr && game.turn.humanFlags[i] != 0)
            shown = i;
    }
    for (uint8_t i = 0; i < INFLUENCE_COUNT && shown == NO_INFLUENCE; ++i) {
        if (game.Influence(i)->ruler != nullptr)
            shown = i;
    }
    game.Presenter().ReloadLayouts();
    game.Presenter().ShowEnding(EEndingKind::TimeLimit, shown, game.Influence(shown), game.calendar.year);
}

// ---- appearances ----

// Where a general who enters beside a serving relative joins; null when every choice is under attack.
SCountryData* CountryToJoin(CRunningGame& game, SGeneralData* general, SGeneralData* relative,
                            SCountryData* relativeCountry) {
    // The choices are tried in order: the relative's own country, the general's home if the same
    // influence owns it, the country of the general whose number equals the influence's, and last
    // the lowest-numbered country the influence owns. Whichever is taken must not be under attack.
    if (!IsCountryUnderAttack(relativeCountry))
        return relativeCountry;
    const uint8_t influence = relative->influence;
    if (SCountryData* home = game.Country(general->country);
        home != nullptr && home->owner == influence && !IsCountryUnderAttack(home))
        return home;
    if (SCountryData* c = FindCountryOfGeneral(game, game.General(influence)); c != nullptr && !IsCountryUnderAttack(c))
        return c;
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        SCountryData* c = game.Country(i);
        if (c->owner == influence && influence != NO_INFLUENCE && !IsCountryUnderAttack(c))
            return c;
    }
    return nullptr;
}

// Brings a general into the game; false when he must wait for another year.
bool BringIn(CRunningGame& game, SGeneralData* general) {
    // A relative who can be located decides how the general enters: he serves beside a serving one
    // and hides beside a free or hidden one. With no such relative, or one in another status,
    // control falls through to the home country below.
    SGeneralData* relative = general->appearWith != NO_GENERAL ? GetGeneral(game, general->appearWith) : nullptr;
    SCountryData* relativeCountry = relative != nullptr ? FindCountryOfGeneral(game, relative) : nullptr;
    if (relative != nullptr && relativeCountry != nullptr) {
        general->training = 100;
        if (relative->status == GENERAL_STATUS_SERVING) {
            SCountryData* country = CountryToJoin(game, general, relative, relativeCountry);
            // Returning false keeps him in the list that RunGeneralAppearances rebuilds, so he is
            // tried again at the next year change.
            if (country == nullptr)
                return false;
            // His link still points at the next pending general, so it is cut before he joins a
            // country's list.
            general->next = nullptr;
            general->influence = relative->influence;
            general->serviceYears = 1;
            // Gives a starting loyalty from 95 to 100.
            general->loyalty = static_cast<uint8_t>(95 + Rand(game, 6));
            AttachGeneralToCountry(game, country, general);
            SInfluenceData* influence = game.InfluenceOf(general);
            if (IsHumanInfluence(game, influence)) {
                PlaySuccessSe(game);
                CText text;
                // Countries count from 0 in the data and from 1 in messages, hence the added 1
                // here and in the other texts.
                FormatText(text, GetMessageText(MSG_GENERAL_JOINED), RulerName(influence), general->name,
                           uint32_t{game.IndexOf(country)} + 1);
                Notify(game, text);
            }
            return true;
        }
        if (relative->status == GENERAL_STATUS_FREE || relative->status == GENERAL_STATUS_HIDDEN) {
            general->next = nullptr;
            general->influence = NO_INFLUENCE;
            HideGeneral(game, relativeCountry, general);
            return true;
        }
    }
    SCountryData* home = game.Country(general->country);
    // A home number that names no country is replaced by a random country, so the general always
    // has a place to hide.
    if (home == nullptr)
        home = game.Country(Rand(game, COUNTRY_COUNT));
    general->next = nullptr;
    HideGeneral(game, home, general);
    return true;
}

// ---- ageing and deaths ----

// The age test; one who passes it is doomed with 35 % and dies at the next year change.
void TakeAgeTest(CRunningGame& game, SGeneralData* general) {
    // The lifespan is tested first, so no random number is drawn for a general who is still young
    // enough.
    if (!IsPastLifespan(game, general) || !Roll(game, 35))
        return;
    // He is only marked here and stays linked in his list. The ageing walks look for this flag at
    // later year changes and do the unlinking and burying, so a general is never removed in the
    // same visit that dooms him.
    general->flags |= GENERAL_FLAG_DOOMED;
    general->status = GENERAL_STATUS_DEAD;
    // Only a ruler, or a general whose highest stat is 90 or more, gets a death notice; the others
    // are marked silently.
    if (!IsRuler(game, general) && GetHighestStat(general) <= 89)
        return;
    CText text;
    FormatText(text, GetMessageText(MSG_DEATH_NOTICE), general->name);
    game.Presenter().ShowEventDialog(DEATH_NOTICE_PICTURE_KIND, -1, text, "");
    game.Presenter().CloseEventDialog();
}

bool IsDoomed(const SGeneralData* general) { return (general->flags & GENERAL_FLAG_DOOMED) != 0; }

void ServingGeneralDies(CRunningGame& game, SCountryData* country, SGeneralData* general) {
    SInfluenceData* influence = game.InfluenceOf(general);
    // Read before the general is detached, because detaching takes him out of the governor's list
    // and the country would no longer show that he led it.
    const bool governor = country->governor == general;
    const uint32_t number = uint32_t{game.IndexOf(country)} + 1;
    const bool human = IsHumanInfluence(game, influence);
    if (human) {
        PlayFailureSe(game);
        CText text;
        FormatText(text, GetMessageText(MSG_SERVING_DIED), RulerName(influence), number,
                   GetMessageText(governor ? MSG_GOVERNOR_WORD : MSG_OFFICER_WORD), general->name);
        Notify(game, text);
    }
    StopBeingStrategist(game, general);
    DetachGeneralFromCountry(game, country, general);
    BuryGeneral(general);
    if (!governor)
        return;
    // After the detach the list holds whoever is left. If anyone is, a new governor is chosen and
    // the country keeps its owner; if nobody is, it loses its owner below.
    if (country->governor != nullptr) {
        ReappointGovernor(game, country);
        return;
    }
    ResetCountryOwnership(country);
    game.Presenter().RedrawCountryOnMap(game.IndexOf(country));
    if (human) {
        PlayFailureSe(game);
        CText text;
        FormatText(text, GetMessageText(MSG_COUNTRY_LOST), number);
        Notify(game, text);
    }
}

void RulerDies(CRunningGame& game, SGeneralData* ruler) { KillRuler(game, ruler); }

// An influence helping in a battle carried over in a country that is neither its own nor one it attacks:
// its doomed ruler lives on until that battle is over, so the battle keeps its side.
bool HelpsInAnotherCarriedBattle(CRunningGame& game, const SInfluenceData* influence) {
    const uint8_t number = game.IndexOf(influence);
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        const SCountryData* country = game.Country(i);
        // A country the influence owns or attacks itself does not count here, only one where it
        // stands on a side as a helper.
        if (!IsCountryUnderAttack(country) || country->owner == number || country->attacker == number)
            continue;
        const SCarriedBattleData* carried = game.CarriedBattle(i);
        for (const SBattleSide& side : carried->sides) {
            if (side.influence == influence)
                return true;
        }
    }
    return false;
}

// Such an influence keeps its members chained behind the ruler instead of in a country. The
// members are handled before the ruler, while he still heads the chain that FindPrevGeneral
// searches.
void HandleWanderingInfluence(CRunningGame& game, SInfluenceData* influence) {
    SGeneralData* ruler = influence->ruler;
    // ListOf returns a separate vector, so unlinking a member inside the loop does not disturb the
    // walk.
    for (SGeneralData* member : ListOf(ruler->next)) {
        if (!IsDoomed(member)) {
            TakeAgeTest(game, member);
            continue;
        }
        // The predecessor takes over the member's link before that link is cleared; the other way
        // round, everyone behind him would be cut off.
        if (SGeneralData* previous = FindPrevGeneral(ruler, member))
            previous->next = member->next;
        member->next = nullptr;
        BuryGeneral(member);
        if (IsHumanInfluence(game, influence)) {
            PlayFailureSe(game);
            CText text;
            FormatText(text, GetMessageText(MSG_MEMBER_DIED), RulerName(influence), member->name);
            Notify(game, text);
        }
    }
    if (IsDoomed(ruler))
        RulerDies(game, ruler);
    else
        TakeAgeTest(game, ruler);
}

void HandleCountryGenerals(CRunningGame& game, SInfluenceData* influence) {
    // The chain is copied first because a death can leave a country without an owner and change
    // the links being followed. The size test also ends the walk if the chain should loop.
    std::vector<SCountryData*> countries;
    for (SCountryData* c = influence->firstCountry; c != nullptr && countries.size() < COUNTRY_COUNT; c = c->nextCountry)
        countries.push_back(c);
    for (SCountryData* country : countries) {
        // Ownership is checked again at each country, since deaths handled earlier in this walk
        // may have changed it. Countries under attack are left out, so nobody there ages or dies
        // until a later year change.
        if (IsCountryUnderAttack(country) || country->owner != game.IndexOf(influence))
            continue;
        // The list starts with the governor, and rotating it by one puts him at the end: G, A, B
        // becomes A, B, G. Doomed officers are thus gone before a dying governor's place is
        // filled.
        std::vector<SGeneralData*> order = ListOf(country->governor);
        if (!order.empty())
            std::rotate(order.begin(), order.begin() + 1, order.end());  // the governor last
        for (SGeneralData* general : order) {
            // The order was copied before any death was handled, so each general's service is
            // checked again when his turn comes.
            if (!IsGeneralServingIn(general, country))
                continue;
            if (!IsDoomed(general)) {
                TakeAgeTest(game, general);
            } else if (influence->ruler == general) {
                // He keeps his doomed flag, so the next year change comes back to him.
                if (HelpsInAnotherCarriedBattle(game, influence))
                    continue;
                RulerDies(game, general);
                if (influence->ruler != general)
                    return;  // the influence's walk ends with its ruler
            } else {
                ServingGeneralDies(game, country, general);
            }
        }
    }
}

// ---- disasters and events ----

constexpr int DISASTER_PICTURE_KIND[2] = {4, 1};
// Entry 0 of each table belongs to disasterListA and entry 1 to disasterListB. RunSeasonEventKind
// writes the same picture and second message numbers out for its events 0 and 1, so both places
// must change together.
constexpr int DISASTER_PICTURE[2] = {14, 15};
constexpr uint32_t DISASTER_MESSAGE[2] = {509, 508};
constexpr uint32_t DISASTER_SECOND_MESSAGE[2] = {507, 506};

uint8_t* DisasterList(CRunningGame& game, int kind) {
    return kind == 0 ? game.options.disasterListA : game.options.disasterListB;
}

// A list counts as empty when no slot holds a valid country number; slots not in use hold
// NO_COUNTRY.
bool IsListEmpty(const uint8_t* list) {
    return std::all_of(list, list + DISASTER_LIST_SIZE, [](uint8_t c) { return c >= COUNTRY_COUNT; });
}

// Ignores a country that is out of range, already listed or too many for the list. The count n
// grows only when a country is really added, so the used slots stay packed at the front.
void AddToList(uint8_t* list, int& n, uint8_t country) {
    if (country >= COUNTRY_COUNT || n >= DISASTER_LIST_SIZE)
        return;
    if (std::find(list, list + n, country) != list + n)
        return;
    list[n++] = country;
}

// The marks turn the draws into a set, so a country drawn several times is struck once, and the
// effects run in country order rather than in the order drawn. Each number in struck must be a
// valid country.
void StruckCountries(CRunningGame& game, const std::vector<uint8_t>& struck, uint8_t colourKind, int effect) {
    std::fill(std::begin(game.eventMarks), std::end(game.eventMarks), uint8_t{0});
    for (uint8_t c : struck)
        game.eventMarks[c] = 1;
    for (uint8_t c = 0; c < COUNTRY_COUNT; ++c) {
        if (game.eventMarks[c] == 0)
            continue;
        game.Presenter().HighlightCountryOnMap(c, colourKind);
        ApplyDisasterEffect(game, game.Country(c), effect);
    }
}

}  // namespace

// ---- month change ----

void RunMonthChange(CRunningGame& game) {
    // With this flag set the whole month change is skipped, and date, stocks and turn order stay
    // as they stand. The flag is not cleared here.
    if ((game.options.options & OPTION_RESUME_AFTER_LOAD) != 0)
        return;
    game.eventsShown = false;
    game.captionCountry = nullptr;
    // Tested before the date moves, so a finished game keeps the month in which the land was
    // united.
    if (IsLandUnified(game)) {
        game.turn.turnFlags |= TURN_FLAG_GAME_OVER;
        return;
    }
    // Months run from 0 to 11, so reaching 12 wraps to 0 and starts a new year.
    if (++game.calendar.month >= 12) {
        game.calendar.month = 0;
        ++game.calendar.year;
        game.calendar.yearTurned = 1;
    }
    ShowGameDate(game);
    if (game.calendar.month == 0)
        RunYearChange(game);
    // Months 0, 3, 6 and 9 give seasons 0 to 3. In month 0 the year change has already run, so the
    // season's income uses the grown population.
    if (game.calendar.month % 3 == 0)
        RunSeason(game, game.calendar.month / 3);
    if (game.eventsShown) {
        game.Presenter().RepaintAllCountriesBlank();
        ShowGameDate(game);
        game.Presenter().RepaintOwnedCountries();
    }
    // The order matters: the resets may found a rebel influence and the loyalty drift may drive
    // generals away, and BuildTurnOrder must count strengths after both.
    ResetCountriesForMonth(game);
    UpdateLoyaltyForMonth(game);
    BuildTurnOrder(game);
    // Cleared only at the end because the year change and the gold income both read it; it holds
    // back growth for a single month change.
    game.options.options &= static_cast<uint8_t>(~OPTION_SKIP_GROWTH);
}

// Counts how often the owner changes while walking the countries in order. Owners 3, 3, 3 give one
// change and a united land; 3, 3, 5 give two and do not. A single ownerless or attacked country is
// enough to say no.
bool IsLandUnified(CRunningGame& game) {
    int ownerChanges = 0;
    uint8_t previous = NO_INFLUENCE;
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        const SCountryData* country = game.Country(i);
        if (country->owner == NO_INFLUENCE || IsCountryUnderAttack(country))
            return false;
        if (country->owner != previous) {
            ++ownerChanges;
            previous = country->owner;
        }
    }
    return ownerChanges == 1;
}

// ---- year change ----

void RunYearChange(CRunningGame& game) {
    // The flag holds back only the shield countdown, the population growth and the service years;
    // appearances, deaths and the time limit still run.
    if ((game.options.options & OPTION_SKIP_GROWTH) == 0) {
        for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
            SCountryData* country = game.Country(i);
            const uint8_t shield = UnrestShield(country);
            SetUnrestShield(country, shield > 0 ? static_cast<uint8_t>(shield - 1) : 0);
            const uint32_t p = country->population;
            // Growth follows the square root, so crowded countries grow more slowly in proportion:
            // 10000 people become 10350 to 10369. The sum is made in 32 bits and capped before it
            // is narrowed.
            country->population = static_cast<uint16_t>(
                std::min<uint32_t>(p + 3 * Sqrt(p) + Rand(game, 20) + 50, POPULATION_CAP));
            for (SGeneralData* g : ListOf(country->governor))
                g->serviceYears = AddByteCapped(g->serviceYears, 1, 255);
        }
    }
    RunGeneralAppearances(game);
    RunAgeingAndDeaths(game);
    const uint16_t limit = game.calendar.yearLimit;
    // The game ends as soon as the year reaches the limit, at the start of that year and not at
    // its close.
    if (limit > 0 && limit <= NO_LIMIT_ABOVE && game.calendar.year >= limit) {
        game.WaitFixTicks(ENDING_WAIT_TICKS);
        ShowTimeLimitEnding(game);
        game.Flow().ReturnToTitle();
    }
}

void RunGeneralAppearances(CRunningGame& game) {
    // Works on a copy of the pending list and rebuilds the list from those who must go on waiting.
    // Generals who are no longer pending drop out of it.
    std::vector<SGeneralData*> pending = ListOf(game.turn.pendingGenerals);
    std::vector<SGeneralData*> waiting;
    for (SGeneralData* general : pending) {
        if (general->status != GENERAL_STATUS_PENDING)
            continue;
        // BringIn is called only once the year has come, since it changes the general. An
        // appearance year of 0xFFFF keeps him waiting in every year.
        if (general->appearYear == 0xFFFF || general->appearYear > game.calendar.year || !BringIn(game, general))
            waiting.push_back(general);
    }
    game.turn.pendingGenerals = waiting.empty() ? nullptr : waiting.front();
    // Only the waiting generals are linked anew; those brought in already carry the links of the
    // list they joined.
    for (size_t i = 0; i < waiting.size(); ++i)
        waiting[i]->next = i + 1 < waiting.size() ? waiting[i + 1] : nullptr;
}

// The birth year counts as the first year of age: someone born in 160 is 41 in the year 200, and a
// lifespan of 41 is then reached.
bool IsPastLifespan(CRunningGame& game, const SGeneralData* general) {
    const int32_t age = int32_t{game.calendar.year} - int32_t{general->birthYear} + 1;
    return age >= int32_t{general->lifespan};
}

// Influences come first, then the free and hidden generals of every country. As in the other
// walks, a doomed general is buried and anyone else takes the age test.
void RunAgeingAndDeaths(CRunningGame& game) {
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        SInfluenceData* influence = game.Influence(i);
        if (influence->ruler == nullptr)
            continue;
        if (IsWanderingInfluence(influence))
            HandleWanderingInfluence(game, influence);
        else
            HandleCountryGenerals(game, influence);
    }
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        SCountryData* country = game.Country(i);
        for (SGeneralData* general : ListOf(country->freeGenerals)) {
            if (IsDoomed(general)) {
                RemoveFreeGeneral(country, general);
                BuryGeneral(general);
            } else {
                TakeAgeTest(game, general);
            }
        }
        for (SGeneralData* general : ListOf(country->hiddenGenerals)) {
            if (IsDoomed(general)) {
                RemoveHiddenGeneral(country, general);
                BuryGeneral(general);
            } else {
                TakeAgeTest(game, general);
            }
        }
    }
}

// ---- seasons ----

void RunSeason(CRunningGame& game, int season) {
    // Seasons 0 to 3 play sounds 30 to 33. Season 2 plays 33 a second time, between its two
    // disaster lists.
    game.Presenter().PlaySe(SE_SEASON_FIRST + season);
    if (!game.settings.fastMode)
        game.WaitFixTicks(SEASON_WAIT_TICKS);
    uint8_t* listA = game.options.disasterListA;
    uint8_t* listB = game.options.disasterListB;
    switch (season) {
    case 0:
        RunGoldIncome(game);
        // Both lists are wiped at the start of the year, so a disaster does not spread from one
        // year into the next.
        std::fill(listA, listA + DISASTER_LIST_SIZE, NO_COUNTRY);
        std::fill(listB, listB + DISASTER_LIST_SIZE, NO_COUNTRY);
        break;
    case 1:
        // In this season only one list spreads, and list A goes first; list B gets its turn only
        // when A is empty.
        if (!IsListEmpty(listA))
            RunDisasterList(game, 0);
        else if (!IsListEmpty(listB))
            RunDisasterList(game, 1);
        break;
    case 2:
        RunRiceHarvest(game);
        RunDisasterList(game, 0);
        game.Presenter().PlaySe(SE_WINTER);
        if (!game.settings.fastMode)
            game.WaitFixTicks(SEASON_WAIT_TICKS);
        RunDisasterList(game, 1);
        break;
    case 3:
        RunDisasterList(game, 1);
        break;
    default:
        return;
    }
    // The new event comes after the lists have spread, so a country it enters in a list is not
    // spread from until a later season.
    RunSeasonEvent(game, season);
    // The riot check follows the income or harvest, both of which have just lowered the people's
    // loyalty by up to 9.
    if (season == 0 || season == 2)
        RunRiotCheck(game);
    RunFreeGeneralMigration(game);
}

uint16_t CalcGoldIncome(CRunningGame& game, const SCountryData* country) {
    // Land value 50 and 10000 people give 60 * 65 / 10 = 390. With an owner's trust of 80 and a
    // people's loyalty of 60 the income is 390 * (30 + 20 + 10) / 12 = 1950. The divisions cut off
    // fractions at each step, so regrouping them changes the result.
    uint64_t b = (uint64_t{country->landValue} + 10) * (Sqrt(country->population) / 2 + 15) / 10;
    const SInfluenceData* owner = game.Influence(country->owner);
    if (owner != nullptr && owner->influenceByte1 == 1)
        b = b * 125 / 100;
    const uint64_t trust = owner != nullptr ? owner->trust : 0;
    const uint64_t income = b * (country->peopleLoyalty / 2 + trust / 4 + 10) / 12;
    return static_cast<uint16_t>(std::min<uint64_t>(income, 0xFFFF));
}

int32_t CalcRiceHarvest(CRunningGame& game, const SCountryData* country) {
    (void)game;
    // Generals beyond the twentieth add nothing to the harvest.
    const uint64_t n = static_cast<uint64_t>(std::min(CountGeneralsInList(country->governor), 20));
    // Land value 50, flood control 40, 10000 people and 10 generals give 85 * 100 / 10 = 850. A
    // governor's charm of 70 and a people's loyalty of 60 then make 850 * 135 = 114750 rice.
    // Without a governor charm counts as 0.
    const uint64_t c = (uint64_t{country->landValue} + country->floodControl / 2 + 15) *
                       (Sqrt(country->population) / 2 + 5 * n) / 10;
    const uint64_t charm = country->governor != nullptr ? country->governor->charm : 0;
    return static_cast<int32_t>(std::min<uint64_t>(c * (charm + country->peopleLoyalty + 5), INT32_MAX));
}

void ApplyDesertion(CRunningGame& game, SCountryData* country, uint32_t d) {
    // The cap at 30 means each general keeps at least 66 percent of his soldiers, and the
    // subtraction from 100 below cannot go negative. Even a loss of 0 still costs up to 4 points
    // of loyalty and up to 4 percent of the soldiers.
    const uint32_t loss = std::min<uint32_t>(d, 30);
    for (SGeneralData* g : ListOf(country->governor)) {
        g->loyalty = SubByteFloor(g->loyalty, loss + Rand(game, 5));
        KeepSoldiers(g, 100 - loss - Rand(game, 5));
    }
}

namespace {

// RunRiotCheck relies on this test too: it reads the owner's trust without a null check because an
// ownerless country has been ruled out here.
bool TakesIncome(const SCountryData* country) {
    return country->owner != NO_INFLUENCE && !IsCountryUnderAttack(country);
}

// The troops' pay: h = soldiers / 100; rand(h) + h / 2.
uint32_t DrawPay(CRunningGame& game, const SCountryData* country) {
    // An army of 20000 gives h = 200 and a pay between 100 and 299. Gold is charged this amount as
    // it is, rice a hundred times as much.
    const uint32_t h = SumCountrySoldiers(country) / 100;
    return Rand(game, h) + h / 2;
}

}  // namespace

void RunGoldIncome(CRunningGame& game) {
    if ((game.options.options & OPTION_SKIP_GROWTH) != 0)
        return;
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        SCountryData* country = game.Country(i);
        if (!TakesIncome(country))
            continue;
        const uint32_t gold = uint32_t{country->gold} + CalcGoldIncome(game, country) + Rand(game, 100);
        country->peopleLoyalty = SubByteFloor(country->peopleLoyalty, Rand(game, 10));
        const uint32_t pay = DrawPay(game, country);
        // When the gold falls short, the gap divided by 20 is the desertion percentage. With 200
        // gold against a pay of 500 it is 15, so each general keeps 81 to 85 percent of his
        // soldiers. The country is left with a random sum below the pay.
        if (gold < pay) {
            ApplyDesertion(game, country, (pay - gold) / 20);
            country->gold = static_cast<uint16_t>(Rand(game, pay));
        } else {
            country->gold = static_cast<uint16_t>(std::min<uint32_t>(gold - pay, GOLD_CAP));
        }
    }
}

// Works like the gold income but does not look at the skip-growth flag. The sums are made in 64
// bits because the harvest alone can fill a 32-bit integer.
void RunRiceHarvest(CRunningGame& game) {
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        SCountryData* country = game.Country(i);
        if (!TakesIncome(country))
            continue;
        const int64_t rice = int64_t{country->rice} + CalcRiceHarvest(game, country);
        country->peopleLoyalty = SubByteFloor(country->peopleLoyalty, Rand(game, 10));
        const uint32_t pay = DrawPay(game, country);
        const int64_t need = int64_t{pay} * 100;
        // A gap of 12000 rice means a desertion of 12 percent. What remains in store is drawn anew
        // and stays below the full need, as it is at most 80 for each unit of pay against 100.
        if (rice < need) {
            ApplyDesertion(game, country, static_cast<uint32_t>((need - rice) / 1000));
            country->rice = static_cast<int32_t>(Rand(game, pay) * 80);
        } else {
            country->rice = static_cast<int32_t>(std::min<int64_t>(rice - need, RICE_CAP));
        }
    }
}

// Moves a disaster on: each listed country passes it to a random neighbour and, in 80 percent of
// cases, to a second draw. The countries reached are struck and become the new list, so a country
// listed before is hit again only if a neighbour passes the disaster back.
void RunDisasterList(CRunningGame& game, int kind) {
    uint8_t* list = DisasterList(game, kind);
    if (IsListEmpty(list))
        return;
    uint8_t spread[DISASTER_LIST_SIZE];
    std::fill(spread, spread + DISASTER_LIST_SIZE, NO_COUNTRY);
    int n = 0;
    for (int i = 0; i < DISASTER_LIST_SIZE; ++i) {
        const SCountryData* country = game.Country(list[i]);
        if (country == nullptr)
            continue;
        AddToList(spread, n, RandomNeighbour(game, country));
        if (Roll(game, 80))
            AddToList(spread, n, RandomNeighbour(game, country));
    }
    OpenEventDialog(game, DISASTER_PICTURE_KIND[kind], DISASTER_PICTURE[kind], GetMessageText(DISASTER_MESSAGE[kind]),
                    GetMessageText(DISASTER_SECOND_MESSAGE[kind]));
    for (int i = 0; i < n; ++i) {
        game.Presenter().HighlightCountryOnMap(spread[i], static_cast<uint8_t>(kind));
        ApplyDisasterEffect(game, game.Country(spread[i]), kind);
    }
    // The unused slots are copied as well, which clears old entries when the new list is shorter.
    std::copy(spread, spread + DISASTER_LIST_SIZE, list);
    CloseEventDialog(game);
}

void RunSeasonEvent(CRunningGame& game, int season) {
    // Only seasons 0 and 1 bring a new event. The chance rises with the level: a SignedLevel of 2
    // gives 30 percent.
    if (season > 1 || !Roll(game, 20 + 5 * SignedLevel(game)))
        return;
    int event = 0;
    if (season == 0) {
        event = static_cast<int>(Rand(game, 2));
    } else if (!IsListEmpty(game.options.disasterListA)) {
        // While list A is active event 0 is not drawn, as it would overwrite that list. Events 2
        // and 3 share 80 percent and event 1 gets the rest. The next branch does the same for list
        // B and event 1.
        event = Roll(game, 80) ? 2 + static_cast<int>(Rand(game, 2)) : 1;
    } else if (!IsListEmpty(game.options.disasterListB)) {
        event = Roll(game, 80) ? 2 + static_cast<int>(Rand(game, 2)) : 0;
    } else {
        event = Roll(game, 70) ? 2 + static_cast<int>(Rand(game, 2)) : static_cast<int>(Rand(game, 2));
    }
    RunSeasonEventKind(game, event);
}

// Events 0 and 1 strike one country and restart their disaster list from it, so RunDisasterList
// can spread them later. Events 2 and 3 strike up to ten countries at once and leave no list
// behind.
void RunSeasonEventKind(CRunningGame& game, int event) {
    std::vector<uint8_t> struck;
    CText text;
    switch (event) {
    case 0: {
        const uint8_t c = static_cast<uint8_t>(Rand(game, COUNTRY_COUNT));
        struck.push_back(c);
        std::fill(game.options.disasterListA, game.options.disasterListA + DISASTER_LIST_SIZE, NO_COUNTRY);
        game.options.disasterListA[0] = c;
        FormatText(text, GetMessageText(514), uint32_t{c} + 1);
        OpenEventDialog(game, 4, 14, text, GetMessageText(507));
        break;
    }
    case 1: {
        // Event 1 picks among the countries with at least 20000 people, and among all of them only
        // when none is that crowded.
        std::vector<uint8_t> crowded;
        for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
            if (game.Country(i)->population >= 20000)
                crowded.push_back(i);
        }
        const uint8_t c = crowded.empty() ? static_cast<uint8_t>(Rand(game, COUNTRY_COUNT))
                                          : crowded[Rand(game, static_cast<uint32_t>(crowded.size()))];
        struck.push_back(c);
        std::fill(game.options.disasterListB, game.options.disasterListB + DISASTER_LIST_SIZE, NO_COUNTRY);
        game.options.disasterListB[0] = c;
        FormatText(text, GetMessageText(515), uint32_t{c} + 1);
        OpenEventDialog(game, 1, 15, text, GetMessageText(506));
        break;
    }
    case 2: {
        std::vector<uint8_t> rivers;
        for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
            if (game.Country(i)->river != 0)
                rivers.push_back(i);
        }
        // Leaves before the dialog is opened, so without any river country nothing is shown or
        // struck.
        if (rivers.empty())
            return;
        // Makes 1 to 10 draws. The same country may come up more than once, so fewer countries
        // than draws can be struck.
        const uint32_t draws = 1 + Rand(game, 10);
        for (uint32_t k = 0; k < draws; ++k)
            struck.push_back(rivers[Rand(game, static_cast<uint32_t>(rivers.size()))]);
        OpenEventDialog(game, 6, 16, GetMessageText(512), GetMessageText(513));
        break;
    }
    case 3: {
        const uint32_t draws = 1 + Rand(game, 10);
        for (uint32_t k = 0; k < draws; ++k)
            struck.push_back(static_cast<uint8_t>(Rand(game, COUNTRY_COUNT)));
        OpenEventDialog(game, 5, 17, GetMessageText(510), GetMessageText(511));
        break;
    }
    default:
        return;
    }
    // The event number serves as both the map colour and the effect kind, so the cases here and
    // those in ApplyDisasterEffect must keep the same numbering.
    StruckCountries(game, struck, static_cast<uint8_t>(event), event);
    CloseEventDialog(game);
}

// Cuts the price to 80 percent but not below a random floor of 10 to 14. A price of 50 becomes 40;
// a price of 10 would become 8 and is lifted to the floor instead, so a very low price can rise.
void LowerRicePrice(CRunningGame& game, SCountryData* country) {
    const uint32_t x = PercentOf(country->ricePrice, 80);
    const uint32_t floor = Rand(game, 5) + 10;
    country->ricePrice = static_cast<uint8_t>(floor < x ? x : floor);
}

void ApplyDisasterEffect(CRunningGame& game, SCountryData* country, int kind) {
    if (country == nullptr)
        return;
    const bool underAttack = IsCountryUnderAttack(country);
    // Read once at the start, so every loss below is worked out from the flood control as it was
    // before the disaster lowers it.
    const uint32_t flood = country->floodControl;
    switch (kind) {
    case 0:
        country->peopleLoyalty = PctByte(country->peopleLoyalty, Rand(game, 21) + 70);
        country->landValue = PctByte(country->landValue, Rand(game, 21) + 50);
        // Leaves half the stock plus 0 to 20 percent: 10000 rice become 5000 to 7000. Dividing by
        // 100 before multiplying keeps the product small.
        country->rice = static_cast<int32_t>(Rand(game, 21) * (country->rice / 100) + country->rice / 2);
        LowerRicePrice(game, country);
        break;
    case 1:
        country->peopleLoyalty = PctByte(country->peopleLoyalty, Rand(game, 21) + 50);
        // The added 1 keeps the population from falling to 0.
        country->population = static_cast<uint16_t>(
            std::min<uint32_t>(PercentOf(country->population, Rand(game, 16) + 75) + 1, POPULATION_CAP));
        // A besieged country keeps its soldiers; its generals are kept busy all the same.
        for (SGeneralData* g : ListOf(country->governor)) {
            if (!underAttack)
                KeepSoldiers(g, Rand(game, 6) + 80);
            // Keeps the high nibble and raises the low one to the draw if that is larger, so a
            // longer countdown already running is not cut short.
            g->busy = static_cast<uint8_t>((g->busy & 0xF0) |
                                           std::max<uint32_t>(g->busy & 0x0F, LcgBelow(game, 4)));
        }
        break;
    case 2:
        // Flood control softens most of this disaster's losses. At 60 the country keeps 80 to 87
        // percent of its people's loyalty, 75 to 80 percent of its land value, 85 to 90 percent of
        // its soldiers and 87 to 92 percent of its people.
        country->peopleLoyalty = PctByte(country->peopleLoyalty, flood / 3 + Rand(game, 8) + 60);
        country->landValue = PctByte(country->landValue, Rand(game, 6) + flood / 2 + 45);
        // As with the disaster above, the soldiers of a country under attack are spared, while its
        // people and land are not.
        if (!underAttack) {
            for (SGeneralData* g : ListOf(country->governor))
                KeepSoldiers(g, Rand(game, 6) + flood / 4 + 70);
        }
        country->population = static_cast<uint16_t>(
            std::min<uint32_t>(PercentOf(country->population, Rand(game, 6) + flood / 5 + 75) + 1, POPULATION_CAP));
        country->floodControl = PctByte(country->floodControl, Rand(game, 16) + 75);
        LowerRicePrice(game, country);
        break;
    case 3:
        country->peopleLoyalty = PctByte(country->peopleLoyalty, Rand(game, 10) + 90);
        country->landValue = PctByte(country->landValue, flood / 3 + Rand(game, 8) + 60);
        country->floodControl = PctByte(country->floodControl, Rand(game, 21) + 60);
        break;
    default:
        break;
    }
}

void RunRiotCheck(CRunningGame& game) {
    // Trust, charm and luck must reach a threshold that falls as the people's loyalty rises. With
    // a SignedLevel of 1 and a loyalty of 30 it is 50 - 10 = 40; a trust of 40 and a charm of 50
    // give 30 plus a draw of 0 to 24, so ten draws out of 25 end in a riot.
    const int32_t threshold = 45 + 5 * SignedLevel(game);
    std::vector<SCountryData*> rioting;
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        SCountryData* country = game.Country(i);
        if (!TakesIncome(country) || UnrestShield(country) != 0)
            continue;
        const SInfluenceData* owner = game.OwnerOf(country);
        const int32_t charm = country->governor != nullptr ? country->governor->charm : 0;
        const int32_t calm = (int32_t{owner->trust} + charm) / 3 + static_cast<int32_t>(Rand(game, 25));
        if (calm < threshold - country->peopleLoyalty / 3)
            rioting.push_back(country);
    }
    // All rioting countries are gathered first, so they share a single dialog, and none opens when
    // there are none.
    if (rioting.empty())
        return;
    OpenEventDialog(game, RIOT_PICTURE_KIND, RIOT_PICTURE, GetMessageText(MSG_RIOT), GetMessageText(MSG_RIOT_2));
    for (SCountryData* country : rioting) {
        ApplyRiotEffect(game, country);
        game.Presenter().HighlightCountryOnMap(game.IndexOf(country), RIOT_COLOUR_KIND);
    }
    CloseEventDialog(game);
}

void ApplyRiotEffect(CRunningGame& game, SCountryData* country) {
    country->peopleLoyalty = PctByte(country->peopleLoyalty, Rand(game, 21) + 10);
    country->landValue = PctByte(country->landValue, Rand(game, 21) + 50);
    country->gold = PctWord(country->gold, Rand(game, 21) + 50);
    country->rice = static_cast<int32_t>(Rand(game, 21) * (country->rice / 100) + country->rice / 2);
    for (SGeneralData* g : ListOf(country->governor))
        KeepSoldiers(g, Rand(game, 21) + 60);
    const uint16_t before = country->population;
    // Of 10000 people 6001 to 8001 stay. The difference goes to one random neighbour, where
    // anything above the population cap is lost.
    const uint16_t after = static_cast<uint16_t>(std::min<uint32_t>(PercentOf(before, Rand(game, 21) + 60) + 1, POPULATION_CAP));
    country->population = after;
    // The people who flee go to a neighbour; an empty country, which the +1 grows, sends nobody.
    if (SCountryData* neighbour = game.Country(RandomNeighbour(game, country)); neighbour != nullptr && before > after)
        neighbour->population = AddWordCapped(neighbour->population, before - after, POPULATION_CAP);
    // Set after the losses, so the country is spared further riots until the year changes have
    // counted the shield down.
    SetUnrestShield(country, UNREST_SHIELD_FULL);
}

// Lets free generals drift towards neighbours with a trusted owner and loyal people. A mover may
// enter a country this loop reaches later, and he is marked as having acted.
void RunFreeGeneralMigration(CRunningGame& game) {
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        SCountryData* country = game.Country(i);
        for (SGeneralData* general : ListOf(country->freeGenerals)) {
            if (!IsGeneralAvailable(general) || Roll(game, 50))
                continue;
            // A sleeper of a human influence stays where he is, and one of any other influence
            // stays in 70 percent of cases.
            if ((general->flags & GENERAL_FLAG_SLEEPER) != 0) {
                const SInfluenceData* master = game.Influence(general->sleeperFor);
                if (IsHumanInfluence(game, master) || Roll(game, 70))
                    continue;
            }
            SCountryData* best = nullptr;
            int32_t bestScore = 0;
            for (uint8_t slot : country->neighbours) {
                SCountryData* neighbour = game.Country(slot);
                if (neighbour == nullptr)
                    continue;
                const SInfluenceData* owner = game.OwnerOf(neighbour);
                // A trust of 80 and a people's loyalty of 60 score 80 + 30 + 1 = 111; an ownerless
                // country counts as trust 20. The added 1 lets even the poorest neighbour beat the
                // starting score of 0.
                const int32_t score = (owner != nullptr ? owner->trust : 20) + neighbour->peopleLoyalty / 2 + 1;
                // Each better neighbour is accepted only half the time, so the highest score does
                // not always win. If none is accepted the general stays.
                if (score > bestScore && Roll(game, 50)) {
                    best = neighbour;
                    bestScore = score;
                }
            }
            if (best == nullptr)
                continue;
            RemoveFreeGeneral(country, general);
            general->next = nullptr;
            AddFreeGeneral(game, best, general);
            MarkGeneralActed(general);
        }
    }
}

// ---- monthly resets ----

void ResetCountriesForMonth(CRunningGame& game) {
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        SCountryData* country = game.Country(i);
        country->countryFlags &= static_cast<uint8_t>(~(COUNTRY_FLAG_ACTED | COUNTRY_FLAG_MONTHLY));
        country->trade &= static_cast<uint8_t>(~(COUNTRY_TRADE_LEVY_TAKEN | COUNTRY_TRADE_BATTLE_FOUGHT));
        const SInfluenceData* owner = game.OwnerOf(country);
        bool merchant = false;
        if (owner != nullptr)
            merchant = Roll(game, owner->trust / 4 + 10 * (6 - SignedLevel(game)));
        if (merchant)
            country->trade |= COUNTRY_TRADE_MERCHANT_VISITS;
        else
            country->trade &= static_cast<uint8_t>(~COUNTRY_TRADE_MERCHANT_VISITS);
        // Only the free generals are reset here. Serving ones get the same treatment in
        // DriftLoyaltyOfCountry, which is not run for countries under attack, so there their marks
        // and countdowns stay as they are.
        for (SGeneralData* g : ListOf(country->freeGenerals)) {
            g->flags &= static_cast<uint8_t>(~GENERAL_FLAG_ACTED);
            DecrementNibbles(g);
        }
        // A rebellion is considered only while fewer than INFLUENCE_COUNT influences are present,
        // since the rebel becomes an influence of his own.
        if (game.calendar.presentInfluences >= INFLUENCE_COUNT || owner == nullptr || IsCountryUnderAttack(country))
            continue;
        SGeneralData* governor = country->governor;
        if (governor == nullptr || IsRuler(game, governor) || (governor->flags & GENERAL_FLAG_SLEEPER) != 0)
            continue;
        // Ambition pushes towards revolt, loyalty and duty hold it back. A SignedLevel of 2,
        // ambition 70, loyalty 40 and duty 30 give 20 + 5 + 70 - 70 = 25 percent; a negative
        // result counts as 0. A stirred governor rebels without a roll.
        const int32_t chance = 10 * SignedLevel(game) + 5 + governor->ambition - (governor->loyalty + governor->duty);
        const bool rebels = (governor->flags & GENERAL_FLAG_STIRRED) != 0 || Roll(game, std::max(chance, 0));
        if (rebels)
            FoundRebelInfluence(game, country, governor);
    }
}

// In 4 percent of months the price jumps to anything from 10 to 90. Otherwise it moves up or down
// by at most 9, and when it passes 70 or drops under 20 it is drawn afresh between 30 and 60,
// which keeps it from settling at an extreme.
void DriftRicePrice(CRunningGame& game, SCountryData* country) {
    if (Roll(game, 4)) {
        country->ricePrice = static_cast<uint8_t>(Rand(game, 81) + 10);
    } else if (Roll(game, 50)) {
        country->ricePrice = AddByteCapped(country->ricePrice, Rand(game, 10), 100);
        if (country->ricePrice > 70)
            country->ricePrice = static_cast<uint8_t>(Rand(game, 31) + 30);
    } else {
        country->ricePrice = SubByteFloor(country->ricePrice, Rand(game, 10));
        if (country->ricePrice < 20)
            country->ricePrice = static_cast<uint8_t>(Rand(game, 31) + 30);
    }
}

namespace {

// A disloyal officer leaves his country for a free life in a neighbouring one.
void GeneralLeaves(CRunningGame& game, SCountryData* country, SGeneralData* general, SInfluenceData* influence) {
    DetachGeneralFromCountry(game, country, general);
    if (IsHumanInfluence(game, influence)) {
        PlayFailureSe(game);
        CText text;
        FormatText(text, GetMessageText(MSG_GENERAL_LEFT), RulerName(influence), uint32_t{game.IndexOf(country)} + 1,
                   general->name);
        Notify(game, text);
    }
    // With no neighbour to go to, he is released as a free general in the country he has just
    // left.
    SCountryData* neighbour = game.Country(RandomNeighbour(game, country));
    ReleaseGeneral(game, neighbour != nullptr ? neighbour : country, general);
}

void DriftLoyaltyOfCountry(CRunningGame& game, SInfluenceData* influence, SCountryData* country, uint32_t baseLoss,
                           uint32_t leaveBelow) {
    const SGeneralData* ruler = influence->ruler;
    // Walks a copied list, since GeneralLeaves takes generals out of the country during the loop.
    for (SGeneralData* g : ListOf(country->governor)) {
        if (!IsGeneralServingIn(g, country))
            continue;
        if ((influence->flags & INFLUENCE_FLAG_CLEAR_BUSY) != 0)
            g->busy = 0;
        g->flags &= static_cast<uint8_t>(~GENERAL_FLAG_ACTED);
        DecrementNibbles(g);
        if ((g->flags & GENERAL_FLAG_SLEEPER) != 0) {
            const SInfluenceData* master = game.Influence(g->sleeperFor);
            // Once the influence he secretly works for has no ruler left, the sleeper becomes an
            // ordinary general.
            if (master == nullptr || master->ruler == nullptr) {
                ClearGeneralSecretFlags(g);
            } else {
                // An active sleeper wears down the whole country: each general in the list,
                // himself included, loses up to 2 points of loyalty.
                for (SGeneralData* other : ListOf(country->governor))
                    other->loyalty = SubByteFloor(other->loyalty, Rand(game, 3));
                // A sleeper who is no kin of his master may turn honest after more than three
                // years beyond the saved service years. With 5 saved that is from the ninth year
                // on, and a duty of 80 gives 51 - 40 = 11 percent a month.
                if (!AreKin(g, master->ruler) && g->serviceYears > uint32_t{g->savedServiceYears} + 3 &&
                    Roll(game, 51 - g->duty / 2))
                    ClearGeneralSecretFlags(g);
            }
        }
        // Kin of the ruler do not drift. For others the distance is the chance of a loss: at a
        // distance of 30 loyalty is at risk in 30 percent of months.
        if (AreKin(g, ruler) || Roll(game, 100 - static_cast<int32_t>(CompatibilityDistance(g, ruler))))
            continue;
        const uint32_t base = g->exFlag1 == 1 ? baseLoss / 2 : baseLoss;
        // Service years are taken off the base: a base of 8 and 3 years leave 5, so 0 to 4 points
        // are lost.
        const uint32_t loss = base > g->serviceYears ? base - g->serviceYears : 0;
        g->loyalty = SubByteFloor(g->loyalty, Rand(game, loss));
        // A governor may lose loyalty but does not walk out here; his way out is the revolt in
        // ResetCountriesForMonth.
        if (g != country->governor && g->loyalty < leaveBelow)
            GeneralLeaves(game, country, g, influence);
    }
}

}  // namespace

void UpdateLoyaltyForMonth(CRunningGame& game) {
    // Drawn once, so the same limit holds for every influence this month. A SignedLevel of 2 gives
    // 20 to 29.
    const uint32_t leaveBelow = Rand(game, 10) + 5 * static_cast<uint32_t>(SignedLevel(game)) + 10;
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        SInfluenceData* influence = game.Influence(i);
        if (influence->ruler == nullptr || influence->firstCountry == nullptr)
            continue;
        influence->flags &= static_cast<uint8_t>(~(INFLUENCE_FLAG_TURN_INTERRUPTED | INFLUENCE_FLAG_ADVICE_GIVEN));
        if (influence->jointFrontPartner != NO_INFLUENCE) {
            // A joint front lasts over two of these updates: the first marks it as started, the
            // second finds the mark and ends the partnership.
            if ((influence->flags & INFLUENCE_FLAG_JOINT_FRONT_STARTED) != 0) {
                influence->flags &= static_cast<uint8_t>(~INFLUENCE_FLAG_JOINT_FRONT_STARTED);
                influence->jointFrontPartner = NO_INFLUENCE;
            } else {
                influence->flags |= INFLUENCE_FLAG_JOINT_FRONT_STARTED;
            }
        }
        // A trust of 100 or more gives a base of 2, a trust of 40 gives 8 and a trust of 0 gives
        // 12.
        const uint32_t baseLoss = (100 - std::min<uint32_t>(influence->trust, 100)) / 10 + 2;
        std::vector<SCountryData*> countries;
        for (SCountryData* c = influence->firstCountry; c != nullptr && countries.size() < COUNTRY_COUNT;
             c = c->nextCountry)
            countries.push_back(c);
        for (SCountryData* country : countries) {
            // A country the ruler governs in person cannot stay delegated.
            if (country->governor != nullptr && country->governor == influence->ruler)
                country->countryFlags &= static_cast<uint8_t>(~COUNTRY_FLAG_DELEGATED);
            // Under attack the rice price only goes through LowerRicePrice, and the generals'
            // loyalty does not drift.
            if (IsCountryUnderAttack(country)) {
                LowerRicePrice(game, country);
                continue;
            }
            DriftRicePrice(game, country);
            DriftLoyaltyOfCountry(game, influence, country, baseLoss, leaveBelow);
        }
    }
}

// ---- turn order ----

namespace {

// Orders the countries behind the capital by their governors' average stat, highest first, with the exchange
// sort the rules use; countries under attack are not moved forward.
void OrderCountriesOfInfluence(SInfluenceData* influence) {
    SCountryData* chain[COUNTRY_COUNT];
    int n = 0;
    for (SCountryData* c = influence->firstCountry; c != nullptr && n < COUNTRY_COUNT; c = c->nextCountry)
        chain[n++] = c;
    // The first country stays in place, so there is something to sort only with two more behind
    // it. The order is also left alone when the first country is under attack or not governed by
    // the ruler.
    if (n < 3 || IsCountryUnderAttack(chain[0]) || chain[0]->governor != influence->ruler)
        return;
    for (int i = 1; i < n; ++i) {
        uint32_t best = GetAverageStat(chain[i]->governor);
        for (int j = i + 1; j < n; ++j) {
            const uint32_t average = GetAverageStat(chain[j]->governor);
            // With averages of 50, 70 and 60 behind the capital, the passes give 70, 50, 60 and
            // then 70, 60, 50. A country under attack is never pulled forward, but it can be
            // pushed back when a better one takes its place.
            if (!IsCountryUnderAttack(chain[j]) && average > best) {
                std::swap(chain[i], chain[j]);
                best = average;
            }
        }
    }
    for (int i = 0; i < n; ++i)
        chain[i]->nextCountry = i + 1 < n ? chain[i + 1] : nullptr;
    influence->firstCountry = chain[0];
}

}  // namespace

// Each general counts 10 and every 100 soldiers of a country count 1: 8 generals with 12000
// soldiers make 80 + 120 = 200. Countries under attack add nothing, and the step count ends the
// walk on a looping chain.
uint16_t CalcInfluenceStrength(const SInfluenceData* influence) {
    uint32_t strength = 0;
    int steps = 0;
    for (const SCountryData* c = influence->firstCountry; c != nullptr && steps < COUNTRY_COUNT;
         c = c->nextCountry, ++steps) {
        if (!IsCountryUnderAttack(c))
            strength += static_cast<uint32_t>(CountGeneralsInList(c->governor)) * 10 + SumCountrySoldiers(c) / 100;
    }
    return static_cast<uint16_t>(std::min<uint32_t>(strength, 0xFFFF));
}

void BuildTurnOrder(CRunningGame& game) {
    SInfluenceData** order = game.turn.turnOrder;
    int n = 0;
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        SInfluenceData* influence = game.Influence(i);
        // An influence without a ruler or without a country gets no turn.
        if (influence->ruler == nullptr || influence->firstCountry == nullptr)
            continue;
        OrderCountriesOfInfluence(influence);
        influence->strength = CalcInfluenceStrength(influence);
        order[n++] = influence;
    }
    // The slots behind the last influence are cleared so that none from the month before stays in
    // the order.
    for (int i = n; i < TURN_ORDER_SIZE; ++i)
        order[i] = nullptr;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            // Sorts by rising strength, so the weakest influence moves first.
            if (order[j]->strength < order[i]->strength)
                std::swap(order[i], order[j]);
        }
    }
}

uint16_t SeasonPicture(uint8_t month) {
    // One picture for each season: month 7 falls in season 2 and shows 393.
    constexpr uint16_t PICTURES[4] = {395, 394, 393, 396};
    return PICTURES[(month / 3) % 4];
}

void ShowGameDate(CRunningGame& game) {
    game.Presenter().ShowGameDate(game.calendar.year, game.calendar.month, SeasonPicture(game.calendar.month));
}

// Fast mode overrides the player's setting with one second. Otherwise settings up to 3 wait two
// seconds, 4 and 5 wait four, and higher ones six.
uint32_t MessageSpeedMilliseconds(CRunningGame& game) {
    if (game.settings.fastMode)
        return 1000;
    const uint8_t speed = game.options.messageWait;
    return speed <= 3 ? 2000 : (speed <= 5 ? 4000 : 6000);
}

void WaitByMessageSpeed(CRunningGame& game) { game.Pump().WaitMilliseconds(MessageSpeedMilliseconds(game)); }
