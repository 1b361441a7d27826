/*
 * Works out what the commands of a turn yield and applies the results to the current country, its
 * generals and its influence. The Calc and GetMax functions only compute a gain or a limit from
 * game.turn, while the others change records. Several of the changing functions subtract without a
 * floor, so the limits have to be respected before they are called. Gains are built from integer
 * square roots, which makes each further piece of gold or rice worth less than the one before.
 * Moving an army ties the parts together: generals, goods, ownership, delegation and the end of
 * the turn.
 */
#include "game/CommandEffects.h"
#include "game/GameLimits.h"
#include "game/TurnShortcuts.h"

#include "app/util/TextRoutines.h"
#include "game/CRunningGame.h"
#include "game/CappedArithmetic.h"
#include "game/CountryTurn.h"
#include "game/GameDataOps.h"
#include "game/RulesRandom.h"
#include "game/InfluenceChains.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint16_t FULL_UNIT = 10000;

// IntSqrt takes a signed 32-bit number, so larger input is cut to INT32_MAX first and the root
// stops growing at about 46,340.
uint32_t Sqrt64(uint64_t n) {
    return static_cast<uint32_t>(IntSqrt(static_cast<int32_t>(std::min<uint64_t>(n, INT32_MAX))));
}
uint8_t SaturateByte(uint64_t value) { return static_cast<uint8_t>(std::min<uint64_t>(value, 255)); }

uint32_t SortKey(const SGeneralData* g, int key) {
    switch (key) {
    case 1: return g->intellect;
    case 2: return g->power;
    case 3: return g->charm;
    case 4: return g->soldiers;
    case 5: return g->loyalty;
    case 6: return g->armedSoldiers;
    default: return 0;
    }
}

}  // namespace

// The strategist advises only while he serves in the current country; otherwise the result is
// null, which StrategistForecast accepts.
SGeneralData* GetAdvisingStrategist(CRunningGame& game) {
    SInfluenceData* influence = game.turn.currentInfluence;
    if (influence == nullptr || influence->strategist == nullptr)
        return nullptr;
    return IsGeneralServingIn(influence->strategist, game.turn.currentCountry) ? influence->strategist : nullptr;
}

bool StrategistForecast(CRunningGame& game, const SGeneralData* strategist, bool outcome, bool cautious) {
    if (strategist == nullptr)
        return false;
    // The chance of a wrong forecast; above intellect 100 it stays at 0 instead of wrapping to near-certain.
    if (!RollPercent(game, 200 - 2 * int32_t{strategist->intellect}))
        return outcome;
    // Caution turns most wrong forecasts back into right ones. With intellect 80 the first roll
    // errs in 40 percent of cases, and 30 percent of those stay wrong, which leaves 12 percent.
    if (cautious && !RollPercent(game, 30))
        return outcome;
    return !outcome;
}

bool NoCountryUnderAttack(CRunningGame& game) {
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        if (IsCountryUnderAttack(game.Country(i)))
            return false;
    }
    return true;
}

// NO_COUNTRY is refused up front, so an entry of that value among the neighbours cannot count as a
// match.
bool IsNeighbourCountry(const SCountryData* country, uint8_t number) {
    return country != nullptr && number != NO_COUNTRY &&
           std::find(std::begin(country->neighbours), std::end(country->neighbours), number) !=
               std::end(country->neighbours);
}

bool CurrentCountryHasMerchant(CRunningGame& game) {
    const SCountryData* country = game.turn.currentCountry;
    return country != nullptr &&
           (country->trade & (COUNTRY_TRADE_MERCHANT_STAYS | COUNTRY_TRADE_MERCHANT_VISITS)) != 0;
}

// A joint front holds only while its target still has the owner recorded with it. Once the target
// changes hands, the partner and the started flag are cleared together.
void ValidateJointFront(CRunningGame& game) {
    SInfluenceData* influence = game.turn.currentInfluence;
    if (influence == nullptr || influence->jointFrontPartner == NO_INFLUENCE)
        return;
    const SCountryData* target = game.Country(influence->jointFrontTarget);
    if (target != nullptr && target->owner == influence->jointFrontTargetOwner)
        return;
    influence->jointFrontPartner = NO_INFLUENCE;
    influence->flags &= static_cast<uint8_t>(~INFLUENCE_FLAG_JOINT_FRONT_STARTED);
}

