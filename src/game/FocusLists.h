#pragma once
#include <cstdint>

class CRunningGame;
struct SGeneralData;

// The country and general focus lists that the information screens read. Remembering an entry appends it,
// or moves it to the end when it is already there; a full list drops its oldest entry.
void RememberKnownCountry(CRunningGame& game, uint8_t country);
void ClearKnownCountries(CRunningGame& game);
int CountKnownCountries(CRunningGame& game);
bool IsCountryKnown(CRunningGame& game, uint8_t country);
void RememberKnownGeneral(CRunningGame& game, SGeneralData* general);
void ClearKnownGenerals(CRunningGame& game);
bool IsGeneralKnown(CRunningGame& game, const SGeneralData* general);
