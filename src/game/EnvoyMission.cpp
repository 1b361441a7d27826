/*
 * Runs an envoy's ride from the current country to the target and settles what happens on the way.
 * SendEnvoyMission finds a route, checks the countries along it for a stop, and on arrival calls
 * ResolveEnvoyArrival, which applies a stratagem or transport or obtains a reply to a proposal.
 * The mission record carries the state between these steps: result tells how the ride went, answer
 * what came of the arrival. Face must set the faced influence and its ally flag before the stop
 * and reply rules read them. CaptureEnvoy serves both stops and replies, and its outcome is
 * shifted by 3 to fit either field.
 */
#include "game/EnvoyMission.h"
#include "game/GameLimits.h"
#include "game/TurnShortcuts.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "app/util/TextRoutines.h"
#include "game/AttackStart.h"
#include "game/CappedArithmetic.h"
#include "game/CommandEffects.h"
#include "game/CountryGrid.h"
#include "game/CRunningGame.h"
#include "game/DiplomaticEffects.h"
#include "game/GameDataOps.h"
#include "game/MessageOutput.h"
#include "game/RuleFormulas.h"
#include "game/RuleSounds.h"
#include "game/RulesRandom.h"
#include "game/Succession.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>

namespace {

using CText = orvik_plume::CFixedSizeString<256>;

constexpr uint8_t HORSE_CAP = 100;
constexpr int SE_ENVOY_KILLED = 24;
constexpr uint32_t MSG_ENVOY_FREED = 64;
constexpr uint32_t MSG_ENVOY_CAPTURED = 65;
constexpr uint32_t MSG_ENVOY_JOINED = 2611;
constexpr uint32_t MSG_ENVOY_KILLED = 2612;

// Cells are numbered row by row with 8 to a row, so row 2, column 4 is cell 20. StepCell takes the
// number apart again with division and remainder.
int Cell(const SCountryData* country) { return country->gridRow * COUNTRY_GRID_COLUMNS + country->gridColumn; }

// One grid step from a cell; -1 when it leaves the grid or lands on no country.
int StepCell(int cell, uint8_t direction) {
    uint8_t column = static_cast<uint8_t>(cell % COUNTRY_GRID_COLUMNS);
    uint8_t row = static_cast<uint8_t>(cell / COUNTRY_GRID_COLUMNS);
    // GridNeighbour writes the new position into column and row, so the cell computed below is the
    // one stepped onto.
    if (GridNeighbour(column, row, direction) == NO_COUNTRY)
        return -1;
    return row * COUNTRY_GRID_COLUMNS + column;
}

int32_t Clamp8(int32_t value) { return std::clamp(value, 0, 255); }

SEnvoyMission& Mission(CRunningGame& game) { return game.mission; }

int32_t HostilityOf(CRunningGame& game, const SInfluenceData* from, const SInfluenceData* toward) {
    const uint8_t n = game.IndexOf(toward);
    // Hostility sits with the one who feels it, indexed by the other side, so swapping the
    // arguments asks a different question. A missing side counts as 0, which also keeps
    // NO_INFLUENCE from being used as an index.
    return from != nullptr && n != NO_INFLUENCE ? from->hostility[n] : 0;
}

const char* NameOf(const SGeneralData* g) { return g != nullptr ? g->name : ""; }
const char* RulerNameOf(const SInfluenceData* f) { return f != nullptr ? NameOf(f->ruler) : ""; }

void Notice(CRunningGame& game, uint32_t message, const char* a, const char* b = "") {
    CText text;
    FormatText(text, GetMessageText(message), a, b);
    game.Presenter().ShowNotice(text);
}

void Face(CRunningGame& game, SCountryData* country, SInfluenceData* influence) {
    SEnvoyMission& m = Mission(game);
    m.countryAtHand = country;
    m.facedInfluence = influence;
    // The flag is a snapshot: an alliance broken later in the same step does not change it.
    m.facedIsAlly = IsAlliedWith(game, Us(game), influence) ? 1 : 0;
}

bool EscapeRoll(CRunningGame& game) {
    const SGeneralData* envoy = Mission(game).envoy;
    if (envoy == nullptr)
        return false;
    // Safe conduct escapes without drawing a random number.
    if ((envoy->flags & GENERAL_FLAG_SAFE_CONDUCT) != 0)
        return true;
    // Intellect 80 and power 60 give 20 + 30 + 40 = 90. The level lowers the ceiling, so at level
    // 3 no envoy gets beyond 97.
    const int32_t chance = std::min<int32_t>(100 - static_cast<int32_t>(Level(game)),
                                             envoy->intellect / 4 + envoy->power / 2 + 40);
    return RollPercent(game, chance);
}

// Without the side effects of the victim test.
bool IsVictim(CRunningGame& game) {
    const SEnvoyMission& m = Mission(game);
    const uint8_t faced = game.IndexOf(m.facedInfluence);
    if (faced == NO_INFLUENCE)
        return false;
    // The faced influence is the victim when it owns the country a stratagem is aimed at, or the
    // one a joint front is to attack. The range test needs the stratagem kinds to stay next to
    // each other in the enumeration.
    if (m.kind >= ENVOY_TIGER_WOLF && m.kind <= ENVOY_FORGED_LETTER)
        return m.targetCountry != nullptr && m.targetCountry->owner == faced;
    if (m.kind == ENVOY_JOINT_FRONT)
        return m.jointTargetCountry != nullptr && m.jointTargetCountry->owner == faced;
    return false;
}

// A general envoy leaves the country he serves in; a governor is replaced, an emptied country is cleared.
void LeaveOwnCountry(CRunningGame& game, SGeneralData* envoy) {
    SCountryData* home = FindCountryOfGeneral(game, envoy);
    if (home == nullptr || !IsGeneralServingIn(envoy, home))
        return;
    // Read before detaching, since afterwards the governor field may already name someone else.
    const bool wasGovernor = home->governor == envoy;
    DetachGeneralFromCountry(game, home, envoy);
    if (!wasGovernor)
        return;
    if (home->governor == nullptr) {
        ResetCountryOwnership(home);
        game.Presenter().RedrawCountryOnMap(game.IndexOf(home));
    } else {
        ReappointGovernor(game, home);
    }
}

void KeepCargo(CRunningGame& game, SCountryData* country) {
    const SEnvoyMission& m = Mission(game);
    if (country == nullptr)
        return;
    country->gold = AddWordCapped(country->gold, static_cast<uint16_t>(m.gold), GOLD_CAP);
    // The sum is formed in 64 bits so that it cannot overflow before the cap applies, and a
    // negative stock counts as 0.
    country->rice = static_cast<int32_t>(
        std::min<int64_t>(int64_t{std::max(country->rice, 0)} + m.rice, RICE_CAP));
}

void CancelHelpRequest(CRunningGame& game) { CancelRequestedHelp(game); }

// In an all-computer game the computer rules decide and the prompt is then shown only to be watched: its
// answer is ignored. The letter screen, captions and the scene music around a prompt are the screens' part
// of the human decisions interface.
void EnvoyStopRules(CRunningGame& game) {
    SEnvoyMission& m = Mission(game);
    SInfluenceData* x = m.facedInfluence;
    SInfluenceData* us = Us(game);
    const bool ally = m.facedIsAlly != 0;
    uint8_t decision = 0;  // 0 pass
    if (IsHumanInfluence(game, x) && !IsAllComputerGame(game)) {
        const EMessengerAnswer answer = game.Decisions().AskAboutMessenger(m);
        decision = answer == MESSENGER_PASS ? 0 : static_cast<uint8_t>(answer);
        // An answer beyond the known range counts as letting the envoy pass.
        if (decision > MESSENGER_CATCH)
            decision = 0;
    } else if (!RollEnvoyPass(game)) {
        // TestMissionVictim has to stand first: with the operands swapped, a ruler who is no ally
        // would skip its side effects. An ally who is not the victim just reads the letter and
        // lets the envoy go on.
        if (TestMissionVictim(game) || !ally)
            decision = RollPoliteRefusal(game) ? 2 : 3;
        else
            decision = 1;
    }
    if (IsAllComputerGame(game))
        game.Decisions().AskAboutMessenger(m);
    switch (decision) {
    // Passing leaves the result as earlier stops set it, so a letter that was read once stays read
    // for the rest of the ride.
    case 0:
        if (ally)
            AddTrust(x, 3);
        break;
    case 1:
        m.result = ENVOY_PASSED_READ;
        break;
    case 2:
        // The test without side effects is used here, so turning the envoy back does not itself
        // raise x's hostility.
        if (ally && !IsVictim(game))
            AddTrust(x, -3);
        AddHostility(game, us, x, 5);
        m.result = ENVOY_TURNED_BACK;
        break;
    default:
        game.Presenter().HideHorse();
        // The shift by 3 turns a capture outcome into a stop result, so the two enumerations have
        // to stay in step.
        m.result = static_cast<uint8_t>(CaptureEnvoy(game) + 3);
        // From here upward the goods stay where the envoy was caught: a gift's cargo, or a
        // recruiting bribe as one horse or as gold.
        if (m.result >= ENVOY_JOINED_CAPTOR) {
            if (m.kind == ENVOY_GIFT) {
                KeepCargo(game, m.countryAtHand);
            } else if (m.kind == ENVOY_RECRUIT && m.countryAtHand != nullptr) {
                if (m.bribeKind == BRIBE_HORSE)
                    m.countryAtHand->horses = AddByteCapped(m.countryAtHand->horses, 1, HORSE_CAP);
                else if (m.bribeKind == BRIBE_GOLD)
                    KeepCargo(game, m.countryAtHand);
            }
        }
        break;
    }
    // ReplyToProposal makes the same test on the answer, so the two limits belong together.
    if (m.kind == ENVOY_HELP_REQUEST && m.result > 4)
        CancelHelpRequest(game);
}

void TransportStopRules(CRunningGame& game) {
    SEnvoyMission& m = Mission(game);
    SCountryData* here = m.countryAtHand;
    SInfluenceData* x = m.facedInfluence;
    SInfluenceData* us = Us(game);
    // An unowned country does not count as foreign, because there is no ruler who could be asked.
    const bool foreign = x != nullptr && here != nullptr && game.turn.currentCountry != nullptr &&
                         here->owner != game.turn.currentCountry->owner;
    if (!foreign) {
        // In an own or unowned country an attack always turns the transport back; otherwise the
        // escape roll decides, and a successful one leaves the result unchanged.
        if (IsCountryUnderAttack(here) || !EscapeRoll(game))
            m.result = ENVOY_TURNED_BACK;
        return;
    }
    const bool ally = m.facedIsAlly != 0;
    uint8_t decision;
    if (IsHumanInfluence(game, x) && !IsAllComputerGame(game)) {
        decision = static_cast<uint8_t>(game.Decisions().AskAboutTransport(m));
        // An answer outside the known range counts as letting the transport pass.
        if (decision < TRANSPORT_ROB || decision > TRANSPORT_CATCH)
            decision = TRANSPORT_PASS;
    } else if (RollEnvoyPass(game)) {
        decision = TRANSPORT_PASS;
    } else {
        decision = RollPoliteRefusal(game) ? TRANSPORT_ROB : TRANSPORT_CATCH;
    }
    if (IsAllComputerGame(game))
        game.Decisions().AskAboutTransport(m);  // shown for watching, its answer ignored
    switch (decision) {
    case TRANSPORT_ROB:
        // The goods are taken but the envoy himself rides home, which is why the result is turned
        // back and not a capture.
        KeepCargo(game, here);
        if (ally) {
            AddHostility(game, us, x, 10);
            AddTrust(x, -3);
        } else {
            AddHostility(game, us, x, 5);
        }
        m.result = ENVOY_TURNED_BACK;
        break;
    case TRANSPORT_PASS:
        if (ally)
            AddTrust(x, 3);
        AddHostility(game, us, x, -3);
        m.result = ENVOY_PASSED;
        break;
    default:
        m.result = static_cast<uint8_t>(CaptureEnvoy(game) + 3);
        // The cargo changes hands only when the envoy does not come back; one who escapes keeps
        // it.
        if (m.result >= ENVOY_JOINED_CAPTOR)
            KeepCargo(game, here);
        break;
    }
}

// The computer target ruler's answer to a proposal: the reply handler number.
uint8_t ComputerLetterAnswer(CRunningGame& game) {
    SEnvoyMission& m = Mission(game);
    // Whether the proposal succeeds was fixed in the mission beforehand; for a rejected one, only
    // its manner is chosen here.
    if (m.answer == 0)
        return LETTER_ACCEPT;
    // This proposal is never answered with a capture, but trying it on an ally costs the sender 3
    // trust.
    if (m.kind == ENVOY_TIGER) {
        if (m.facedIsAlly != 0)
            AddTrust(Us(game), -3);
        return LETTER_REFUSE;
    }
    return RollPoliteRefusal(game) ? LETTER_REFUSE : LETTER_CATCH;
}

void AcceptHelpRequest(CRunningGame& game) { SendRequestedHelp(game, Mission(game).facedInfluence); }

void ReplyToProposal(CRunningGame& game, uint8_t reply) {
    SEnvoyMission& m = Mission(game);
    SInfluenceData* x = m.facedInfluence;
    SInfluenceData* us = Us(game);
    switch (reply) {
    case LETTER_ACCEPT:
        switch (m.kind) {
        case ENVOY_ALLIANCE: MakeAlliance(game); break;
        case ENVOY_JOINT_FRONT: MakeJointFront(game); break;
        case ENVOY_GIFT: ApplyGift(game); break;
        case ENVOY_SURRENDER_DEMAND: AnnexSurrenderedInfluence(game); break;
        case ENVOY_HELP_REQUEST: AcceptHelpRequest(game); break;
        case ENVOY_TIGER: ApplyTigerStratagem(game); break;
        default: break;
        }
        m.answer = 0;
        break;
    case LETTER_REFUSE:
        // Refusing an alliance, a joint front or a gift changes no hostility or trust; only the
        // answer is recorded.
        if (m.kind == ENVOY_SURRENDER_DEMAND) {
            AddHostility(game, x, us, 10);
        } else if (m.kind == ENVOY_HELP_REQUEST) {
            // Turning down a call for help costs the refusing ruler trust and also raises his
            // hostility toward the sender.
            AddTrust(x, -5);
            AddHostility(game, x, us, 10);
        } else if (m.kind == ENVOY_TIGER) {
            AddHostility(game, x, us, m.facedIsAlly != 0 ? 10 : 5);
        }
        m.answer = 1;
        break;
    default: {
        const bool ally = m.facedIsAlly != 0;
        // The shift keeps capture outcomes apart from 0 for accepted and 1 for refused.
        m.answer = static_cast<uint8_t>(CaptureEnvoy(game) + 3);
        // Allies are left out because CaptureEnvoy itself takes trust from an allied captor who is
        // not the mission's victim.
        if (!ally && (m.kind == ENVOY_ALLIANCE || m.kind == ENVOY_RESERVED || m.kind == ENVOY_GIFT))
            AddTrust(x, -3);
        // The gift ends up in the captor's first country, the same place ApplyGift would have put
        // its gold.
        if (m.answer >= 5 && m.kind == ENVOY_GIFT && x != nullptr)
            KeepCargo(game, x->firstCountry);
        break;
    }
    }
    if (m.kind == ENVOY_HELP_REQUEST && m.answer > 4)
        CancelHelpRequest(game);
    game.Presenter().ShowMainCommandPanels();
}

}  // namespace