// Sorts the serving generals by the key, highest first, and relinks the chain. The governor is the
// head of the list and stays there, so only the entries behind him are sorted and fewer than 3
// leave nothing to do. Equal values keep their order, as does the whole list for an unknown key.
void ReorderCountryGenerals(SCountryData* country, int key) {
    std::vector<SGeneralData*> list = ServingOf(country);
    if (list.size() < 3)
        return;
    std::stable_sort(list.begin() + 1, list.end(), [key](const SGeneralData* a, const SGeneralData* b) {
        return SortKey(a, key) > SortKey(b, key);
    });
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->next = i + 1 < list.size() ? list[i + 1] : nullptr;
    country->governor = list.front();
}

uint16_t GetMaxGoldTransfer(CRunningGame& game, const SCountryData* target) {
    const SCountryData* current = game.turn.currentCountry;
    if (current == nullptr || target == nullptr)
        return 0;
    // The lesser of what we hold and the room left at the target. The inner minimum makes the room
    // 0, not negative, when the target is already above the cap.
    return std::min<uint16_t>(current->gold, static_cast<uint16_t>(GOLD_CAP - std::min(target->gold, GOLD_CAP)));
}

int32_t GetMaxRiceTransfer(CRunningGame& game, const SCountryData* target) {
    const SCountryData* current = game.turn.currentCountry;
    if (current == nullptr || target == nullptr)
        return 0;
    return std::max<int32_t>(0, std::min<int32_t>(current->rice, RICE_CAP - std::min(target->rice, RICE_CAP)));
}

// Whatever exceeds the caps is lost, not returned to the sender.
void DeliverShipment(SCountryData* country, const SShipment& shipment) {
    if (country == nullptr)
        return;
    country->gold = AddWordCapped(country->gold, shipment.gold, GOLD_CAP);
    country->rice = static_cast<int32_t>(std::min<int64_t>(int64_t{country->rice} + shipment.rice, RICE_CAP));
}

// There is no floor here, so the shipment must not exceed the country's stock. GetMaxGoldTransfer
// and GetMaxRiceTransfer give amounts within it.
void LoadShipment(SCountryData* country, const SShipment& shipment) {
    if (country == nullptr)
        return;
    country->gold = static_cast<uint16_t>(country->gold - shipment.gold);
    country->rice -= shipment.rice;
}

// Averages the charm of governor and general, then weighs the root of the rice against the root of
// the population. With charms 80 and 90, 10,000 rice, population 2,500 and level 1, this is 85 x
// 100 / (50 x 7) = 24.
uint8_t CalcCharityGain(CRunningGame& game, const SGeneralData* general, int32_t rice) {
    const SCountryData* country = game.turn.currentCountry;
    if (country == nullptr || general == nullptr || country->peopleLoyalty >= 100)
        return 0;
    const uint32_t governorCharm = country->governor != nullptr ? country->governor->charm : 0;
    const uint32_t gain = MulDivChecked((governorCharm + general->charm) / 2, Sqrt64(static_cast<uint64_t>(std::max(rice, 0))),
                                        Sqrt64(country->population) * (Level(game) + 6));
    return SaturateByte(gain);
}

// The nearer the value is to 100, the less the gold counts, down to about half. With charm 40,
// intellect 80, 500 gold, value 40 and level 3: s is 100, p is 400, the root is 200, divided by 2
// gives 100, whose root is 10, and less the level leaves 7.
uint8_t CalcDevelopmentFormula(CRunningGame& game, const SGeneralData* general, uint32_t gold, uint8_t value) {
    if (general == nullptr || value >= 100)
        return 0;
    const uint32_t s = SaturateByte(uint32_t{general->charm} / 2 + general->intellect);
    const uint32_t p = PercentOf(gold, 100 - value / 2);
    uint32_t x = Sqrt64(uint64_t{s} * p);
    const uint32_t divisor = std::max<uint32_t>((Level(game) + 1) / 2, 1);
    x = SaturateByte(Sqrt64(x / divisor));
    // The minimum keeps the result at 0 when the level exceeds the gain, where a plain subtraction
    // would wrap.
    return static_cast<uint8_t>(x - std::min(x, Level(game)));
}

