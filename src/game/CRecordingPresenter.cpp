/*
 * Turns presenter calls into tagged text lines appended to events, so call order is kept and
 * nothing is drawn. Arguments follow the tag, separated by colons, though some methods leave an
 * argument out. A few calls also keep state beside the log: the current music number, the last
 * panels and caption, and the last ending's record. Has and Count read the log back by prefix, and
 * nothing here empties it, so counts run over the recorder's whole life.
 */
#include "game/CRecordingPresenter.h"

#include "game/ItemFound.h"
#include "game/WarEndScreen.h"

namespace {

// A null text becomes an empty one, because building a std::string from a null pointer is
// undefined. Null and "" therefore leave the same event.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

// The layout flag is not recorded, so two calls that differ only in it compare as equal.
void CRecordingPresenter::ShowMessageLine(const char* text, bool) { events.push_back("line:" + Text(text)); }
void CRecordingPresenter::ShowNotice(const char* text) { events.push_back("notice:" + Text(text)); }
void CRecordingPresenter::ShowMessengerReport(const char* text) { events.push_back("report:" + Text(text)); }
void CRecordingPresenter::PlaySe(int id) { events.push_back("se:" + std::to_string(id)); }
// The fade time is dropped here, while LetSePlayOut writes it: StopSe(25, 500) gives "stopse:25".
void CRecordingPresenter::StopSe(int id, int) { events.push_back("stopse:" + std::to_string(id)); }
void CRecordingPresenter::LetSePlayOut(int id, int fadeMs) {
    events.push_back("seplayout:" + std::to_string(id) + ":" + std::to_string(fadeMs));
}
void CRecordingPresenter::PlayBgm(int number, bool) {
    events.push_back("bgm:" + std::to_string(number));
    // PlayingBgm answers from this number, so code that asks what is playing gets a consistent
    // reply without any sound.
    playingBgm = number;
}
void CRecordingPresenter::StopBgm(int) {
    events.push_back("stopbgm");
    // Back to the starting value, which no longer names the last music played.
    playingBgm = -1;
}
void CRecordingPresenter::ShowGameDate(uint16_t year, uint8_t month, uint16_t seasonPicture) {
    // std::to_string widens the 8-bit month to int, so it prints as a number and not as a
    // character. Nothing is padded: year 200, month 3, picture 1 gives "date:200/3:1".
    events.push_back("date:" + std::to_string(year) + "/" + std::to_string(month) + ":" +
                     std::to_string(seasonPicture));
}
void CRecordingPresenter::RefreshCountryPanels(uint8_t country) {
    events.push_back("panels:" + std::to_string(country));
}
void CRecordingPresenter::ShowMainCommandPanels() { events.push_back("commandpanels:show"); }
void CRecordingPresenter::HideMainCommandPanels() { events.push_back("commandpanels:hide"); }
void CRecordingPresenter::SelectCountryOnMap(uint8_t country) {
    events.push_back("select:" + std::to_string(country));
}
void CRecordingPresenter::RedrawCountryOnMap(uint8_t country) {
    events.push_back("redraw:" + std::to_string(country));
}
void CRecordingPresenter::RepaintAllCountriesBlank() { events.push_back("repaint:blank"); }
void CRecordingPresenter::RepaintOwnedCountries() { events.push_back("repaint:owned"); }
void CRecordingPresenter::HighlightCountryOnMap(uint8_t country, uint8_t colourKind) {
    events.push_back("highlight:" + std::to_string(country) + ":" + std::to_string(colourKind));
}
void CRecordingPresenter::ShowEventDialog(int pictureKind, int picture, const char* text, const char* secondText) {
    // The bar parts the two texts; with a null second text the line ends in the bar.
    events.push_back("event:" + std::to_string(pictureKind) + ":" + std::to_string(picture) + ":" + Text(text) +
                     "|" + Text(secondText));
}
// Shares the "event:" prefix with the dialogs shown, so Count("event:") includes closings too.
void CRecordingPresenter::CloseEventDialog() { events.push_back("event:close"); }
void CRecordingPresenter::ShowGeneralStatusPanel(const SGeneralStatusPanel& panel) {
    // The whole panel is kept because the event carries its name alone; other fields have to be
    // checked here.
    generalPanel = panel;
    events.push_back("generalpanel:" + std::string(panel.name));
}
void CRecordingPresenter::ShowCountryStatusPanel(const SCountryStatusPanel& panel) {
    countryPanel = panel;
    events.push_back("countrypanel:" + std::string(panel.soldiers));
}
void CRecordingPresenter::ShowCountryCaption(const SCountryCaption& shown) {
    // The parameter is called shown because the name caption would hide the member assigned here.
    caption = shown;
    events.push_back("caption:" + std::string(shown.number));
}
void CRecordingPresenter::SwitchMapView(EMapView view) {
    // Any view other than Command is written as wander.
    events.push_back(view == EMapView::Command ? "view:command" : "view:wander");
}
void CRecordingPresenter::ClearBattleMapLayer() { events.push_back("battlemap:clear"); }
void CRecordingPresenter::ReloadLayouts() { events.push_back("layouts:reload"); }
void CRecordingPresenter::ShowEnding(EEndingKind kind, uint8_t influence, const SInfluenceData* record,
                                     uint16_t year) {
    // Keeps a copy, so later changes to the game's record don't alter what was shown. A null
    // record empties the field, so an earlier ending's record can't linger.
    endingRecord = record != nullptr ? std::optional<SInfluenceData>(*record) : std::nullopt;
    events.push_back("ending:" + std::to_string(static_cast<int>(kind)) + ":" + std::to_string(influence) + ":" +
                     std::to_string(year));
}

void CRecordingPresenter::RideHorse(uint8_t from, uint8_t to, bool firstLeg, bool marker, uint32_t ms) {
    // The two flags add a part only when set: from 3 to 7 in 500 ms gives "horse:3>7:500", or
    // "horse:3>7:first:read:500" with both.
    events.push_back("horse:" + std::to_string(from) + ">" + std::to_string(to) + (firstLeg ? ":first" : "") +
                     (marker ? ":read" : "") + ":" + std::to_string(ms));
}

void CRecordingPresenter::HideHorse() { events.push_back("horsehide"); }
void CRecordingPresenter::PlayMapBattleMarker(uint8_t country, uint8_t startFrame, bool keepShown) {
    // The last part appears only when the marker stays: country 4 from frame 0 gives
    // "swords:4:0:kept" or "swords:4:0".
    events.push_back("swords:" + std::to_string(country) + ":" + std::to_string(startFrame) + (keepShown ? ":kept" : ""));
}
void CRecordingPresenter::HideMapBattleMarker() { events.push_back("swordshide"); }
void CRecordingPresenter::SetLayoutVisible(int32_t slot, bool visible) {
    events.push_back("layout:" + std::to_string(slot) + (visible ? ":show" : ":hide"));
}
void CRecordingPresenter::FadeLayersOut(uint32_t ms) { events.push_back("fadeout:" + std::to_string(ms)); }
void CRecordingPresenter::FadeLayersIn(uint32_t ms) { events.push_back("fadein:" + std::to_string(ms)); }
void CRecordingPresenter::KeepMapCountry(uint8_t country) {
    events.push_back("keepcountry:" + std::to_string(country));
}

bool CRecordingPresenter::Has(const std::string& prefix) const { return Count(prefix) != 0; }

// Matches at the start of an event only, so "se:" does not count "stopse:25", but "se:2" does
// count "se:25". An event shorter than the prefix never matches, and an empty prefix counts every
// event.
size_t CRecordingPresenter::Count(const std::string& prefix) const {
    size_t n = 0;
    for (const auto& e : events)
        if (e.compare(0, prefix.size(), prefix) == 0)
            ++n;
    return n;
}

void CRecordingPresenter::ShowWarEndScreen(const SWarEndScreen& screen) {
    // The first piece must be a std::string, since two plain character pointers can't be added.
    // The texts go in through c_str, so each ends at its first zero character.
    events.push_back(std::string("warend:") + (screen.reportedSideWon ? "won" : "lost") + ":" +
                     std::to_string(screen.picture) + ":" + std::to_string(screen.music) + ":" +
                     (screen.fullScreen ? "full" : "short") + ":" + screen.outcomeText.c_str() + "|" +
                     screen.sidesText.c_str());
}

void CRecordingPresenter::ShowFoundItemScreen(const SFoundItemScreen& screen) {
    events.push_back("spoils:" + std::to_string(screen.picture) + ":" + screen.name.c_str() + ":" +
                     screen.reading.c_str() + ":" + screen.message.c_str() + ":" + screen.value.c_str() + ":" +
                     (screen.plusShown ? "plus" : "noplus"));
}

// The hyphen keeps this apart from "spoils:", so counting that prefix gives the screens shown;
// plain "spoils" would count both.
void CRecordingPresenter::HideFoundItemScreen() { events.push_back("spoils-hide"); }
