#pragma once
#include "data/GameTables.h"
#include "game/SEnvoyMission.h"

#include <cstdint>

class CRunningGame;

inline constexpr int COUNTRY_GRID_CELLS = 72;  // row x 8 + column
inline constexpr uint8_t GRID_UNVISITED = 250;
inline constexpr int ENVOY_ROUTE_SIZE = 42;

// Runs the mission in game.mission: the envoy rides from the current country to the target country, may be
// stopped on the way, acts or is answered on arrival, and rides back. The sender has set the kind, envoy,
// target country, pre-rolled answer and the kind's own fields; result and answer tell what happened.
void SendEnvoyMission(CRunningGame& game);

// The grid distances measured from the country to (0 there); with stopAtFrom the search ends as soon as a
// step reaches from's cell, whose own distance then stays unvisited.
void ComputeCountryDistances(const SCountryData* from, const SCountryData* to, bool stopAtFrom,
                             uint8_t (&grid)[COUNTRY_GRID_CELLS]);
// The countries from one to the other, both included; returns the count (at most 42). Ties between equally
// near neighbours are broken by the game's shuffled direction order.
int FindEnvoyRoute(CRunningGame& game, const SCountryData* from, const SCountryData* to,
                   uint8_t (&route)[ENVOY_ROUTE_SIZE]);
// Whether the mission's envoy is stopped in a country he enters (rolls the chance).
bool IsEnvoyStoppedIn(CRunningGame& game, const SCountryData* country);
// The chance that a transport is raided, for the value v (people loyalty, or 105 - hostility).
int32_t CalcTransportRaidChance(CRunningGame& game, int32_t v);
// The faced influence's rolls: letting the envoy pass, and refusing politely.
bool RollEnvoyPass(CRunningGame& game);
bool RollPoliteRefusal(CRunningGame& game);
// Whether the faced influence is the victim of the mission; a true test raises its hostility toward us
// and exposes a contacted sleeper.
bool TestMissionVictim(CRunningGame& game);
// The country's owner deals with the stopped envoy (transports by their own rules); sets the stop and faced
// fields and the result.
void HandleEnvoyStop(CRunningGame& game, SCountryData* country);
// The envoy arrived: stratagems and transports act, proposals are answered (reply handlers run).
void ResolveEnvoyArrival(CRunningGame& game);
// The faced influence captures the envoy; returns the ECaptureOutcome.
uint8_t CaptureEnvoy(CRunningGame& game);