void ResolveEnvoyArrival(CRunningGame& game) {
    SEnvoyMission& m = Mission(game);
    // The mission may still name the ruler of an earlier stop, so the target must be faced before
    // anything below reads it.
    Face(game, m.targetCountry, m.targetInfluence);
    if (ResolveStratagemAtTarget(game))
        return;
    uint8_t reply;
    if (IsHumanInfluence(game, m.facedInfluence) && !IsAllComputerGame(game)) {
        reply = static_cast<uint8_t>(game.Decisions().AskAboutSecretLetter(m));
        // An unusable answer counts as a refusal here, whereas at a stop on the way it means
        // passing.
        if (reply < LETTER_ACCEPT || reply > LETTER_CATCH)
            reply = LETTER_REFUSE;
    } else {
        reply = ComputerLetterAnswer(game);
        if (IsAllComputerGame(game))
            game.Decisions().AskAboutSecretLetter(m);  // shown for watching, its answer ignored
    }
    ReplyToProposal(game, reply);
}

void HandleEnvoyStop(CRunningGame& game, SCountryData* country) {
    SEnvoyMission& m = Mission(game);
    m.stopCountry = country;
    m.stopInfluence = game.OwnerOf(country);
    Face(game, country, m.stopInfluence);
    // Transports are handled even where nobody rules, since their rules also cover own and unowned
    // countries.
    if (m.kind == ENVOY_TRANSPORT)
        TransportStopRules(game);
    else if (m.facedInfluence != nullptr)  // only a ruler deals with a letter
        EnvoyStopRules(game);
}

