/*
 * Accepts every presentation call and returns at once, reading no argument and keeping no state,
 * so null text or pointers are never dereferenced here and calls may come in any order.
 */
#pragma once
#include "game/IRulesPresenter.h"

// Shows nothing: the rules run headless.
class CNullPresenter : public IRulesPresenter {
public:
    void ShowMessageLine(const char*, bool) override {}
    void ShowNotice(const char*) override {}
    void ShowMessengerReport(const char*) override {}
    void PlaySe(int) override {}
    void StopSe(int, int) override {}
    void PlayBgm(int, bool) override {}
    void StopBgm(int) override {}
    void ShowGameDate(uint16_t, uint8_t, uint16_t) override {}
    void RefreshCountryPanels(uint8_t) override {}
    void ShowMainCommandPanels() override {}
    void HideMainCommandPanels() override {}
    void SelectCountryOnMap(uint8_t) override {}
    void RedrawCountryOnMap(uint8_t) override {}
    void RepaintAllCountriesBlank() override {}
    void RepaintOwnedCountries() override {}
    void HighlightCountryOnMap(uint8_t, uint8_t) override {}
    // Does not wait for a player to dismiss the dialog; control goes straight back to the caller.
    void ShowEventDialog(int, int, const char*, const char*) override {}
    void CloseEventDialog() override {}
    void ShowGeneralStatusPanel(const SGeneralStatusPanel&) override {}
    void ShowCountryStatusPanel(const SCountryStatusPanel&) override {}
    void ShowCountryCaption(const SCountryCaption&) override {}
    void SwitchMapView(EMapView) override {}
    void ClearBattleMapLayer() override {}
    void ReloadLayouts() override {}
    // Leaves no trace of the ending; a headless run counts endings in
    // CHeadlessGameFlow::PostEnding instead.
    void ShowEnding(EEndingKind, uint8_t, const SInfluenceData*, uint16_t) override {}
};
