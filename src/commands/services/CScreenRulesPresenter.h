#pragma once
#include "game/IRulesPresenter.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

class CEventDialog;
class CRunningGame;
class CScreenManager;
namespace sonel {
class IGameSoundService;
}

// What the rules show, on the program's screens: the message line of the main frame, notices, the date and
// country panels, the map's colours and selection, and the game's sound.
class CScreenRulesPresenter : public IRulesPresenter {
public:
    CScreenRulesPresenter(CRunningGame& game, CScreenManager& screens, sonel::IGameSoundService& sound);
    ~CScreenRulesPresenter() override;
    CScreenRulesPresenter(const CScreenRulesPresenter&) = delete;
    CScreenRulesPresenter& operator=(const CScreenRulesPresenter&) = delete;

    void ShowMessageLine(const char* text, bool showLayout) override;
    void ShowNotice(const char* text) override;
    // The report in the messenger's box with the reporting general's face and name (the envoy report's
    // reporter; none: an empty name and no face).
    void ShowMessengerReport(const char* text) override;

    void PlaySe(int id) override;
    void StopSe(int id, int fadeMs) override;
    void LetSePlayOut(int id, int fadeMs) override;
    void PlayBgm(int number, bool loop) override;
    void StopBgm(int fadeMs) override;
    int PlayingBgm() override;

    void ShowGameDate(uint16_t year, uint8_t month, uint16_t seasonPicture) override;
    void RefreshCountryPanels(uint8_t country) override;
    void ShowMainCommandPanels() override;
    void HideMainCommandPanels() override;
    void SelectCountryOnMap(uint8_t country) override;
    void RedrawCountryOnMap(uint8_t country) override;
    void RepaintAllCountriesBlank() override;
    void RepaintOwnedCountries() override;
    void HighlightCountryOnMap(uint8_t country, uint8_t colourKind) override;

    // The event message with the still of its kind. The kinds that stay on screen return with the second
    // text as their caption and stay until CloseEventDialog fades them out; the others have closed (after
    // the message time or on a click) by the time this returns.
    void ShowEventDialog(int pictureKind, int picture, const char* text, const char* secondText) override;
    void CloseEventDialog() override;

    void ShowGeneralStatusPanel(const SGeneralStatusPanel& panel) override;
    void ShowCountryStatusPanel(const SCountryStatusPanel& panel) override;
    void ShowCountryCaption(const SCountryCaption& caption) override;

    void SwitchMapView(EMapView view) override;
    void ClearBattleMapLayer() override {}
    void ReloadLayouts() override;
    void RideHorse(uint8_t from, uint8_t to, bool firstLeg, bool marker, uint32_t ms) override;
    void PlayMapBattleMarker(uint8_t country, uint8_t startFrame, bool keepShown) override;
    void HideMapBattleMarker() override;
    void HideHorse() override;
    // The ending screen of the record's ruler (modal); its slot is hidden once it has ended.
    void ShowEnding(EEndingKind kind, uint8_t influence, const SInfluenceData* record, uint16_t year) override;
    void SetLayoutVisible(int32_t slot, bool visible) override;
    // The war result screen (modal), with its own music.
    void ShowWarEndScreen(const SWarEndScreen& screen) override;
    // The spoils screen of a found item; a picture the item pack does not hold leaves the picture empty.
    void ShowFoundItemScreen(const SFoundItemScreen& screen) override;
    void HideFoundItemScreen() override;
    // The battle layers fade out to black, and the screen back in from the black cover: each runs to its end
    // here, one pumped frame at a time.
    void FadeLayersOut(uint32_t ms) override;
    void FadeLayersIn(uint32_t ms) override;
    // Taken by the next switch to the command view: the map selects the country and the panels show it.
    void KeepMapCountry(uint8_t country) override;

    // The event tints of the map (kinds 1-4, any other kind the riot colour).
    static uint32_t EventColour(uint8_t colourKind);

private:
    // Pumps the rules' frames while running() holds, for at most a bounded number of frames, so that a clock
    // that stands still cannot hold the rules.
    template <class Running>
    void PumpWhile(uint32_t ms, Running running);

    CRunningGame& m_game;
    CScreenManager& m_screens;
    sonel::IGameSoundService& m_sound;
    std::unique_ptr<CEventDialog> m_eventDialog;  // a staying event message, until it is closed
    uint8_t m_keptCountry = 0xFF;                  // none
    std::unordered_map<int, uint64_t> m_seStarted;  // when each effect was last started, on the tick clock
};
