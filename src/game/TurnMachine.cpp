/*
 * Drives a running game month by month as a small state machine: each call of RunTurnStep does one
 * stage and stores the next in game.phase, so a month takes four calls. These are the month
 * change, the rulers who hold countries, the wandering rulers, and the battles left for the end of
 * the turn. The passes publish whose turn it is in game.turn, and the country turns and battle
 * code read it from there, so those fields must be set before each call. Positions in both passes
 * are stored as they advance, and option flags tell the next pass to continue from them after a
 * load.
 */
#include "game/TurnMachine.h"
#include "game/TurnShortcuts.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "engine/system/DebugPrintf.h"
#include "game/AiTurns.h"
#include "game/AttackStart.h"
#include "game/CRunningGame.h"
#include "game/Calendar.h"
#include "game/FocusLists.h"
#include "game/GameDataOps.h"
#include "game/MessageOutput.h"
#include "game/PostWarSequence.h"
#include "game/RuleSounds.h"
#include "game/StatusPanels.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>

namespace {

// Battles are fought by the stage of the layer above. A game built without one (a set-up mistake) fights
// nothing: the battle stays undecided and is carried over, and the debug output says why.
void RunBattleOnStage(CRunningGame& game) {
    if (IBattleStage* stage = game.Battles()) {
        stage->RunHexBattle(game);
        return;
    }
    plume::DebugPrintf("no battle stage is set: the battle is carried over unfought\n");
}

constexpr int SE_COMMAND_TURN = 25;
// An exclusive bound: a country's bgm counts as usable from 0 to 1065.
constexpr uint16_t BGM_COUNT = 1066;
constexpr int BGM_DEFAULT = 2;
constexpr uint32_t MSG_COMMAND_TURN = 61;
constexpr uint32_t MSG_WANDERING_TURN = 54;
constexpr uint32_t MSG_BATTLE_AT = 586;
constexpr uint32_t CODE_RULER_TURN = 2000;

using CText = orvik_plume::CFixedSizeString<256>;

// The command view accepts commands while this is held; cleared on every way out, unwinds included.
class CCommandPhaseScope {
public:
    explicit CCommandPhaseScope(CRunningGame& game) : m_game(game) { m_game.commandPhase = true; }
    ~CCommandPhaseScope() { m_game.commandPhase = false; }
    // Not copyable, because the destructor of a copy would clear commandPhase while the original
    // is still holding it.
    CCommandPhaseScope(const CCommandPhaseScope&) = delete;
    CCommandPhaseScope& operator=(const CCommandPhaseScope&) = delete;

private:
    CRunningGame& m_game;
};

// Clears the command country when the ruler's turn ends, also when it is unwound.
class CCommandCountryScope {
public:
    CCommandCountryScope(CRunningGame& game, SCountryData* country) : m_game(game) {
        m_game.commandCountry = country;
    }
    // Sets null instead of restoring an earlier value, so two of these must not be nested: the
    // inner one would leave the outer turn without a command country.
    ~CCommandCountryScope() { m_game.commandCountry = nullptr; }
    CCommandCountryScope(const CCommandCountryScope&) = delete;
    CCommandCountryScope& operator=(const CCommandCountryScope&) = delete;

private:
    CRunningGame& m_game;
};

// Takes the ruler's name from turn.currentInfluence, which must already be set. The country index
// is zero-based and shown one higher, so index 0 appears as 1.
void ShowCommandTurnMessage(CRunningGame& game, const SCountryData* country) {
    CText text;
    FormatText(text, GetMessageText(MSG_COMMAND_TURN), RulerName(game.turn.currentInfluence),
               static_cast<uint32_t>(game.IndexOf(country)) + 1, country->name);
    ShowMainMessage(game, text);
}

void ShowRulerTurnMessage(CRunningGame& game, uint32_t position, const SInfluenceData* influence) {
    char format[256] = {};
    // When the message can't be fetched, the format is cut to an empty string, so FormatText
    // doesn't work from whatever the failed call may have left in the buffer.
    if (!GetCodedMessage(CODE_RULER_TURN, format, sizeof(format)))
        format[0] = '\0';
    CText text;
    FormatText(text, format, position + 1, RulerName(influence));
    ShowMainMessage(game, text);
}

// Pushes the country's index onto the country focus list, or clears the list when there is none.
void FocusOnCountry(CRunningGame& game, const SCountryData* country) {
    if (country == nullptr)
        ClearKnownCountries(game);
    else
        RememberKnownCountry(game, game.IndexOf(country));
}

// The countries of the influence, from its first, until one no longer belongs to it. Each walk of the chain
// takes at most one step per country, so a damaged chain that loops still ends the loop.
void RunCountryLoop(CRunningGame& game, SInfluenceData* influence) {
    const uint8_t number = game.IndexOf(influence);
    SCountryData* country = influence->firstCountry;
    int steps = 0;
    // The owner is tested at every step because the chain is only followed while it stays inside
    // this influence. The step limit is what ends the walk if nextCountry leads back to a country
    // already passed.
    while (country != nullptr && country->owner == number && steps < COUNTRY_COUNT) {
        game.turn.currentCountry = country;
        if (IsAllComputerGame(game))
            RefreshCountryPanels(game, country);
        game.turn.currentRuler = influence->ruler;
        // A country under attack gets no command turn here; RunEndOfTurnBattles deals with it
        // later. This test also passes over the finished countries when the walk is restarted from
        // the first one.
        if (!IsCountryTurnDone(country) && !IsCountryUnderAttack(country)) {
            {
                // The inner block ends the scope before the checks below, so commandCountry is
                // already null when the walk restarts, returns or moves on.
                CCommandCountryScope command(game, country);
                if (!IsHumanInfluence(game, influence) || IsCountryDelegated(country))
                    RunAiCountryTurn(game);
                else
                    RunHumanCountryTurn(game);
            }
            // The interruption ends this ruler's whole turn, not just the country's. The flag is
            // consumed here so that it acts once.
            if (IsTurnInterrupted(influence)) {
                influence->flags &= static_cast<uint8_t>(~INFLUENCE_FLAG_TURN_INTERRUPTED);
                return;
            }
            // After a change of owner, nextCountry can no longer be trusted to lead through this
            // influence's chain. With A, B, C and B lost during its own turn, following B could
            // enter another ruler's chain, so the walk starts again at firstCountry with a fresh
            // step count, and A is skipped if its turn is done.
            if (country->owner != number || (influence->flags & INFLUENCE_FLAG_COUNTRIES_CHANGED) != 0) {
                influence->flags &= static_cast<uint8_t>(~INFLUENCE_FLAG_COUNTRIES_CHANGED);
                FocusOnCountry(game, influence->firstCountry);
                country = influence->firstCountry;
                steps = 0;
                continue;
            }
        }
        FocusOnCountry(game, country->nextCountry);
        country = country->nextCountry;
        ++steps;
    }
}

// Falls back in order: the current country's music, then that of country 0, then BGM_DEFAULT. A
// number of BGM_COUNT or more counts as no music.
void PlayMusicAfterBattles(CRunningGame& game) {
    const SCountryData* current = game.turn.currentCountry;
    if (current != nullptr && current->bgm < BGM_COUNT)
        game.Presenter().PlayBgm(current->bgm, true);
    else if (game.Country(0)->bgm < BGM_COUNT)
        game.Presenter().PlayBgm(game.Country(0)->bgm, true);
    else
        game.Presenter().PlayBgm(BGM_DEFAULT, true);
}

}  // namespace