namespace {

uint32_t LegDuration(CRunningGame& game) {
    // A speed setting other than 1 or 2 leaves 0, and RideLeg then shows no ride at all. Fast mode
    // halves 333 to 166.
    uint32_t ms = 0;
    if (game.options.horseSpeed == 1)
        ms = 166;
    else if (game.options.horseSpeed == 2)
        ms = 333;
    return game.settings.fastMode ? ms / 2 : ms;
}

void RideLeg(CRunningGame& game, uint8_t from, uint8_t to, bool first, uint32_t ms) {
    if (ms == 0)
        return;
    game.Presenter().RideHorse(from, to, first, Mission(game).result >= 1, ms);
    game.Pump().WaitMilliseconds(ms);
    game.Pump().PumpFrame();
}

}  // namespace

void ComputeCountryDistances(const SCountryData* from, const SCountryData* to, bool stopAtFrom,
                             uint8_t (&grid)[COUNTRY_GRID_CELLS]) {
    // The search spreads outward from the target, so a cell's number is its count of steps to the
    // target. Cells it does not reach keep GRID_UNVISITED.
    std::fill(std::begin(grid), std::end(grid), GRID_UNVISITED);
    if (to == nullptr)
        return;
    const int start = from != nullptr ? Cell(from) : -1;
    int queue[COUNTRY_GRID_CELLS];
    int head = 0;
    int tail = 0;
    grid[Cell(to)] = 0;
    queue[tail++] = Cell(to);
    // Each cell enters the queue once, at a distance no smaller than any queued one, so the queue stays
    // ordered by distance.
    while (head < tail) {
        const int cell = queue[head++];
        for (uint8_t d = 0; d < 6; ++d) {
            const int next = StepCell(cell, d);
            if (next < 0)
                continue;
            // By the time the start is touched, the neighbour being expanded has its distance, so
            // a route has a first step to take. The start itself stays unvisited unless it is also
            // the target.
            if (stopAtFrom && next == start)
                return;
            if (grid[next] == GRID_UNVISITED && tail < COUNTRY_GRID_CELLS) {
                grid[next] = static_cast<uint8_t>(grid[cell] + 1);
                queue[tail++] = next;
            }
        }
    }
}