uint8_t CalcDevelopGain(CRunningGame& game, const SGeneralData* general, uint32_t gold) {
    const SCountryData* country = game.turn.currentCountry;
    return country != nullptr ? CalcDevelopmentFormula(game, general, gold, country->landValue) : 0;
}

uint8_t CalcFloodControlGain(CRunningGame& game, const SGeneralData* general, uint32_t gold) {
    const SCountryData* country = game.turn.currentCountry;
    return country != nullptr ? CalcDevelopmentFormula(game, general, gold, country->floodControl) : 0;
}

uint8_t CalcRewardLoyaltyGain(CRunningGame& game, const SGeneralData* general, uint32_t gold) {
    const SCountryData* country = game.turn.currentCountry;
    if (general == nullptr || general->loyalty == 100)
        return 0;
    // A gold of 0 is valued like 100. With a governor's charm of 80 that gives 100 x 80 / 400 =
    // 20, plus the random part. The gain is not limited to the loyalty still missing to 100.
    const uint64_t worth = gold != 0 ? gold : 100;
    const uint64_t charm = country != nullptr && country->governor != nullptr ? country->governor->charm : 0;
    return SaturateByte(RandBelowByte(game, 2) + worth * charm / 400);
}

void BuyRice(CRunningGame& game, int32_t amount) {
    SCountryData* country = game.turn.currentCountry;
    if (country == nullptr || amount <= 0 || country->ricePrice == 0)
        return;
    // The price is rice per piece of gold, and the cost is rounded up: 1,001 rice at price 10
    // costs 101. The gold must cover it, since the subtraction below has no floor.
    const uint32_t cost = (static_cast<uint32_t>(amount) + country->ricePrice - 1) / country->ricePrice;
    country->gold = static_cast<uint16_t>(country->gold - cost);
    country->rice = static_cast<int32_t>(std::min<int64_t>(int64_t{country->rice} + amount, INT32_MAX));
}

// Each unit of n stands for 100 soldiers and costs 10 gold, 100 rice and 1 of the population.
// Loyalty first shrinks with the share of people left, then by a random amount bounded by n / 50.
// Loyalty 80 with population 2,000 and n 500 falls to 60 before the random loss.
void ApplyConscription(CRunningGame& game, uint32_t n) {
    SCountryData* country = game.turn.currentCountry;
    if (country == nullptr)
        return;
    const uint32_t population = country->population;
    const uint32_t rest = population > n ? population - n : 0;
    country->peopleLoyalty = SaturateByte(MulDivChecked(country->peopleLoyalty, rest, population));
    country->peopleLoyalty = SubByteFloor(country->peopleLoyalty, RandBelow(game, n / 50));
    country->gold = SubWordFloor(country->gold, 10 * n);
    country->rice = SubDwordFloor(country->rice, int64_t{100} * n);
    country->population = SubWordFloor(country->population, n);
}

uint32_t GetConscriptionRoom(CRunningGame& game) {
    uint32_t room = 0;
    for (const SGeneralData* g : ServingOf(game.turn.currentCountry)) {
        if (g->soldiers < FULL_UNIT)
            room += FULL_UNIT - g->soldiers;
    }
    // Rounded up so that a last partial hundred can still be filled: 250 missing soldiers give 3.
    return (room + 99) / 100;
}

uint32_t GetMaxConscription(CRunningGame& game) {
    const SCountryData* country = game.turn.currentCountry;
    if (country == nullptr)
        return 0;
    const uint32_t t = GetCountryTroopsInHundreds(country);
    const uint32_t p = country->population;
    // Both tests protect the unsigned subtractions below from wrapping.
    if (p <= 500 || t >= p)
        return 0;
    // The first term stops where troops and remaining people are equal: population 3,000 and
    // troops 1,000 allow 1,000, leaving 2,000 each. The second keeps 500 people, and the gold and
    // rice terms match the costs in ApplyConscription.
    return std::min({(p + t) / 2 - t, p - 500, uint32_t{country->gold} / 10,
                     static_cast<uint32_t>(std::max(country->rice, 0)) / 100, GetConscriptionRoom(game)});
}

