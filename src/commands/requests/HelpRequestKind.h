#pragma once
#include <cstdint>

class CRunningGame;

namespace commands {

// The two ways a human ruler is asked to send generals into a battle: an ally under attack asks for
// protection, or the joint-front partner's attack calls him in.
enum class EHelpRequest : uint8_t { Protect, Together };

// What tells the two requests apart on screen: their texts, the refusal question and how many generals may
// go. A defence takes busy generals off the list; a joint attack lists them as rows that cannot be ticked.
struct SHelpRequestKind {
    uint32_t countryLine;
    uint32_t refusalLine;
    uint32_t generalsLine;
    int32_t maximum;
    bool listsBusyGenerals;
};

const SHelpRequestKind& HelpRequestKindOf(EHelpRequest request);

// The request running now: a help request is answered while the defender is the current influence; a
// partner is called in during the attacker's own turn.
EHelpRequest CurrentHelpRequest(CRunningGame& game);

}  // namespace commands
