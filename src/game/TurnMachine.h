#pragma once
#include <cstdint>

class CRunningGame;

// The campaign's turn: one step per idle while the game runs. Phase 0 changes the month, phase 1 runs the
// rulers with countries (pass 0) and then the wandering rulers (pass 1), phase 2 fights the end-of-turn
// battles. Any frame pump inside a step may unwind it; the saved positions and option bits let a loaded game
// resume inside the month.
void RunTurnStep(CRunningGame& game);
// One step of phase 1; true when pass 1 has finished.
bool RunRulerPass(CRunningGame& game);
void RunCountryRulersPass(CRunningGame& game);
void RunWanderingRulersPass(CRunningGame& game);
// This turn's strong marks: a human game copies the base marks; an all-computer game marks about a third of
// the influences with countries (half of them below five), by ambition.
void MarkStrongRulers(CRunningGame& game);
void RunHumanCountryTurn(CRunningGame& game);
void RunEndOfTurnBattles(CRunningGame& game);
// The battle of a war just started (game.battle.country) on the hex map, then FinishBattle.
void FightPendingBattle(CRunningGame& game);
// Settles a decided battle, or brings the command view back when it was carried over.
void FinishBattle(CRunningGame& game);
void ShowVictoryEnding(CRunningGame& game);

// After a successful load: phase 0, sub-phase 0 and the resume bit, so that the next step skips the month
// change and resumes the pass that was saved.
void ResumeAfterLoad(CRunningGame& game);
// A return to the title from a battle: phase and sub-phase back to 0.
void ResetTurnPhase(CRunningGame& game);

// Held while the game state is stored: marks a save made during the wandering pass (option 0x80) when the
// current influence is a wandering one, and clears the mark again afterwards.
class CWanderingSaveMark {
public:
    explicit CWanderingSaveMark(CRunningGame& game);
    ~CWanderingSaveMark();
    CWanderingSaveMark(const CWanderingSaveMark&) = delete;
    CWanderingSaveMark& operator=(const CWanderingSaveMark&) = delete;

private:
    CRunningGame& m_game;
};
