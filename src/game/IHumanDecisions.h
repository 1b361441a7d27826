#pragma once
#include "data/SGeneralData.h"
#include "data/SInfluenceData.h"

#include <cstdint>
#include <span>

struct SEnvoyMission;

// Answers of the messenger prompt (an envoy passing through a human ruler's country).
enum EMessengerAnswer : uint8_t {
    MESSENGER_READ_AND_PASS = 1,
    MESSENGER_TAKE_LETTER = 2,
    MESSENGER_CATCH = 3,
    MESSENGER_PASS = 255,
};
// Answers of the transport prompt.
enum ETransportAnswer : uint8_t {
    TRANSPORT_ROB = 1,
    TRANSPORT_PASS = 2,
    TRANSPORT_CATCH = 3,
};
// Answers of a letter (a proposal) reaching a human ruler; the reply handler numbers.
enum ELetterAnswer : uint8_t {
    LETTER_ACCEPT = 1,
    LETTER_REFUSE = 2,
    LETTER_CATCH = 3,
};
// The fate a human captor gives a captured envoy.
enum EPrisonerAnswer : uint8_t {
    PRISONER_EMPLOY_OR_RELEASE = 1,
    PRISONER_KILL = 2,
};

// The prompts through which a human ruler decides something the rules then act on. An all-computer game
// never asks: the rules decide first and only show the prompt for watching. The envoy prompts read the
// mission in flight (its faced influence is the human ruler asked).
class IHumanDecisions {
public:
    virtual ~IHumanDecisions() = default;

    // The new governor of a human country, among the serving generals; defaultChoice when the prompt is
    // left without a choice.
    virtual SGeneralData* ChooseGovernor(uint8_t country, std::span<SGeneralData* const> candidates,
                                         SGeneralData* defaultChoice) = 0;
    // A yes/no question of the given kind (30, 31, ...); true for yes.
    virtual bool AskYesNo(int kind, const char* text) = 0;
    // The heir of a human ruler who died, among the successor candidates (never empty); the rules take
    // defaultChoice for an answer outside the candidates.
    virtual SGeneralData* ChooseHeir(const SInfluenceData* influence, std::span<SGeneralData* const> candidates,
                                     SGeneralData* defaultChoice) = 0;
    virtual EMessengerAnswer AskAboutMessenger(const SEnvoyMission& mission) = 0;
    virtual ETransportAnswer AskAboutTransport(const SEnvoyMission& mission) = 0;
    virtual ELetterAnswer AskAboutSecretLetter(const SEnvoyMission& mission) = 0;
    virtual EPrisonerAnswer AskAboutPrisoner(const SEnvoyMission& mission) = 0;
    // PARTIAL: protecting an ally and joining a partner's attack are asked with the war rules' help sides.
};
