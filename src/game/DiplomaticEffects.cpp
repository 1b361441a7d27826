/*
 * Applies the results of diplomacy to the game tables: alliances, joint fronts, gifts, surrenders
 * and stratagems change hostility, trust, loyalty, war targets and ownership. Many of the
 * functions take their parties from the turn's current influence and the shared mission record, so
 * both must be filled in before the call. ResolveStratagemAtTarget settles stratagems and
 * transports from the answer already stored in the mission, while proposals go back to its caller.
 * Hostility is directed, so a change meant for both sides is made twice.
 */
#include "game/DiplomaticEffects.h"
#include "game/GameLimits.h"
#include "game/TurnShortcuts.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "app/util/TextRoutines.h"
#include "game/CappedArithmetic.h"
#include "game/CommandEffects.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/MessageOutput.h"
#include "game/PostWarSequence.h"
#include "game/Recruitment.h"
#include "game/RuleFormulas.h"
#include "game/RuleSounds.h"
#include "game/RulesRandom.h"
#include "game/InfluenceChains.h"
#include "orvik_plume/CFixedSizeString.h"

#include <vector>

namespace {

using CText = orvik_plume::CFixedSizeString<256>;

constexpr uint32_t MSG_ALLIANCE_ENDED = 63;
constexpr uint32_t MSG_STRATAGEM_SEEN_A = 42;
constexpr uint32_t MSG_STRATAGEM_SEEN_B = 43;
constexpr uint32_t MSG_FORGED_LETTER_FAILED = 67;
constexpr uint32_t MSG_TRANSPORT_ARRIVED = 66;

// The exposure roll of a stratagem: the target hears of it when it succeeds.
void ExposureRoll(CRunningGame& game) {
    const SGeneralData* envoy = game.mission.envoy;
    const int32_t stats = envoy != nullptr ? (envoy->power + envoy->intellect) / 3 : 0;
    // An envoy with power 60 and intellect 90 has stats 50, which gives a chance between 50 and
    // 69.
    const int32_t chance = static_cast<int32_t>(static_cast<uint8_t>(RandBelowByte(game, 20) + 100 - stats));
    if (RollPercent(game, chance))
        NotifyStratagemToTarget(game);
}

// The null test matters to the forged letter, which passes the target general on without checking
// him.
void LowerLoyalty(SGeneralData* general, uint32_t amount) {
    if (general != nullptr)
        general->loyalty = SubByteFloor(general->loyalty, amount);
}

}  // namespace

void MakeAlliance(CRunningGame& game) {
    SInfluenceData* c = game.turn.currentInfluence;
    SInfluenceData* x = game.mission.facedInfluence;
    if (c == nullptr || x == nullptr)
        return;
    // Each influence keeps its own alliance flags, so both records must be written or the two
    // sides would disagree.
    c->SetAllied(game.IndexOf(x), true);
    x->SetAllied(game.IndexOf(c), true);
    AddHostility(game, c, x, -20);
    AddHostility(game, x, c, -20);
    // Without this, countries of either side could keep a country of the new ally as their war
    // target.
    ForgetGrudgeAgainst(game, c, x);
    ForgetGrudgeAgainst(game, x, c);
}

void BreakAlliance(CRunningGame& game, SInfluenceData* a, SInfluenceData* b, bool announce) {
    if (a == nullptr || b == nullptr)
        return;
    const uint8_t na = game.IndexOf(a);
    const uint8_t nb = game.IndexOf(b);
    a->SetAllied(nb, false);
    b->SetAllied(na, false);
    // Only a joint front between these two ends; one with a third influence stays.
    if (a->jointFrontPartner == nb)
        a->jointFrontPartner = NO_INFLUENCE;
    if (b->jointFrontPartner == na)
        b->jointFrontPartner = NO_INFLUENCE;
    // This reverses the 20 points MakeAlliance takes off, except for what the bounds cut away:
    // hostility 10 drops to 0 on allying and comes back as 20.
    AddHostility(game, a, b, 20);
    AddHostility(game, b, a, 20);
    if (announce && IsHumanInfluence(game, b)) {
        CText text;
        FormatText(text, GetMessageText(MSG_ALLIANCE_ENDED), RulerName(b), RulerName(a));
        PlayFailureSe(game);
        game.Presenter().ShowNotice(text);
    }
}