int FindEnvoyRoute(CRunningGame& game, const SCountryData* from, const SCountryData* to,
                   uint8_t (&route)[ENVOY_ROUTE_SIZE]) {
    if (from == nullptr || to == nullptr)
        return 0;
    uint8_t grid[COUNTRY_GRID_CELLS];
    ComputeCountryDistances(from, to, true, grid);
    int count = 0;
    // The route includes the starting country, so a neighbouring target gives a count of 2, and a
    // target equal to the start gives 1.
    route[count++] = game.IndexOf(from);
    int cell = Cell(from);
    while (cell != Cell(to) && count < ENVOY_ROUTE_SIZE) {
        // The direction order is kept in the game and mixed a little more at every step, so
        // equally short routes can differ from ride to ride.
        uint8_t* order = game.envoyDirections;
        for (int swap = 0; swap < 3; ++swap) {
            const uint32_t a = RandBelowByte(game, 6);
            const uint32_t b = RandBelowByte(game, 6);
            std::swap(order[a], order[b]);
        }
        int best = -1;
        uint8_t bestDistance = GRID_UNVISITED;
        for (int i = 0; i < 6; ++i) {
            const int next = StepCell(cell, order[i]);
            // Strictly less means the first direction in the mixed order wins a tie, and an
            // unvisited cell can never be chosen.
            if (next >= 0 && grid[next] < bestDistance) {
                best = next;
                bestDistance = grid[next];
            }
        }
        // An unreachable target ends the route where it stands.
        if (best < 0)
            break;
        cell = best;
        route[count++] = CountryAtGridCell(cell % COUNTRY_GRID_COLUMNS, cell / COUNTRY_GRID_COLUMNS);
    }
    return count;
}

