#pragma once
#include "game/IRulesPresenter.h"

class CRunningGame;
class CScreenManager;
namespace sonel {
class IGameSoundService;
}

// What the rules show, on the program's screens: the message line of the main frame, notices, the date and
// country panels, the map's colours and selection, and the game's sound.
class CScreenRulesPresenter : public IRulesPresenter {
public:
    CScreenRulesPresenter(CRunningGame& game, CScreenManager& screens, sonel::IGameSoundService& sound)
        : m_game(game), m_screens(screens), m_sound(sound) {}

    void ShowMessageLine(const char* text, bool showLayout) override;
    void ShowNotice(const char* text) override;
    // Partial: the messenger's face beside his report comes with the envoy screens.
    void ShowMessengerReport(const char* text) override { ShowNotice(text); }

    void PlaySe(int id) override;
    void StopSe(int id, int fadeMs) override;
    void PlayBgm(int number, bool loop) override;
    void StopBgm(int fadeMs) override;

    void ShowGameDate(uint16_t year, uint8_t month, uint16_t seasonPicture) override;
    void RefreshCountryPanels(uint8_t country) override;
    void ShowMainCommandPanels() override;
    void HideMainCommandPanels() override;
    void SelectCountryOnMap(uint8_t country) override;
    void RedrawCountryOnMap(uint8_t country) override;
    void RepaintAllCountriesBlank() override;
    void RepaintOwnedCountries() override;
    void HighlightCountryOnMap(uint8_t country, uint8_t colourKind) override;

    // Partial: the event dialog with its picture comes with the event screens; its text is a notice here.
    void ShowEventDialog(int pictureKind, int picture, const char* text, const char* secondText) override;
    void CloseEventDialog() override {}

    void ShowGeneralStatusPanel(const SGeneralStatusPanel& panel) override;
    void ShowCountryStatusPanel(const SCountryStatusPanel& panel) override;
    void ShowCountryCaption(const SCountryCaption& caption) override;

    void SwitchMapView(EMapView view) override;
    void ClearBattleMapLayer() override {}
    void ReloadLayouts() override;
    void RideHorse(uint8_t from, uint8_t to, bool firstLeg, bool marker, uint32_t ms) override;
    void HideHorse() override;
    // Partial: the ending screen is shown by the ending view the flow switches to; nothing is drawn here.
    void ShowEnding(EEndingKind, uint8_t, const SInfluenceData*, uint16_t) override {}
    void SetLayoutVisible(int32_t slot, bool visible) override;
    // The war result screen (modal), with its own music.
    void ShowWarEndScreen(const SWarEndScreen& screen) override;

    // The event tints of the map (kinds 1-4, any other kind the riot colour).
    static uint32_t EventColour(uint8_t colourKind);

private:
    CRunningGame& m_game;
    CScreenManager& m_screens;
    sonel::IGameSoundService& m_sound;
};