void MakeJointFront(CRunningGame& game) {
    SInfluenceData* c = game.turn.currentInfluence;
    const SEnvoyMission& m = game.mission;
    if (c == nullptr || m.facedInfluence == nullptr || m.jointTargetCountry == nullptr)
        return;
    // Only the current influence records the front; the partner's own joint front fields stay as
    // they were.
    c->jointFrontPartner = game.IndexOf(m.facedInfluence);
    // A new front must not inherit the started mark of an earlier one.
    c->flags &= static_cast<uint8_t>(~INFLUENCE_FLAG_JOINT_FRONT_STARTED);
    c->jointFrontTarget = game.IndexOf(m.jointTargetCountry);
    // Keeping the owner at the time of the agreement lets a later comparison show that the target
    // changed hands.
    c->jointFrontTargetOwner = m.jointTargetCountry->owner;
}

void CancelJointFrontsOn(CRunningGame& game, uint8_t influence) {
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        SInfluenceData* other = game.Influence(i);
        if (other->ruler != nullptr && other->jointFrontPartner == influence)
            other->jointFrontPartner = NO_INFLUENCE;
    }
}

void ForgetGrudgeAgainst(CRunningGame& game, SInfluenceData* a, const SInfluenceData* b) {
    if (a == nullptr)
        return;
    // The main enemy is cleared whoever he is, while the war targets below are dropped only for
    // countries of b.
    a->mainEnemy = NO_INFLUENCE;
    const uint8_t nb = game.IndexOf(b);
    for (SCountryData* c : CountriesOf(a)) {
        const SCountryData* target = game.Country(c->warTarget);
        // The test of nb stops a b without a number from matching countries whose owner field is
        // NO_INFLUENCE.
        if (target != nullptr && nb != NO_INFLUENCE && target->owner == nb)
            c->warTarget = NO_COUNTRY;
    }
}

void ApplyGift(CRunningGame& game) {
    SInfluenceData* c = game.turn.currentInfluence;
    SInfluenceData* x = game.mission.facedInfluence;
    if (x == nullptr)
        return;
    const uint16_t gold = static_cast<uint16_t>(game.mission.gold);
    // Only the receiver's stock is booked here; the sender's gold is not touched.
    if (x->firstCountry != nullptr)
        x->firstCountry->gold = AddWordCapped(x->firstCountry->gold, gold, GOLD_CAP);
    const uint32_t charm = game.mission.envoy != nullptr ? game.mission.envoy->charm : 0;
    // A gift of 1000 gold brought by an envoy with charm 80 gives 1000 x 130 / 10000 = 13, plus 0
    // to 2 by chance. Both sides lose that much hostility.
    const uint8_t d = static_cast<uint8_t>(MulDivChecked(gold, charm + 50, 10000) + RandBelowByte(game, 3));
    AddHostility(game, c, x, -d);
    AddHostility(game, x, c, -d);
}