int32_t CalcTransportRaidChance(CRunningGame& game, int32_t v) {
    const SEnvoyMission& m = Mission(game);
    const int32_t intellect = m.envoy != nullptr ? m.envoy->intellect : 0;
    // Rice 50000 gives the root of 100, gold 900 gives 30 and level 2 gives 20, together 60. With
    // v 40 and intellect 60 the deduction is 50, leaving 10 plus 0 to 4.
    int32_t b = IntSqrt(static_cast<int32_t>(std::min<uint32_t>(m.rice / 500, INT32_MAX))) +
                IntSqrt(static_cast<uint16_t>(m.gold)) + 10 * static_cast<int32_t>(Level(game));
    b = Clamp8(b);
    // The deduction is limited to b, so a clever envoy or a high v can bring the chance to 0 but
    // not below.
    b -= std::clamp((v + intellect) / 2, 0, b);
    return b + static_cast<int32_t>(RandBelowByte(game, 5));
}

bool IsEnvoyStoppedIn(CRunningGame& game, const SCountryData* c) {
    const SEnvoyMission& m = Mission(game);
    const SGeneralData* envoy = m.envoy;
    // Safe conduct rules out every stop, including those in countries under attack.
    if (c == nullptr || envoy == nullptr || (envoy->flags & GENERAL_FLAG_SAFE_CONDUCT) != 0)
        return false;
    const bool atTarget = c == m.targetCountry;
    const bool transport = m.kind == ENVOY_TRANSPORT;
    if (IsCountryUnderAttack(c)) {
        // A country under attack stops only an envoy who was sent there, and only one sent by a
        // human ruler.
        if (!atTarget || !IsHumanInfluence(game, Us(game)))
            return false;
        // Power 60 gives 80 - 30 less 0 to 9, so between 41 and 50. Stronger envoys get through
        // more often.
        const int32_t chance = 80 - envoy->power / 2 - static_cast<int32_t>(RandBelowByte(game, 10));
        return RollPercent(game, std::max(chance, 0));
    }
    // In own or unowned land only a transport passing through is at risk, and loyal people protect
    // it by lowering the raid chance.
    if (IsCountryUnowned(c) || HaveSameOwner(c, game.turn.currentCountry)) {
        if (!transport || atTarget)
            return false;
        return RollPercent(game, CalcTransportRaidChance(game, c->peopleLoyalty));
    }
    // A ruler's countries let through a proposal that is meant for him.
    if (HaveSameOwner(c, m.targetCountry) && IsProposalKind(m.kind))
        return false;
    // A target held by a single general does not stop anyone.
    if (atTarget && CountGeneralsInList(c->governor) == 1)
        return false;
    // The foreign-country chance.
    if (atTarget)
        return RollPercent(game, 50 - envoy->intellect / 2);
    // Only foreign countries on the way get this far, because the target was settled above.
    const int32_t h = HostilityOf(game, game.OwnerOf(c), Us(game));
    // Low hostility protects like loyal people do: hostility 20 gives a v of 85.
    if (transport)
        return RollPercent(game, CalcTransportRaidChance(game, 105 - h));
    const int32_t fortresses = std::min<int32_t>(c->countryByte36, 12);
    // With 4 fortresses, intellect 70, hostility 30 and level 2 this is 42 - 28 = 14 plus 0 to 5.
    // The cap of 12 holds the fortress term to 66.
    const int32_t chance = static_cast<int32_t>(RandBelowByte(game, 3 * Level(game))) + 3 * (fortresses + 10) -
                           (envoy->intellect - h + 100) / 5;
    return RollPercent(game, chance);
}

