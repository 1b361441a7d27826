/*
 * Answers each prompt the rules raise for a human player without waiting for input. Every override
 * tests the std::function member of its prompt: if one is set, its result goes back to the rules
 * unchanged; if it is empty, a fixed fallback is computed from the arguments alone. The members
 * are public and read anew at each call, so a script can be set, swapped or cleared between
 * prompts. The class keeps no other state, so unscripted answers are repeatable for the same
 * arguments.
 */
#pragma once
#include "game/IHumanDecisions.h"

#include <functional>

// Prompts answered without a screen: the prompt's default, or a test's answer. Unscripted envoy prompts let
// the envoy pass, refuse the letter and spare the prisoner; help is asked of the first ally that can help; help comes from the first country that can send
// it, with the generals the rules pick; a found item goes to the ruler; a prisoner of war is employed, a captured ruler spared.
class CHeadlessDecisions : public IHumanDecisions {
public:
    SGeneralData* ChooseGovernor(uint8_t country, std::span<SGeneralData* const> candidates,
                                 SGeneralData* defaultChoice) override {
        // The fallback hands back defaultChoice without looking at candidates, so a null default
        // comes back as null. A scripted choice is not checked against candidates either.
        return chooseGovernor ? chooseGovernor(country, candidates, defaultChoice) : defaultChoice;
    }
    // Unscripted, every question is answered no, whatever its kind; a test that needs a yes must
    // set askYesNo.
    bool AskYesNo(int kind, const char* text) override { return askYesNo ? askYesNo(kind, text) : false; }
    SGeneralData* ChooseHeir(const SInfluenceData* influence, std::span<SGeneralData* const> candidates,
                             SGeneralData* defaultChoice) override {
        return chooseHeir ? chooseHeir(influence, candidates, defaultChoice) : defaultChoice;
    }
    EMessengerAnswer AskAboutMessenger(const SEnvoyMission& mission) override {
        return messenger ? messenger(mission) : MESSENGER_PASS;
    }
    ETransportAnswer AskAboutTransport(const SEnvoyMission& mission) override {
        return transport ? transport(mission) : TRANSPORT_PASS;
    }
    ELetterAnswer AskAboutSecretLetter(const SEnvoyMission& mission) override {
        return letter ? letter(mission) : LETTER_REFUSE;
    }
    EPrisonerAnswer AskAboutPrisoner(const SEnvoyMission& mission) override {
        return prisoner ? prisoner(mission) : PRISONER_EMPLOY_OR_RELEASE;
    }
    SInfluenceData* ChooseHelpAlly(const SInfluenceData* defender, std::span<SInfluenceData* const> allies) override {
        // The order of the span decides: with allies {A, B} the answer is A. The empty test must
        // come first, because front() on an empty span is undefined; no allies gives null.
        return helpAlly ? helpAlly(defender, allies) : (allies.empty() ? nullptr : allies.front());
    }
    SGeneralData* ChooseHelpEnvoy(std::span<SGeneralData* const> generals, SGeneralData* defaultChoice) override {
        return helpEnvoy ? helpEnvoy(generals, defaultChoice) : defaultChoice;
    }
    SCountryData* ChooseHelpCountry(const SInfluenceData* helper, std::span<SCountryData* const> countries) override {
        // Same rule as for the ally: the first entry, or null when the list is empty.
        return helpCountry ? helpCountry(helper, countries) : (countries.empty() ? nullptr : countries.front());
    }
    EHelpGeneralsAnswer ChooseHelpGenerals(const SInfluenceData* helper, const SCountryData* country,
                                           std::span<SGeneralData* const> candidates, std::span<uint8_t> marks,
                                           int atMost) override {
        // The fallback leaves marks untouched, so whatever the caller marked beforehand stands as
        // the selection. A script may rewrite marks through the span, and must keep to atMost
        // itself, as nothing here enforces it.
        return helpGenerals ? helpGenerals(helper, country, candidates, marks, atMost) : HELP_GENERALS_SEND;
    }
    SGeneralData* ChooseItemRecipient(const SInfluenceData* influence, uint8_t item) override {
        // A null influence yields a null recipient rather than a dereference; the item number
        // plays no part in the fallback.
        return itemRecipient ? itemRecipient(influence, item) : (influence != nullptr ? influence->ruler : nullptr);
    }
    ECaptiveFate AskAboutCaptive(const SGeneralData* captive, uint8_t mode) override {
        // Mode 0 gives CAPTIVE_EMPLOY; 1 or any other value gives CAPTIVE_RELEASE.
        return captiveFate ? captiveFate(captive, mode) : (mode == 0 ? CAPTIVE_EMPLOY : CAPTIVE_RELEASE);
    }

    // Empty by default, like the members below; calling an empty std::function would throw, hence
    // the test in each override.
    std::function<SGeneralData*(uint8_t, std::span<SGeneralData* const>, SGeneralData*)> chooseGovernor;
    std::function<bool(int, const char*)> askYesNo;
    std::function<SGeneralData*(const SInfluenceData*, std::span<SGeneralData* const>, SGeneralData*)> chooseHeir;
    std::function<EMessengerAnswer(const SEnvoyMission&)> messenger;
    std::function<ETransportAnswer(const SEnvoyMission&)> transport;
    std::function<ELetterAnswer(const SEnvoyMission&)> letter;
    std::function<EPrisonerAnswer(const SEnvoyMission&)> prisoner;
    std::function<SInfluenceData*(const SInfluenceData*, std::span<SInfluenceData* const>)> helpAlly;
    std::function<SGeneralData*(std::span<SGeneralData* const>, SGeneralData*)> helpEnvoy;
    std::function<SCountryData*(const SInfluenceData*, std::span<SCountryData* const>)> helpCountry;
    std::function<EHelpGeneralsAnswer(const SInfluenceData*, const SCountryData*, std::span<SGeneralData* const>,
                                      std::span<uint8_t>, int)>
        helpGenerals;
    std::function<ECaptiveFate(const SGeneralData*, uint8_t)> captiveFate;
    std::function<SGeneralData*(const SInfluenceData*, uint8_t)> itemRecipient;
};