void FillUnitsToFullStrength(CRunningGame& game) {
    for (SGeneralData* g : ServingOf(game.turn.currentCountry)) {
        // The recruits enter with training 0 and dilute the unit: 6,000 soldiers at 80 become
        // 10,000 at 48. This must run before soldiers is overwritten, as the old number is the
        // weight.
        g->training = static_cast<uint8_t>(WeightedAveragePercent(g->training, g->soldiers, 0, FULL_UNIT - std::min(g->soldiers, FULL_UNIT)));
        g->soldiers = FULL_UNIT;
    }
}

// The more soldiers still need training, the less each gains. Power 90 with 9,900 such soldiers
// gives 180 / 10 = 18. The added 1 keeps the divisor above 0 when there are none.
uint32_t CalcTrainingGain(CRunningGame& game, const SGeneralData* trainer) {
    if (trainer == nullptr)
        return 0;
    uint32_t n = 0;
    for (const SGeneralData* g : ServingOf(game.turn.currentCountry)) {
        if (g->training != 100)
            n += g->soldiers / 100;
    }
    return 2 * uint32_t{trainer->power} / Sqrt64(uint64_t{n} + 1);
}

bool ApplyTraining(CRunningGame& game, const SGeneralData* trainer) {
    // Taken once before the loop, because units that reach 100 drop out of the count and would
    // raise the gain for those after them.
    const uint32_t gain = CalcTrainingGain(game, trainer);
    bool rose = false;
    for (SGeneralData* g : ServingOf(game.turn.currentCountry)) {
        const uint8_t before = g->training;
        g->training = AddByteCapped(g->training, gain, 100);
        rose = rose || g->training > before;
    }
    return rose;
}

// Moves the marked candidates and the shipment from the current country to the target, then
// settles ownership and governors on both sides. The current country's turn ends even if no
// candidate was marked.
void MoveArmyToCountry(CRunningGame& game, SCountryData* target, int count, const SShipment& shipment) {
    SCountryData* current = game.turn.currentCountry;
    if (current == nullptr || target == nullptr)
        return;
    // Read before any general is attached, because the steps for a newly taken country depend on
    // the state before the move.
    const bool targetWasOwnerless = target->owner == NO_INFLUENCE;
    count = std::clamp(count, 0, CANDIDATE_LIST_SIZE);
    for (int i = 0; i < count && game.lists.candidates[i] != nullptr; ++i) {
        if (game.lists.candidateMarks[i] == 0)
            continue;
        SGeneralData* general = game.lists.candidates[i];
        DetachGeneralFromCountry(game, current, general);
        AttachGeneralToCountry(game, target, general);
        MarkGeneralActed(general);
    }
    LoadShipment(current, shipment);
    DeliverShipment(target, shipment);
    if (targetWasOwnerless) {
        EndCountryTurn(game, target);
        target->trade |= COUNTRY_TRADE_SHIELD_MASK;
        game.Presenter().RedrawCountryOnMap(game.IndexOf(target));
        if (IsCountryDelegated(current))
            target->countryFlags |= COUNTRY_FLAG_DELEGATED;
        ReappointGovernor(game, target);
    }
    // Only a marked first candidate leads to a new governor for the current country. If none can
    // be found there, the country is given up.
    if (count > 0 && game.lists.candidateMarks[0] != 0 && game.lists.candidates[0] != nullptr) {
        ReappointGovernor(game, current);
        if (game.turn.currentInfluence != nullptr)
            game.turn.currentInfluence->flags |= INFLUENCE_FLAG_COUNTRIES_CHANGED;
        // Must follow the copying of the delegated flag above, so that a country the ruler moves
        // into ends up not delegated.
        if (IsRuler(game, game.lists.candidates[0]))
            target->countryFlags &= static_cast<uint8_t>(~COUNTRY_FLAG_DELEGATED);
        if (current->governor == nullptr) {
            ResetCountryOwnership(current);
            game.Presenter().RedrawCountryOnMap(game.IndexOf(current));
        }
    }
    EndCountryTurn(game, current);
}