bool RollEnvoyPass(CRunningGame& game) {
    const SEnvoyMission& m = Mission(game);
    const SInfluenceData* x = m.facedInfluence;
    const int32_t virtue = x != nullptr && x->ruler != nullptr ? x->ruler->virtue : 0;
    // An ally with virtue 70 has base 190. Hostility 40 and trust 60 take away 100, leaving 90; a
    // ruler who is no ally would be left with 50.
    const int32_t base = Clamp8((m.facedIsAlly != 0 ? 120 : 80) + virtue);
    const int32_t against = Clamp8(HostilityOf(game, x, Us(game)) + (x != nullptr ? x->trust : 0));
    return RollPercent(game, base - std::min(base, against));
}

bool RollPoliteRefusal(CRunningGame& game) {
    const SEnvoyMission& m = Mission(game);
    const SInfluenceData* x = m.facedInfluence;
    const SGeneralData* ruler = x != nullptr ? x->ruler : nullptr;
    const int32_t virtue = ruler != nullptr ? ruler->virtue : 0;
    int32_t chance;
    if (m.facedIsAlly != 0) {
        const int32_t duty = ruler != nullptr ? ruler->duty : 0;
        // Duty 70 and virtue 60 add up to 90, but at level 4 the ceiling is 88.
        chance = std::min<int32_t>(duty + virtue / 3, 100 - 3 * static_cast<int32_t>(Level(game)));
    } else {
        const int32_t that = virtue / 2 + 50;
        // Virtue 60 gives 80, and hostility 50 takes off 25, leaving 55. The deduction never
        // exceeds the base, so the chance cannot turn negative.
        chance = that - std::min(that, HostilityOf(game, x, Us(game)) / 2);
    }
    return RollPercent(game, chance);
}