void RunTurnStep(CRunningGame& game) {
    switch (game.phase) {
    case TURN_PHASE_MONTH_CHANGE:
        RunMonthChange(game);
        game.phase = TURN_PHASE_RULERS_ACT;
        break;
    case TURN_PHASE_RULERS_ACT:
        // Tested on every entry to this phase, so a game decided during the country pass ends
        // before the wandering rulers act.
        if ((game.turn.turnFlags & TURN_FLAG_GAME_OVER) != 0) {
            ShowVictoryEnding(game);
            game.Presenter().ClearBattleMapLayer();
            game.SetGameModified(false);
            game.Presenter().StopBgm(1000);
            game.Presenter().StopSe(-1, 100);
            game.Presenter().ReloadLayouts();
            // Both phase fields are put back to the start before running is cleared, so a later
            // game doesn't begin in the middle of a month.
            game.phase = TURN_PHASE_MONTH_CHANGE;
            game.subPhase = RULER_PASS_COUNTRIES;
            game.running = false;
            game.Flow().PostEnding();
            break;
        }
        // False means only the country pass is done: the phase stays, and the next step runs the
        // wandering pass.
        if (RunRulerPass(game))
            game.phase = TURN_PHASE_END_OF_TURN;
        break;
    // Any phase value other than the two above lands here and leads back to the month change, so
    // an unexpected value can't stall the machine.
    default:
        RunEndOfTurnBattles(game);
        game.phase = TURN_PHASE_MONTH_CHANGE;
        break;
    }
}