void AnnexSurrenderedInfluence(CRunningGame& game) {
    SInfluenceData* current = game.turn.currentInfluence;
    SInfluenceData* t = game.mission.thirdInfluence;
    if (current == nullptr || t == nullptr || t == current)
        return;
    const uint8_t tn = game.IndexOf(t);
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        SCountryData* country = game.Country(i);
        // The list is copied first because detaching a general and adding him as a free one may
        // rewrite the next links being walked. The size limit ends the walk even if the chain ran
        // in a circle.
        std::vector<SGeneralData*> serving;
        for (SGeneralData* g = country->governor; g != nullptr && serving.size() < GENERAL_COUNT; g = g->next)
            serving.push_back(g);
        for (SGeneralData* g : serving) {
            // Sleepers planted for the surrendering influence lose their secret flags wherever
            // they serve, since that influence is about to end.
            if ((g->flags & GENERAL_FLAG_SLEEPER) == 0 || g->sleeperFor != tn)
                continue;
            ClearGeneralSecretFlags(g);
            if (IsCountryUnowned(country)) {
                // The strategist post is cleared while InfluenceOf can still find his influence;
                // the calls below may change it.
                if (SInfluenceData* his = game.InfluenceOf(g); his != nullptr && his->strategist == g)
                    his->strategist = nullptr;
                g->soldiers = 0;
                g->training = 100;
                DetachGeneralFromCountry(game, country, g);
                AddFreeGeneral(game, country, g);
            }
        }
    }
    SCountryData* capital = t->firstCountry;
    if (capital != nullptr) {
        // The capital leaves the old chain before it joins the new one, so it never belongs to two
        // chains at once.
        RemoveCountryFromChain(t, capital);
        capital->countryFlags &= static_cast<uint8_t>(~COUNTRY_FLAG_DELEGATED);
        capital->countryByte30 = NO_COUNTRY;
        capital->warTarget = NO_COUNTRY;
        AttachCountryToInfluence(game, current, capital);
        int steps = 0;
        for (SGeneralData* g = capital->governor; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
            ClearGeneralSecretFlags(g);
            g->influence = game.IndexOf(current);
            g->serviceYears = 1;
            // At distance 40 the root of 3600 is 60 and half of it is 30, so loyalty starts
            // between 51 and 70. Generals who suit the new ruler less begin less loyal, and a
            // result below 0 becomes 0.
            const int32_t root = IntSqrt(static_cast<int32_t>(CompatibilityDistance(g, current->ruler) * 90));
            const int32_t loyalty = 100 - ((root / 2) & 0x7F) - static_cast<int32_t>(RandBelowByte(game, 20));
            g->loyalty = static_cast<uint8_t>(loyalty < 0 ? 0 : loyalty);
        }
        game.Presenter().RedrawCountryOnMap(game.IndexOf(capital));
    }
    // Like every other end of an influence, it leaves the battles it helped in elsewhere: without a ruler
    // its side there would stay listed, led by nobody.
    DissolveAlliedSides(game, t);
    // A null ruler marks the influence as gone: CancelJointFrontsOn, for one, skips such entries.
    t->ruler = nullptr;
    game.turn.humanFlags[tn] = 0;
    if (game.calendar.presentInfluences > 0)
        --game.calendar.presentInfluences;
}

void ApplyTigerStratagem(CRunningGame& game) {
    SInfluenceData* r = game.mission.facedInfluence;
    const SInfluenceData* t = game.mission.thirdInfluence;
    if (r == nullptr || t == nullptr)
        return;
    // Only r turns against t; t's own hostility toward r is unchanged.
    AddHostility(game, r, t, 50);
    r->mainEnemy = game.IndexOf(t);
    for (SCountryData* c : CountriesOf(r))
        c->warTarget = NO_COUNTRY;
}

void NotifyStratagemToTarget(CRunningGame& game) {
    const SEnvoyMission& m = game.mission;
    if (!IsHumanInfluence(game, m.targetInfluence))
        return;
    ResetConsoleCursor(game);
    PlayFailureSe(game);
    // Chance picks one of two wordings. Computer targets have already left above, so they draw no
    // random number here.
    const uint32_t message = RandMod(game, 2) == 0 ? MSG_STRATAGEM_SEEN_A : MSG_STRATAGEM_SEEN_B;
    CText text;
    FormatText(text, GetMessageText(message), m.targetGeneral != nullptr ? m.targetGeneral->name : "",
               RulerName(game.turn.currentInfluence));
    game.Presenter().ShowNotice(text);
}

void ApplyStratagemFailure(CRunningGame& game) {
    SInfluenceData* c = game.turn.currentInfluence;
    SInfluenceData* x = game.mission.facedInfluence;
    // A failed trick on an ally costs c 3 trust and raises x's hostility by 10; on anyone else it
    // only raises hostility by 5.
    const bool allied = IsAlliedWith(game, c, x);
    if (allied)
        AddTrust(c, -3);
    AddHostility(game, x, c, allied ? 10 : 5);
}

