#pragma once
#include <string>

class CRunningGame;
struct SEnvoyMission;

namespace commands {

// What the letter screen (layout INFO_LETTER) shows: the letter a mission carries, or the transport notice.
enum class ELetterScreen { Intercepted = 1, Received = 2, Transport = 3 };

// The letter a mission carries: its addressee line, body and sender, in the message file's encoding.
struct SLetterTexts {
    std::string to;
    std::string body;
    std::string from;
};
SLetterTexts ComposeLetterTexts(CRunningGame& game, const SEnvoyMission& mission);

// Fills the letter screen for the mission and shows it: the letter for an intercepted or received letter,
// the sender, envoy and cargo for a transport.
// Partial: the screen's picture ("STRATEGY_STILL", stills 398-400) is not set; the demo data has no such stills.
void ShowLetterScreen(CRunningGame& game, const SEnvoyMission& mission, ELetterScreen kind);

}  // namespace commands