// Runs one of the two passes per call and returns true once the wandering pass has finished. With
// OPTION_SAVED_WANDERING set, the country rulers had already acted before the save, so their pass
// is skipped instead of giving them a second turn.
bool RunRulerPass(CRunningGame& game) {
    ShowGameDate(game);
    if (game.subPhase == RULER_PASS_COUNTRIES) {
        if ((game.options.options & OPTION_SAVED_WANDERING) != 0) {
            game.options.keptBytes[0] = 255;
            game.options.keptBytes[1] = 255;
        } else {
            RunCountryRulersPass(game);
        }
        game.subPhase = RULER_PASS_WANDERING;
        return false;
    }
    RunWanderingRulersPass(game);
    game.subPhase = RULER_PASS_COUNTRIES;
    return true;
}

void RunCountryRulersPass(CRunningGame& game) {
    STurnState& turn = game.turn;
    // The resume flag is used up here: this pass continues at the stored mainPassPosition, and the
    // next month starts at 0 again.
    if ((game.options.options & OPTION_RESUME_AFTER_LOAD) != 0)
        game.options.options &= static_cast<uint8_t>(~OPTION_RESUME_AFTER_LOAD);
    else
        turn.mainPassPosition = 0;
    MarkStrongRulers(game);
    // A saved position past the end of the order (a damaged save) simply ends the pass.
    for (uint32_t position = turn.mainPassPosition; position < TURN_ORDER_SIZE && turn.turnOrder[position] != nullptr;
         ++position) {
        // Stored before the ruler acts, so a game saved during his turn resumes with him and not
        // with the one after him.
        turn.mainPassPosition = static_cast<uint8_t>(position);
        SInfluenceData* influence = turn.turnOrder[position];
        turn.currentInfluence = influence;
        game.Pump().PumpFrame();
        if (influence->ruler == nullptr)
            continue;
        // A mark left over from earlier would make RunCountryLoop stop after the first country
        // that takes its turn.
        influence->flags &= static_cast<uint8_t>(~INFLUENCE_FLAG_TURN_INTERRUPTED);
        ShowRulerTurnMessage(game, position, influence);
        RunCountryLoop(game, influence);
    }
}

void RunWanderingRulersPass(CRunningGame& game) {
    STurnState& turn = game.turn;
    uint32_t start = 0;
    if ((game.options.options & OPTION_SAVED_WANDERING) != 0) {
        // Both flags must go. OPTION_SAVED_WANDERING would make the next month skip the country
        // pass, and OPTION_RESUME_AFTER_LOAD would make that pass start at an old position.
        game.options.options &= static_cast<uint8_t>(~(OPTION_SAVED_WANDERING | OPTION_RESUME_AFTER_LOAD));
        start = turn.wanderingPassPosition;
    }
    bool wanderViewShown = false;
    for (uint32_t position = start; position < INFLUENCE_COUNT; ++position) {
        turn.wanderingPassPosition = static_cast<uint8_t>(position);
        SInfluenceData* influence = game.Influence(position);
        turn.currentInfluence = influence;
        game.Pump().PumpFrame();
        SCountryData* location = game.Country(influence->location);
        // Only a living influence without countries and with a valid location wanders; the others
        // had their turn in the country pass or have no ruler.
        if (influence->ruler == nullptr || influence->firstCountry != nullptr || location == nullptr)
            continue;
        // Having given up his countries costs the ruler one wandering turn; clearing the flag lets
        // him act in the next pass.
        if ((influence->flags & INFLUENCE_FLAG_GAVE_UP_COUNTRIES) != 0) {
            influence->flags &= static_cast<uint8_t>(~INFLUENCE_FLAG_GAVE_UP_COUNTRIES);
            continue;
        }
        turn.currentCountry = location;
        if (IsCountryUnderAttack(location))
            continue;
        turn.currentRuler = influence->ruler;
        const bool human = IsHumanInfluence(game, influence);
        // The view is switched at most once per pass, and only if there is a turn to watch: a
        // human's, or any turn in a game played by computers alone. Otherwise the map stays as it
        // is, and the switch back at the end is skipped too.
        if (!wanderViewShown && (human || IsAllComputerGame(game))) {
            game.SwitchMapView(EMapView::Wander);
            wanderViewShown = true;
        }
        CText text;
        FormatText(text, GetMessageText(MSG_WANDERING_TURN), influence->ruler->name);
        ShowMainMessage(game, text);
        if (human) {
            PlayCountryBgm(game, location);
            CCommandCountryScope command(game, location);
            game.HumanTurn().RunWanderTurn(game);
        } else {
            RunWanderingInfluenceTurn(game);
        }
    }
    if (wanderViewShown)
        game.SwitchMapView(EMapView::Command);
}