bool ResolveStratagemAtTarget(CRunningGame& game) {
    SEnvoyMission& m = game.mission;
    SInfluenceData* c = game.turn.currentInfluence;
    SInfluenceData* x = m.facedInfluence;
    SGeneralData* target = m.targetGeneral;
    // The answer must be settled before arrival: 0 means the stratagem worked, any other value
    // that it failed.
    const bool accepted = m.answer == 0;
    switch (m.kind) {
    case ENVOY_TIGER_WOLF:
        // Rolled before the outcome is looked at, so a failed attempt can be noticed as well.
        ExposureRoll(game);
        if (accepted && target != nullptr) {
            LowerLoyalty(target, 5 + RandBelowByte(game, 16));
            target->flags |= GENERAL_FLAG_STIRRED;
        } else {
            ApplyStratagemFailure(game);
        }
        return true;
    case ENVOY_SLEEPER_CONTACT:
        if (accepted && target != nullptr) {
            // Here only a successful contact can be exposed, unlike the stratagems that roll
            // first.
            ExposureRoll(game);
            target->flags |= GENERAL_FLAG_SLEEPER_CONTACTED;
        } else {
            ApplyStratagemFailure(game);
            // After a failed contact the general is no longer kept as a sleeper for anybody.
            if (target != nullptr)
                target->sleeperFor = NO_INFLUENCE;
        }
        return true;
    case ENVOY_SOW_DISCORD:
        ExposureRoll(game);
        if (accepted && target != nullptr) {
            LowerLoyalty(target, 3 + RandBelowByte(game, 8));
            // Keeps the low four bits and sets the high four to 4, so 0x23 becomes 0x43.
            target->busy = static_cast<uint8_t>((target->busy & 0x0F) | 0x40);
        } else {
            ApplyStratagemFailure(game);
        }
        return true;
    case ENVOY_RECRUIT:
        ExposureRoll(game);
        if (accepted && target != nullptr) {
            // His post is read before RecruitGeneral, which may take him out of it. Losing a
            // governor angers x twice as much.
            const bool governor = GetGeneralStatus(game, target) == GENERAL_POST_GOVERNOR;
            AddHostility(game, x, c, governor ? 10 : 5);
            RecruitGeneral(game, FindCountryOfGeneral(game, target), target, m.envoy);
        }
        return true;
    case ENVOY_FORGED_LETTER:
        if (accepted) {
            // A forged letter that works is reported to a human target without an exposure roll.
            NotifyStratagemToTarget(game);
            LowerLoyalty(target, 3 + RandBelowByte(game, 8));
        } else {
            ApplyStratagemFailure(game);
            if (IsHumanInfluence(game, x)) {
                CText text;
                FormatText(text, GetMessageText(MSG_FORGED_LETTER_FAILED), RulerName(c));
                PlaySuccessSe(game);
                game.Presenter().ShowNotice(text);
            }
        }
        return true;
    case ENVOY_TRANSPORT: {
        SCountryData* here = game.turn.currentCountry;
        SCountryData* to = m.targetCountry;
        // The notice appears only when goods go from a delegated country to a human ruler's
        // country that is not delegated.
        if (to != nullptr && IsHumanInfluence(game, game.OwnerOf(to)) && IsCountryDelegated(here) &&
            !IsCountryDelegated(to)) {
            CText text;
            // Country indexes start at 0 but messages count from 1, so index 0 is shown as 1.
            FormatText(text, GetMessageText(MSG_TRANSPORT_ARRIVED), RulerName(c), uint32_t{game.IndexOf(here)} + 1,
                       m.envoy != nullptr ? m.envoy->name : "", static_cast<uint32_t>(static_cast<uint16_t>(m.gold)),
                       m.rice);
            PlaySuccessSe(game);
            game.Presenter().ShowNotice(text);
        }
        DeliverShipment(to, SShipment{static_cast<uint16_t>(m.gold), static_cast<int32_t>(m.rice)});
        // Clears any older answer, because SendEnvoyMission skips the ride home when the answer is
        // above 4.
        m.answer = 0;
        return true;
    }
    // False tells ResolveEnvoyArrival that a reply still has to be obtained.
    default:
        return false;
    }
}