bool TestMissionVictim(CRunningGame& game) {
    if (!IsVictim(game))
        return false;
    SEnvoyMission& m = Mission(game);
    // Every call that finds a victim adds hostility again, so code that only wants to know must
    // use IsVictim.
    AddHostility(game, m.facedInfluence, Us(game), 3);
    // When the ruler whose general is being contacted sees the letter, that general is marked as
    // an exposed sleeper.
    if (m.kind == ENVOY_SLEEPER_CONTACT && m.targetGeneral != nullptr)
        m.targetGeneral->flags |= GENERAL_FLAG_EXPOSED_SLEEPER;
    return true;
}

uint8_t CaptureEnvoy(CRunningGame& game) {
    SEnvoyMission& m = Mission(game);
    SInfluenceData* x = m.facedInfluence;
    SInfluenceData* us = Us(game);
    SGeneralData* envoy = m.envoy;
    if (x == nullptr || envoy == nullptr)
        return CAPTURE_ESCAPED;
    // Read before BreakAlliance below, because the trust penalty at the end depends on the
    // alliance as it stood at the capture.
    const bool ally = IsAlliedWith(game, us, x);
    if (ally && !IsVictim(game))
        AddTrust(x, -5);
    AddHostility(game, us, x, ally ? 8 : 10);
    const bool rulerEnvoy = envoy != nullptr && us != nullptr && us->ruler == envoy;
    // This comes before the escape roll, so seizing a ruler ends the alliance even if he gets
    // away.
    if (rulerEnvoy)
        BreakAlliance(game, x, us, false);
    const bool humanCaptor = IsHumanInfluence(game, x) && !IsAllComputerGame(game);
    if (EscapeRoll(game)) {
        if (humanCaptor) {
            PlayFailureSe(game);
            Notice(game, MSG_ENVOY_FREED, NameOf(envoy), RulerNameOf(x));
        }
        return CAPTURE_ESCAPED;
    }
    uint8_t fate;
    if (humanCaptor) {
        fate = static_cast<uint8_t>(game.Decisions().AskAboutPrisoner(m));
        // Any answer other than killing spares the envoy, so an unexpected value cannot cost his
        // life.
        if (fate != PRISONER_KILL)
            fate = PRISONER_EMPLOY_OR_RELEASE;
    } else {
        PlayFailureSe(game);
        Notice(game, MSG_ENVOY_CAPTURED, NameOf(envoy), RulerNameOf(x));
        // A computer captor always kills a captured ruler. Another envoy is kept if his best stat
        // reaches a limit drawn between 35 and 49, or if he has at least 1000 soldiers.
        if (rulerEnvoy)
            fate = PRISONER_KILL;
        else if (envoy != nullptr && (GetHighestStat(envoy) >= 35 + RandBelowByte(game, 15) || envoy->soldiers >= 1000))
            fate = PRISONER_EMPLOY_OR_RELEASE;
        else
            fate = PRISONER_KILL;
    }
    uint8_t outcome;
    // A ruler cannot enter another's service, so for him the sparing choice means release.
    if (rulerEnvoy && fate == PRISONER_EMPLOY_OR_RELEASE) {
        PlayFailureSe(game);
        Notice(game, MSG_ENVOY_FREED, NameOf(envoy), RulerNameOf(x));
        outcome = CAPTURE_RULER_RELEASED;
    } else if (rulerEnvoy) {
        game.Presenter().PlaySe(SE_ENVOY_KILLED);
        Notice(game, MSG_ENVOY_KILLED, NameOf(envoy));
        KillRuler(game, envoy);
        // Written after KillRuler, so the grudge stands whatever the succession did to these
        // fields.
        AddHostility(game, us, x, 100);
        us->mainEnemy = game.IndexOf(x);
        outcome = CAPTURE_KILLED;
    } else if (fate == PRISONER_EMPLOY_OR_RELEASE) {
        Notice(game, MSG_ENVOY_JOINED, NameOf(envoy));
        // He must be out of his old country's list before he is attached to the new one, as
        // generals are chained through a single next link.
        if (m.kind != ENVOY_HELP_REQUEST)
            LeaveOwnCountry(game, envoy);
        JoinInfluence(game, envoy, x);
        AttachGeneralToCountry(game, m.countryAtHand, envoy);
        outcome = CAPTURE_JOINED;
    } else {
        game.Presenter().PlaySe(SE_ENVOY_KILLED);
        Notice(game, MSG_ENVOY_KILLED, NameOf(envoy));
        // Cleared before the burial so that the influence does not keep a dead general as
        // strategist.
        if (us != nullptr && us->strategist == envoy)
            us->strategist = nullptr;
        if (m.kind != ENVOY_HELP_REQUEST)
            LeaveOwnCountry(game, envoy);
        BuryGeneral(envoy);
        outcome = CAPTURE_KILLED;
    }
    // This comes on top of the trust already lost for the capture: killing an allied ruler costs
    // 25 more, any other envoy 5.
    if (outcome == CAPTURE_KILLED && ally)
        AddTrust(x, rulerEnvoy ? -25 : -5);
    return outcome;
}