// Fills strongMarkThisTurn for the turn. With a human in the game it is a plain copy of
// influenceByte2. In an all-computer game the number of marks is steered towards a target based on
// how many influences have both a ruler and a country; the others stay at 0.
void MarkStrongRulers(CRunningGame& game) {
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i)
        game.Influence(i)->strongMarkThisTurn = 0;
    if (!IsAllComputerGame(game)) {
        for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i)
            game.Influence(i)->strongMarkThisTurn = game.Influence(i)->influenceByte2;
        return;
    }
    SInfluenceData* present[INFLUENCE_COUNT];
    int n = 0;
    int marked = 0;
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        SInfluenceData* influence = game.Influence(i);
        if (influence->ruler == nullptr || influence->firstCountry == nullptr)
            continue;
        present[n++] = influence;
        if (influence->influenceByte2 == 1) {
            influence->strongMarkThisTurn = 1;
            ++marked;
        }
    }
    // Integer division: 4 present give 5 / 2 = 2, 5 give 6 / 3 = 2, and 8 give 9 / 3 = 3.
    const int target = n >= 5 ? (n + 1) / 3 : (n + 1) / 2;
    // Highest ambition first; equals keep their number order.
    std::stable_sort(present, present + n, [](const SInfluenceData* a, const SInfluenceData* b) {
        return a->ruler->ambition > b->ruler->ambition;
    });
    // At most one of the two loops does anything. Too few marks are filled up from the most
    // ambitious down, too many are taken away from the least ambitious up. With 6 present the
    // target is 2, so 4 marks lose the two lowest. Values of influenceByte2 other than 0 and 1 are
    // touched by neither loop.
    for (int i = 0; i < n && marked < target; ++i) {
        if (present[i]->influenceByte2 == 0) {
            present[i]->strongMarkThisTurn = 1;
            ++marked;
        }
    }
    for (int i = n - 1; i >= 0 && marked > target; --i) {
        if (present[i]->influenceByte2 == 1) {
            present[i]->strongMarkThisTurn = 0;
            --marked;
        }
    }
}

void RunHumanCountryTurn(CRunningGame& game) {
    STurnState& turn = game.turn;
    SCountryData* country = turn.currentCountry;
    SInfluenceData* influence = turn.currentInfluence;
    if (country == nullptr || influence == nullptr)
        return;
    // Both numbers are taken at the start, so the loop can notice when the country passes to
    // another influence during its own turn.
    const uint8_t countryNumber = game.IndexOf(country);
    const uint8_t influenceNumber = game.IndexOf(influence);
    IRulesPresenter& presenter = game.Presenter();

    presenter.ShowMainCommandPanels();
    PlayCountryBgm(game, country);
    RefreshCountryPanels(game, country);
    {
        CCommandPhaseScope phase(game);
        ShowCommandTurnMessage(game, country);
        presenter.PlaySe(SE_COMMAND_TURN);
        presenter.SelectCountryOnMap(countryNumber);
        // Runs one command frame per round until the turn is done, the ruler is interrupted or the
        // country is lost. An attack started in a frame is fought inside the loop, after which the
        // same turn goes on if the country still has one.
        while (!IsCountryTurnDone(country)) {
            if (IsCountryUnowned(country) || IsTurnInterrupted(influence) || country->owner != influenceNumber)
                break;
            game.Pump().PumpFrame();
            game.HumanTurn().OnCommandFrame(game);
            if ((turn.turnFlags & TURN_FLAG_BATTLE_PENDING) == 0)
                continue;
            AfterAttackStarted(game);
            // Commands are shut off during the battle and allowed again after it; the scope object
            // still clears the flag if the battle unwinds.
            game.commandPhase = false;
            ShowMainMessage(game, nullptr);
            FightPendingBattle(game);
            game.commandPhase = true;
            if (!IsCountryTurnDone(country)) {
                RefreshCountryPanels(game, country);
                presenter.SelectCountryOnMap(countryNumber);
                ShowCommandTurnMessage(game, country);
            }
            turn.turnFlags &= static_cast<uint8_t>(~TURN_FLAG_BATTLE_PENDING);
            // Read again from turn.currentCountry, since the battle and its aftermath have run in
            // between.
            game.commandCountry = turn.currentCountry;
            PlayCountryBgm(game, turn.currentCountry);
        }
    }
    ShowMainMessage(game, nullptr);
}

