#pragma once
#include "data/CGameStateImage.h"
#include "data/CScenarioImage.h"
#include "data/ImageCheck.h"

#include <cstdint>

class CRunningGame;

// Packs the running game (records, header, calendar, turn state and settings) into a scenario image;
// returns the number of items handed out that it stored.
uint8_t PackRunningGame(CRunningGame& game, CScenarioImage& image);
// Checks the image and, when it passes, unpacks it into the running game: the horse speed is capped at 2,
// the ruler count, the influence colours and the count of items in the game are taken afresh, and the
// lists are rebuilt when asked. A refused image leaves the game unchanged.
EImageFault UnpackIntoRunningGame(const CScenarioImage& image, CRunningGame& game, bool rebuildLists);

// The whole running game with its battlefields, carried-over battles and known-country list. The slot
// header is set apart (CGameStateImage::SetSlotHeader).
void PackGameState(CRunningGame& game, CGameStateImage& image);
// Checks the whole image first; when it passes, unpacks the scenario part without rebuilding the lists,
// rebuilds the pending list and copies back the rest.
EImageFault UnpackGameState(const CGameStateImage& image, CRunningGame& game);

// Links every general not yet in the game (status 4), in record order, into the pending list, then orders
// it by appearance year, earliest first, keeping record order among equal years.
void BuildPendingGeneralList(CRunningGame& game);