void SendEnvoyMission(CRunningGame& game) {
    SEnvoyMission& m = Mission(game);
    const uint32_t ms = LegDuration(game);
    m.targetInfluence = game.OwnerOf(m.targetCountry);
    // Stops do not always write the result, so it has to start fresh or the outcome of the last
    // mission would carry over.
    m.result = ENVOY_PASSED;
    uint8_t route[ENVOY_ROUTE_SIZE];
    const int count = FindEnvoyRoute(game, game.turn.currentCountry, m.targetCountry, route);
    // A help request's first step out of the battle country is where the ally's side enters the battle.
    if (m.kind == ENVOY_HELP_REQUEST && count > 1)
        game.battle.sides[BATTLE_SIDE_DEFENDER_ALLY].country = game.Country(route[1]);
    // Index of the last country the horse got to, which is where the ride home begins.
    int reached = 0;
    for (int i = 1; i < count; ++i) {
        RideLeg(game, route[i - 1], route[i], i == 1, ms);
        reached = i;
        SCountryData* country = game.Country(route[i]);
        const bool atTarget = country == m.targetCountry;
        if (IsEnvoyStoppedIn(game, country)) {
            HandleEnvoyStop(game, country);
            // The envoy is not coming back, so neither the arrival nor the ride home takes place.
            if (m.result >= ENVOY_JOINED_CAPTOR) {
                game.Presenter().HideHorse();
                return;
            }
            if (m.result >= ENVOY_TURNED_BACK)
                break;
        }
        if (atTarget)
            break;
    }
    game.Presenter().HideHorse();
    // The result alone is not enough, since a route to an unreachable target ends short of it. The
    // count is tested before route[reached] because an empty route leaves the array unset.
    const bool arrived = m.result <= ENVOY_PASSED_READ && count > 0 && route[reached] == game.IndexOf(m.targetCountry);
    if (arrived) {
        ResolveEnvoyArrival(game);
        // Answers above 4 come from a capture at the target and end the mission without a ride
        // home.
        if (m.answer > 4)
            return;
    }
    if (m.kind != ENVOY_HELP_REQUEST) {
        ShowMainMessage(game, nullptr, 0, false);
        // The same route is ridden backwards down to index 0, the starting country, with no
        // further checks for a stop.
        for (int i = reached; i > 0; --i)
            RideLeg(game, route[i], route[i - 1], i == reached, ms);
    }
    game.Presenter().HideHorse();
}