// Fights battles with one turn's delay. An attacked country is only flagged at the first end of
// turn that sees it and is fought over at the next one, if it is still under attack then.
void RunEndOfTurnBattles(CRunningGame& game) {
    game.commandCountry = nullptr;
    game.relatedCountry = nullptr;
    bool fought = false;
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        SCountryData* country = game.Country(i);
        if (!IsCountryUnderAttack(country))
            continue;
        if ((country->countryFlags & COUNTRY_FLAG_CARRIED_BATTLE) == 0) {
            // Seen now, fought at the next end of turn.
            country->countryFlags |= COUNTRY_FLAG_CARRIED_BATTLE;
            continue;
        }
        // The calls below receive only the game, so the battle's country has to be in place first.
        game.battle.country = country;
        PlayBattleCountryBgm(game);
        // Lowered before each battle and tested after the last, so the command view is switched on
        // only if nothing has shown the map in the meantime.
        game.mapViewShown = false;
        CText text;
        FormatText(text, GetMessageText(MSG_BATTLE_AT), static_cast<uint32_t>(i) + 1, country->name);
        game.Presenter().ShowNotice(text);
        RunBattleOnStage(game);
        FinishBattle(game);
        fought = true;
    }
    if (!fought)
        return;
    PlayMusicAfterBattles(game);
    if (!game.mapViewShown)
        game.SwitchMapView(EMapView::Command);
}

// Expects the battle to be set up already; RunHumanCountryTurn calls AfterAttackStarted first for
// that.
void FightPendingBattle(CRunningGame& game) {
    RunBattleOnStage(game);
    FinishBattle(game);
}

// Only a decided battle gets its aftermath. An undecided one just returns to the command map.
void FinishBattle(CRunningGame& game) {
    if (game.battle.outcome != BATTLE_UNDECIDED)
        RunPostWarSequence(game);
    else
        game.SwitchMapView(EMapView::Command);
}

// Takes the owner of country 0 as the winner without looking at the others. The year is changed in
// the calendar itself, not in a copy, so a second call with yearTurned still 0 would count another
// year.
void ShowVictoryEnding(CRunningGame& game) {
    const uint8_t winner = game.Country(0)->owner;
    if (game.calendar.yearTurned == 0)
        ++game.calendar.year;
    game.Presenter().ReloadLayouts();
    game.Presenter().ShowEnding(EEndingKind::Won, winner, game.Influence(winner), game.calendar.year);
}

// Restarts at the month change with the resume flag set, so the country pass picks up at the saved
// position. A game saved during the wandering pass also starts with RULER_PASS_COUNTRIES, and
// RunRulerPass then skips that pass by its own flag.
void ResumeAfterLoad(CRunningGame& game) {
    game.phase = TURN_PHASE_MONTH_CHANGE;
    game.subPhase = RULER_PASS_COUNTRIES;
    game.options.options |= OPTION_RESUME_AFTER_LOAD;
}

// Unlike ResumeAfterLoad, leaves the resume flag alone, so without that flag the first country
// pass begins at position 0.
void ResetTurnPhase(CRunningGame& game) {
    game.phase = TURN_PHASE_MONTH_CHANGE;
    game.subPhase = RULER_PASS_COUNTRIES;
}

// Marks the options while a save is made during a wandering ruler's turn, so that RunRulerPass can
// tell after loading which pass to continue. The object must live until the options have been
// written.
CWanderingSaveMark::CWanderingSaveMark(CRunningGame& game) : m_game(game) {
    const SInfluenceData* current = game.turn.currentInfluence;
    if (current != nullptr && current->firstCountry == nullptr && IsWanderingInfluence(current))
        game.options.options |= OPTION_SAVED_WANDERING;
}

// Clears the flag whether or not the constructor set it; left on in the running game, it would
// make the next country pass be skipped.
CWanderingSaveMark::~CWanderingSaveMark() {
    m_game.options.options &= static_cast<uint8_t>(~OPTION_SAVED_WANDERING);
}
