#pragma once
#include "game/IRulesPresenter.h"

#include <optional>
#include <string>
#include <vector>

// Records every presentation as one line of text ("line:...", "notice:...", "se:25", "view:wander", ...)
// so that tests can compare what two runs showed.
class CRecordingPresenter : public IRulesPresenter {
public:
    void ShowMessageLine(const char* text, bool showLayout) override;
    void ShowNotice(const char* text) override;
    void ShowMessengerReport(const char* text) override;
    void PlaySe(int id) override;
    void StopSe(int id, int fadeMs) override;
    // "seplayout:<id>:<fade ms>"
    void LetSePlayOut(int id, int fadeMs) override;
    void PlayBgm(int number, bool loop) override;
    void StopBgm(int fadeMs) override;
    int PlayingBgm() override { return playingBgm; }
    // "date:<year>/<month>:<season picture>"
    void ShowGameDate(uint16_t year, uint8_t month, uint16_t seasonPicture) override;
    void RefreshCountryPanels(uint8_t country) override;
    void ShowMainCommandPanels() override;
    void HideMainCommandPanels() override;
    void SelectCountryOnMap(uint8_t country) override;
    void RedrawCountryOnMap(uint8_t country) override;
    void RepaintAllCountriesBlank() override;
    void RepaintOwnedCountries() override;
    void HighlightCountryOnMap(uint8_t country, uint8_t colourKind) override;
    void ShowEventDialog(int pictureKind, int picture, const char* text, const char* secondText) override;
    void CloseEventDialog() override;
    void ShowGeneralStatusPanel(const SGeneralStatusPanel& panel) override;
    void ShowCountryStatusPanel(const SCountryStatusPanel& panel) override;
    void ShowCountryCaption(const SCountryCaption& caption) override;

    // The last panels shown.
    SGeneralStatusPanel generalPanel{};
    SCountryStatusPanel countryPanel{};
    SCountryCaption caption{};
    void SwitchMapView(EMapView view) override;
    void ClearBattleMapLayer() override;
    void ReloadLayouts() override;
    // "ending:<kind>:<influence>:<year>"; the shown record is kept in endingRecord.
    void ShowEnding(EEndingKind kind, uint8_t influence, const SInfluenceData* record, uint16_t year) override;
    void RideHorse(uint8_t from, uint8_t to, bool firstLeg, bool marker, uint32_t ms) override;
    // "warend:<won|lost>:<picture>:<music>:<full|short>:<outcome text>|<sides text>"
    void ShowWarEndScreen(const SWarEndScreen& screen) override;
    // "spoils:<picture>:<name>:<reading>:<message>:<value>:<plus|noplus>", "spoils-hide"
    void ShowFoundItemScreen(const SFoundItemScreen& screen) override;
    void HideFoundItemScreen() override;
    // "horsehide", "layout:<slot>:<show|hide>", "fadeout:<ms>", "fadein:<ms>", "keepcountry:<country>"
    void HideHorse() override;
    // "swords:<country>:<start frame>[:kept]", "swordshide"
    void PlayMapBattleMarker(uint8_t country, uint8_t startFrame, bool keepShown) override;
    void HideMapBattleMarker() override;
    void SetLayoutVisible(int32_t slot, bool visible) override;
    void FadeLayersOut(uint32_t ms) override;
    void FadeLayersIn(uint32_t ms) override;
    void KeepMapCountry(uint8_t country) override;

    std::vector<std::string> events;
    // The music the last PlayBgm started; -1 after StopBgm.
    int playingBgm = -1;
    std::optional<SInfluenceData> endingRecord;  // the record the last ending showed

    // Whether some event starts with the prefix.
    bool Has(const std::string& prefix) const;
    size_t Count(const std::string& prefix) const;
};
