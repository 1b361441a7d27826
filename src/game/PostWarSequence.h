#pragma once

class CRunningGame;

// Settles a battle that produced an outcome at game.battle.country. What is built so far is the end of the
// battle at the country (no longer under attack, its battle marks cleared); the transfer of the country,
// captives and spoils join here.
void RunPostWarSequence(CRunningGame& game);
