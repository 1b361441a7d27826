#pragma once
#include "data/SCountryData.h"
#include "data/SInfluenceData.h"
#include "game/StatusPanels.h"

#include <cstdint>

struct SFoundItemScreen;
struct SWarEndScreen;

enum class EMapView : uint8_t {
    Command,  // the command view (ID_CMD_VIEW_COMMAND)
    Wander,   // the wander view (ID_CMD_VIEW_WANDER)
};

enum class EEndingKind : uint8_t {
    Won = 0,
    Destroyed = 1,
    TimeLimit = 2,
};

// What the rules show. Every operation only presents: none returns a decision, and a headless run may do
// nothing at all and still play the same game. Modal displays (notices, the ending) pump frames in the
// interface and may therefore throw the unwind exception.
class IRulesPresenter {
public:
    virtual ~IRulesPresenter() = default;

    // The main message line; an empty text clears it. showLayout shows the line's layout when hidden.
    virtual void ShowMessageLine(const char* text, bool showLayout) = 0;
    // An auto-closing notice.
    virtual void ShowNotice(const char* text) = 0;
    // The messenger's report of a mission.
    virtual void ShowMessengerReport(const char* text) = 0;

    virtual void PlaySe(int id) = 0;
    virtual void StopSe(int id, int fadeMs) = 0;  // id -1: every effect
    // While the effect still sounds, lets it play the rest of its length (counted from when it was last
    // started), pumping the rules' frames, and then stops it with a fade of fadeMs.
    virtual void LetSePlayOut(int id, int fadeMs) { StopSe(id, fadeMs); }
    virtual void PlayBgm(int number, bool loop) = 0;
    virtual void StopBgm(int fadeMs) = 0;
    // The music number playing now; -1 when none plays.
    virtual int PlayingBgm() { return -1; }

    // The date panel: year, month 0-11 and the season's picture number.
    virtual void ShowGameDate(uint16_t year, uint8_t month, uint16_t seasonPicture) = 0;
    virtual void RefreshCountryPanels(uint8_t country) = 0;
    virtual void ShowMainCommandPanels() = 0;
    virtual void HideMainCommandPanels() = 0;
    virtual void SelectCountryOnMap(uint8_t country) = 0;  // 255 clears the selection
    virtual void RedrawCountryOnMap(uint8_t country) = 0;  // in its owner's colour
    virtual void RepaintAllCountriesBlank() = 0;
    virtual void RepaintOwnedCountries() = 0;
    // Marks a country struck by an event with the event's colour kind (0-3 disasters, 4 riot).
    virtual void HighlightCountryOnMap(uint8_t country, uint8_t colourKind) = 0;

    // An event dialog: a picture of the kind (picture -1: none) with the text and a second text. It stays
    // up until CloseEventDialog, which fades it out.
    virtual void ShowEventDialog(int pictureKind, int picture, const char* text, const char* secondText) = 0;
    virtual void CloseEventDialog() = 0;

    // The status panels of the strategic map, filled with what the rules computed.
    virtual void ShowGeneralStatusPanel(const SGeneralStatusPanel& panel) = 0;
    virtual void ShowCountryStatusPanel(const SCountryStatusPanel& panel) = 0;
    virtual void ShowCountryCaption(const SCountryCaption& caption) = 0;

    // Switches the main frame's view at once.
    virtual void SwitchMapView(EMapView view) = 0;
    virtual void ClearBattleMapLayer() = 0;
    // Reloads and hides every layout slot.
    virtual void ReloadLayouts() = 0;
    // An envoy's horse starts one leg between the map positions of two countries, taking ms milliseconds;
    // marker shows that a ruler read the letter on the way. The rules pump frames while it rides.
    virtual void RideHorse(uint8_t /*from*/, uint8_t /*to*/, bool /*firstLeg*/, bool /*marker*/, uint32_t /*ms*/) {}
    virtual void HideHorse() {}
    // The crossed-swords marker of a battle fought without the hex map, at the country's place on the
    // strategic map: steps from the start frame to frame 7 and stays shown when asked.
    virtual void PlayMapBattleMarker(uint8_t /*country*/, uint8_t /*startFrame*/, bool /*keepShown*/) {}
    virtual void HideMapBattleMarker() {}
    // The war-end screen of a settled battle (modal), with its own music.
    virtual void ShowWarEndScreen(const SWarEndScreen& /*screen*/) {}
    // The spoils screen of a found item, shown until the item is given.
    virtual void ShowFoundItemScreen(const SFoundItemScreen& /*screen*/) {}
    virtual void HideFoundItemScreen() {}
    // The ending screen (modal); the influence is the ruler's (255 none) and record the influence record it
    // shows: for a destroyed influence the copy kept before its record was cleared (null when none).
    virtual void ShowEnding(EEndingKind kind, uint8_t influence, const SInfluenceData* record, uint16_t year) = 0;

    // One layout slot of the screen (ELayoutSlot of app/LayoutSlots.h) shown or hidden.
    virtual void SetLayoutVisible(int32_t /*slot*/, bool /*visible*/) {}
    // The battle layers fade out to black, or the screen back in from black, over ms milliseconds; the
    // presenter pumps the rules' frames until the fade has run.
    virtual void FadeLayersOut(uint32_t /*ms*/) {}
    virtual void FadeLayersIn(uint32_t /*ms*/) {}
    // The country the strategic map keeps selected when its view comes back after a full-screen display.
    virtual void KeepMapCountry(uint8_t /*country*/) {}
};
