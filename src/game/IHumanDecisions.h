#pragma once
#include "data/SCountryData.h"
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

// Answers of the help generals prompt: send the marked generals, go back to the choice of the country, or
// refuse to send help.
enum EHelpGeneralsAnswer : uint8_t {
    HELP_GENERALS_SEND = 1,
    HELP_GENERALS_BACK = 2,
    HELP_GENERALS_REFUSE = 3,
};

// A human captor's choices for a prisoner of war (a ruler is spared by CAPTIVE_RELEASE).
enum ECaptiveFate : uint8_t {
    CAPTIVE_EMPLOY = 1,
    CAPTIVE_RELEASE = 2,
    CAPTIVE_EXECUTE = 3,
};

// The prompts through which a human ruler decides something the rules then act on. An all-computer game
// never asks: the rules decide first and only show the prompt for watching. The envoy prompts read the
// mission in flight (its faced influence is the human ruler asked).
// The headless decisions answer them without a screen; the program answers them on the command screens'
// dialogs (CScreenHumanDecisions).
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
    // A human defender asks for help: the ally to ask, among the allied rulers who can receive an envoy and
    // have a country able to help (never empty), and then the envoy, among the idle serving generals of the
    // attacked country other than its governor (never empty); null cancels the request.
    virtual SInfluenceData* ChooseHelpAlly(const SInfluenceData* defender, std::span<SInfluenceData* const> allies) = 0;
    virtual SGeneralData* ChooseHelpEnvoy(std::span<SGeneralData* const> generals, SGeneralData* defaultChoice) = 0;
    // A human ruler sends help to a battle (protecting an ally, or joining a partner's attack): the country
    // the help comes from, among those that can help (never empty); null sends nothing.
    virtual SCountryData* ChooseHelpCountry(const SInfluenceData* helper, std::span<SCountryData* const> countries) = 0;
    // Then the generals he sends from that country: candidates are its serving generals after the governor in
    // list order, marks (one per candidate) come set to the rules' own pick and the prompt leaves its pick
    // in them (1 to atMost marks; a busy general cannot be marked: the rules drop such marks). Back asks for
    // the country again.
    virtual EHelpGeneralsAnswer ChooseHelpGenerals(const SInfluenceData* helper, const SCountryData* country,
                                                   std::span<SGeneralData* const> candidates,
                                                   std::span<uint8_t> marks, int atMost) = 0;
    // The general of the influence who receives a found item (a serving general of one of its countries);
    // the prompt cannot be declined: the rules ask again when the answer is none of them.
    virtual SGeneralData* ChooseItemRecipient(const SInfluenceData* influence, uint8_t item) = 0;
    // A human captor's choice for a prisoner of war (mode 0 a general, 1 a ruler).
    virtual ECaptiveFate AskAboutCaptive(const SGeneralData* captive, uint8_t mode) = 0;
};
