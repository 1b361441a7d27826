/*
 * Carries out the rules' requests for display and sound on the program's screens, turning records
 * and prepared texts into pane texts, map colours, dialogs and sound calls. Letting an effect play
 * out and fading the layers hold the caller until they are done, and pump the game's frames
 * meanwhile so that the program keeps running. Little is remembered between calls: the event
 * dialog left on screen, the country kept for the next view switch, and the start time of each
 * effect.
 */
#include "commands/services/CScreenRulesPresenter.h"

#include "app/ending/CEndingScreenHost.h"
#include "app/mainmap/CAnimationHorse.h"
#include "app/mainmap/CMainMapLayer.h"
#include "app/program/CMainFrame.h"
#include "app/program/COrvikApp.h"
#include "app/program/MainLoop.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/util/AppTypes.h"
#include "app/util/Clock.h"
#include "commands/faces/CWndKao.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandText.h"
#include "commands/war/WarResultScreen.h"
#include "game/CRunningGame.h"
#include "game/GeneralFace.h"
#include "game/ItemFound.h"
#include "game/InfluencePalette.h"
#include "game/StatusPanels.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CEventDialog.h"
#include "orvik_plume/CMessengerNotifyMessageDialog.h"
#include "sound/IGameSoundService.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

CScreenRulesPresenter::CScreenRulesPresenter(CRunningGame& game, CScreenManager& screens,
                                             sonel::IGameSoundService& sound)
    : m_game(game), m_screens(screens), m_sound(sound) {}

// Defaulted here and not in the header, because the header only forward-declares CEventDialog and
// the unique_ptr needs the complete type to delete it.
CScreenRulesPresenter::~CScreenRulesPresenter() = default;

void CScreenRulesPresenter::ShowMessageLine(const char* text, bool showLayout) {
    // Without an application or a main frame the message is dropped; a null text goes on as an
    // empty one.
    if (COrvikApp* app = GetApp(); app != nullptr && app->GetFrame() != nullptr)
        app->GetFrame()->ShowMessage(text != nullptr ? text : "", showLayout);
}

void CScreenRulesPresenter::ShowNotice(const char* text) {
    CCommonNotifyMessageDialog notice(text != nullptr ? text : "", true, false, 0, 0, false);
    notice.DoModal();
}

void CScreenRulesPresenter::ShowMessengerReport(const char* text) {
    constexpr uint16_t kNoGeneral = 999;
    constexpr uint16_t kNoFace = 0xFFFF;
    CMessengerNotifyMessageDialog report(false, 0, 0);
    const SGeneralData* reporter = m_game.envoyReport.reporter;
    char name[32] = {};
    if (reporter != nullptr) {
        commands::CopyNameAsPlainText(name, sizeof(name), reporter->name, sizeof(reporter->name));
        report.SetFace(reporter->faceId, static_cast<uint16_t>(m_game.IndexOf(reporter)));
    } else {
        report.SetFace(kNoFace, kNoGeneral);
    }
    report.SetTalkerName(name);
    report.SetTalkContent(text != nullptr ? text : "");
    report.DoModal();
}

void CScreenRulesPresenter::PlaySe(int id) {
    m_sound.PlaySe(id);
    // LetSePlayOut measures from this time. Starting the same effect again overwrites it, so the
    // wait counts from the latest start.
    m_seStarted[id] = GetTickMilliseconds();
}

// Frames are pumped while the effect still sounds, so that a length the sound bank misstates cannot hold the
// rules longer than the sound itself.
void CScreenRulesPresenter::LetSePlayOut(int id, int fadeMs) {
    if (!m_sound.IsSePlaying(id))
        return;
    const auto started = m_seStarted.find(id);
    const uint64_t length = static_cast<uint64_t>(std::max(m_sound.GetSeLength(id), 0));
    // The wait ends at the start time plus the bank's length, a negative length counting as 0. An
    // effect started at 10000 with a length of 1500 is waited for until 11500, or until it falls
    // silent if that comes first. With no recorded start the end is 0, so no frame is pumped and
    // the effect is stopped straight away with its fade.
    const uint64_t end = started != m_seStarted.end() ? started->second + length : 0;
    while (GetTickMilliseconds() < end && m_sound.IsSePlaying(id))
        m_game.Pump().PumpFrame();
    m_sound.StopSe(id, fadeMs);
}
void CScreenRulesPresenter::StopSe(int id, int fadeMs) { m_sound.StopSe(id, fadeMs); }
void CScreenRulesPresenter::PlayBgm(int number, bool loop) { m_sound.PlayBgm(number, loop, false); }
void CScreenRulesPresenter::StopBgm(int fadeMs) { m_sound.StopBgm(fadeMs); }
// The answer is -1 while nothing plays, even if the sound service still remembers a number.
int CScreenRulesPresenter::PlayingBgm() { return m_sound.IsBgmPlaying() ? m_sound.GetCurrentBgm() : -1; }

void CScreenRulesPresenter::ShowGameDate(uint16_t year, uint8_t month, uint16_t seasonPicture) {
    char text[16];
    std::snprintf(text, sizeof(text), "%u", static_cast<unsigned>(year));
    m_screens.SetPaneText(LAYOUT_MAININFOHIDUKE_NEW, "TEXT_NUM_YEAR", text);
    // Months count from 0 here: 0 is shown as 1 and 11 as 12. The remainder keeps the text within
    // 1 to 12, so a 12 is shown as 1 again.
    std::snprintf(text, sizeof(text), "%u", static_cast<unsigned>(month % 12) + 1);
    m_screens.SetPaneText(LAYOUT_MAININFOHIDUKE_NEW, "TEXT_NUM_MONTH", text);
    m_screens.ShowPaneByName(LAYOUT_MAININFOHIDUKE_NEW, "TEXT_YEAR", true);
    m_screens.ShowPaneByName(LAYOUT_MAININFOHIDUKE_NEW, "TEXT_MONTH", true);
    m_screens.SetPaneTextureById(LAYOUT_MAININFOHIDUKE_NEW, "IMG_KISETSU", seasonPicture);
    m_screens.Redraw();
}

void CScreenRulesPresenter::RefreshCountryPanels(uint8_t country) {
    // The call inside the update needs its leading ::, which picks the game's free function.
    // Without it the member of the same name would be found first, and that one takes a prepared
    // panel instead of a country.
    m_screens.BeginUpdate();
    ::ShowCountryStatusPanel(m_game, m_game.Country(country));
    m_screens.EndUpdate();
}

void CScreenRulesPresenter::ShowMainCommandPanels() { commands::ShowMainCommandPanels(m_screens, true); }
void CScreenRulesPresenter::HideMainCommandPanels() { commands::HideMainCommandPanels(m_screens, true); }

void CScreenRulesPresenter::SelectCountryOnMap(uint8_t country) {
    // A number outside the map, such as the 0xFF used for none, is passed on as -1 and not as a
    // state number.
    m_screens.SelectRulerOnMap(country < COUNTRY_COUNT ? country : -1);
}

void CScreenRulesPresenter::RedrawCountryOnMap(uint8_t country) {
    const SCountryData* record = m_game.Country(country);
    if (record == nullptr)
        return;
    // A country without a valid owner gets -1 here, and a negative palette index is painted as
    // 255, the same value RepaintAllCountriesBlank uses. An unowned country therefore looks blank.
    const int32_t owner = record->owner < INFLUENCE_COUNT ? InfluencePaletteIndex(m_game, record->owner) : -1;
    m_screens.SetStateRulerColour(1, country, owner < 0 ? 255 : owner);
    // The label reads as the game's records do (a scenario may have renamed the state).
    m_screens.SetStateName(country, record->name, sizeof(record->name));
}

void CScreenRulesPresenter::RepaintAllCountriesBlank() {
    for (uint8_t country = 0; country < COUNTRY_COUNT; ++country)
        m_screens.SetStateRulerColour(1, country, 255);
}

void CScreenRulesPresenter::RepaintOwnedCountries() {
    // This sets the state names again as well as the colours, and turns unowned countries blank.
    for (uint8_t country = 0; country < COUNTRY_COUNT; ++country)
        RedrawCountryOnMap(country);
}

uint32_t CScreenRulesPresenter::EventColour(uint8_t colourKind) {
    switch (colourKind) {
    case 1: return 0xff30aad7;
    case 2: return 0xffc5423f;
    case 3: return 0xffd1bb24;
    case 4: return 0xff43cd23;
    default: return 0xff3737d2;
    }
}

void CScreenRulesPresenter::HighlightCountryOnMap(uint8_t country, uint8_t colourKind) {
    if (country < COUNTRY_COUNT)
        m_screens.SetStateColour(country, EventColour(colourKind));
}

// The still comes with the kind; the rules' picture number names the same still.
void CScreenRulesPresenter::ShowEventDialog(int pictureKind, int, const char* text, const char* secondText) {
    // Only one staying dialog can be held. Closing it first gives it its fade; overwriting the
    // pointer further down would destroy it without one.
    CloseEventDialog();
    auto dialog = std::make_unique<CEventDialog>(pictureKind, text != nullptr ? text : "", -1, -1, true, nullptr);
    dialog->SetCaption(secondText != nullptr ? secondText : "");
    // The dialog is not yet stored in m_eventDialog while it runs, so a CloseEventDialog reached
    // from inside the run does not touch it.
    dialog->RunUntilStopped();
    // Still counted: it stopped with its caption shown, and the rules close it once they are done.
    if (dialog->IsCounted())
        m_eventDialog = std::move(dialog);
}

void CScreenRulesPresenter::CloseEventDialog() {
    // The pointer is moved out before the fade, so a nested call during the fade finds nothing
    // left to close. The dialog is destroyed when the if statement ends; with none on screen
    // nothing happens.
    if (std::unique_ptr<CEventDialog> dialog = std::move(m_eventDialog))
        dialog->CloseWithFade();
}

void CScreenRulesPresenter::ShowGeneralStatusPanel(const SGeneralStatusPanel& panel) {
    // Each row pairs a pane with its text, so a further text needs only a row here. The pointers
    // are borrowed from the panel and used up before the call returns.
    const struct {
        const char* pane;
        const char* text;
    } fields[] = {{"ST_CAPTION", panel.caption},         {"ST_MONARCH_NAME", panel.monarch},
                  {"ST_GENERAL_NAME", panel.name},       {"ST_AGE", panel.age},
                  {"ST_GENERAL_STATUS", panel.post},     {"ST_LOYALTY", panel.loyalty},
                  {"ST_OFFICE", panel.office},           {"ST_SOLDIER", panel.soldiers},
                  {"ST_INTELLECT", panel.intellect},     {"ST_POWER", panel.power},
                  {"ST_CHARM", panel.charm},             {"ST_ARMS", panel.arms},
                  {"ST_TRAINING", panel.training}};
    for (const auto& field : fields)
        m_screens.SetPaneText(LAYOUT_INFO_BUSHOU, field.pane, field.text);
}

void CScreenRulesPresenter::ShowCountryStatusPanel(const SCountryStatusPanel& panel) {
    // The pane names decide more than where a text goes: rows starting with ST_KUNSYU, ST_TAISYU
    // or ST_STRATEGIST, and ST_TRUST itself, are written to the compact panel too. Renaming or
    // adding a row can change what that panel receives.
    const struct {
        const char* pane;
        const char* text;
    } fields[] = {{"ST_SOLDIERNUM", panel.soldiers},
                  {"ST_GENEKIBUSYOU", panel.serving},
                  {"ST_ZAIYABUSYOU", panel.free},
                  {"ST_RICE", panel.rice},
                  {"ST_MONEY", panel.gold},
                  {"ST_HORSE", panel.horses},
                  {"ST_PEOPLE", panel.people},
                  {"ST_PEOPLELOYALTY", panel.peopleLoyalty},
                  {"ST_LANDVALUE", panel.landValue},
                  {"ST_RIVERIMPROVEMENT", panel.floodControl},
                  {"ST_FORTRESS", panel.fortress},
                  {"ST_RICEMARKET", panel.ricePrice},
                  {"ST_KUNSYUKANA", panel.rulerReading},
                  {"ST_KUNSYUNAME", panel.rulerName},
                  {"ST_TRUST", panel.trust},
                  {"ST_TAISYUKANA", panel.governorReading},
                  {"ST_TAISYUNAME", panel.governorName},
                  {"ST_STRATEGISTKANA", panel.strategistReading},
                  {"ST_STRATEGISTNAME", panel.strategistName}};
    for (const auto& field : fields)
        m_screens.SetPaneText(LAYOUT_MAININFO_CITY_01, field.pane, field.text);
    // The compact panel carries the ruler, trust, governor and strategist only.
    for (const auto& field : fields)
        if (std::string_view(field.pane).starts_with("ST_KUNSYU") || std::string_view(field.pane) == "ST_TRUST" ||
            std::string_view(field.pane).starts_with("ST_TAISYU") || std::string_view(field.pane).starts_with("ST_STRATEGIST"))
            m_screens.SetPaneText(LAYOUT_MAININFO_CITY_02, field.pane, field.text);
    m_screens.ShowPaneByName(LAYOUT_MAININFO_CITY_01, "ICON_STRATEGIST", panel.strategistShown);
    // The default face wins over the general's number: both panels then show no face. A general
    // whose face lookup gives a negative id is still passed by number, with kNoFace in place of
    // the id.
    const uint16_t general = panel.defaultFace ? CWndKao::kNoGeneral : panel.faceGeneral;
    const int32_t face = general == CWndKao::kNoGeneral ? -1 : GeneralFaceId(m_game, general);
    for (int32_t slot : {LAYOUT_MAININFO_CITY_01, LAYOUT_MAININFO_CITY_02}) {
        if (general == CWndKao::kNoGeneral)
            commands::ShowPanelNoFace(m_screens, slot, "ICON_FACE");
        else
            commands::ShowPanelFace(m_screens, slot, "ICON_FACE", general,
                                    face < 0 ? CWndKao::kNoFace : static_cast<uint16_t>(face));
    }
}

void CScreenRulesPresenter::ShowCountryCaption(const SCountryCaption& caption) {
    // Both forms of the city panel are filled, so either one can be on screen without a further
    // call.
    for (int32_t slot : {LAYOUT_MAININFO_CITY_01, LAYOUT_MAININFO_CITY_02}) {
        m_screens.SetPaneText(slot, "ST_STATENUM", caption.number);
        m_screens.SetPaneText(slot, "ST_STATENAME", caption.name);
        m_screens.SetPaneText(slot, "ST_GUIDINGNAME", caption.policy);
        m_screens.ShowPaneByName(slot, "ICON_GUIDING", caption.delegated);
    }
}

void CScreenRulesPresenter::SwitchMapView(EMapView view) {
    ExecuteCommand(view == EMapView::Wander ? ID_CMD_VIEW_WANDER : ID_CMD_VIEW_COMMAND, 0);
    // The view selects the current country as it comes back; a kept country wins over it.
    const uint8_t kept = std::exchange(m_keptCountry, 0xFF);
    // The exchange above empties the kept country whichever view was asked for, so a switch to the
    // wander view drops it and it cannot turn up at a later switch. With 0xFF kept, the null
    // record leaves the view's own selection in place.
    if (view != EMapView::Command || m_game.Country(kept) == nullptr)
        return;
    m_screens.BeginUpdate();
    SelectCountryOnMap(kept);
    ::RefreshCountryPanels(m_game, m_game.Country(kept));
    m_screens.EndUpdate();
}

void CScreenRulesPresenter::KeepMapCountry(uint8_t country) { m_keptCountry = country; }

// The callback is asked once before each frame, so it can do that frame's work as well as say
// whether to go on. Reaching the bound ends the loop without telling the caller, so callers set
// the final state themselves afterwards.
template <class Running>
void CScreenRulesPresenter::PumpWhile(uint32_t ms, Running running) {
    // A pumped frame takes a sixtieth of a second or more; twice the frames the fade needs at that rate, and
    // a few more, are plenty.
    const uint32_t mostFrames = ms / 8 + 60;
    // A fade of 1000 ms may take 1000 / 8 + 60 = 185 frames, about three seconds at sixty frames a
    // second.
    for (uint32_t frame = 0; frame < mostFrames && running(); ++frame)
        m_game.Pump().PumpFrame();
}

void CScreenRulesPresenter::FadeLayersOut(uint32_t ms) {
    m_screens.BeginBattleFadeOut(ms);
    // This fade is stepped here, once before each pumped frame, and the fade state is read after
    // the step so that the loop ends as soon as it turns idle.
    PumpWhile(ms, [this] {
        m_screens.StepLayerFade();
        m_screens.Redraw();
        return m_screens.GetFadeState() != CSteppedFade::IDLE;
    });
    // The final level is applied outright, so the layers end there even when the frame bound cut
    // the loop short.
    m_screens.ApplyFadeToBattleLayers(0);
}

// The render thread steps the fade from the black cover; the cover is taken away once it has run, with its
// material opaque again for the fades that colour it.
void CScreenRulesPresenter::FadeLayersIn(uint32_t ms) {
    // The cover's slot is loaded by showing it, before its pane can be coloured; no frame is drawn between.
    m_screens.BeginUpdate();
    m_screens.ShowLayout(LAYOUT_FADE, true, false);
    m_screens.BeginTimedFade(true, ms, false);
    m_screens.EndUpdate();
    // The render thread moves the cover's alpha; each frame's redraw here puts it on the screen.
    PumpWhile(ms, [this] {
        m_screens.Redraw();
        return m_screens.IsTimedFadeRunning();
    });
    // Taken away whether the fade finished or the frame bound was reached; otherwise the cover
    // could stay over the screen.
    m_screens.ShowLayout(LAYOUT_FADE, false, false);
    m_screens.SetPaneMaterialAlpha(LAYOUT_FADE, "FADE", 255);
    m_screens.Redraw();
}

void CScreenRulesPresenter::ReloadLayouts() { m_screens.HideAllLayouts(); }

void CScreenRulesPresenter::RideHorse(uint8_t from, uint8_t to, bool firstLeg, bool marker, uint32_t ms) {
    CAnimationHorse* horse = GetAnimationHorse();
    if (horse == nullptr)
        return;
    int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;
    m_screens.GetStateCentre(&fromX, &fromY, 1, from);
    m_screens.GetStateCentre(&toX, &toY, 1, to);
    horse->SetRoute(fromX, fromY, toX, toY, false, firstLeg, 0, marker ? 1 : 0);
    horse->SetDuration(ms, 8);
    horse->Show(true);
    // The ride is started without a wait loop, unlike the marker and the fades. HideHorse cancels
    // and hides it.
    horse->Start();
}

void CScreenRulesPresenter::HideHorse() {
    if (CAnimationHorse* horse = GetAnimationHorse()) {
        horse->Cancel();
        horse->Show(false);
    }
}

void CScreenRulesPresenter::PlayMapBattleMarker(uint8_t country, uint8_t startFrame, bool keepShown) {
    constexpr int32_t kLastFrame = 7;
    constexpr uint32_t kFrameTicks = 5;
    int32_t x = 0;
    int32_t y = 0;
    m_screens.GetStateCentre(&x, &y, 1, country);
    CMainMapLayer& map = m_screens.GetMainMap();
    // The marker is placed 24 back from the state's centre on both axes: a centre of (300, 200)
    // gives (276, 176).
    map.SetMapBattleMarkerPosition(x - 24, y - 24);
    // The last frame is included and each frame is held for 5 ticks: a start at 0 plays eight
    // frames in 40 ticks, a start at 4 plays four in 20. A start above 7 plays none and goes
    // straight to the hiding below.
    for (int32_t frame = startFrame; frame <= kLastFrame; ++frame) {
        map.SetMapBattleMarkerFrame(frame);
        map.ShowMapBattleMarker(false, true);
        m_screens.Redraw();
        m_game.WaitFixTicks(kFrameTicks);
    }
    // With keepShown the last frame stays on the map until HideMapBattleMarker is called.
    if (!keepShown)
        HideMapBattleMarker();
}

void CScreenRulesPresenter::HideMapBattleMarker() {
    m_screens.GetMainMap().ShowMapBattleMarker(false, false);
    m_screens.Redraw();
}

void CScreenRulesPresenter::ShowEnding(EEndingKind kind, uint8_t, const SInfluenceData* record, uint16_t year) {
    // A staying event message would otherwise still be held while the ending runs.
    CloseEventDialog();
    SEndingRuler ruler;
    // Without a record the ruler and strategist keep their defaults, but the list of generals is
    // still filled.
    if (record != nullptr) {
        ruler.ruler = record->ruler;
        ruler.strategist = record->strategist;
    }
    // Every record in order, so that a general's place in the list is his number; emptied slots stay as
    // null places, never speakers.
    ruler.generals.reserve(GENERAL_COUNT);
    for (uint32_t number = 0; number < GENERAL_COUNT; ++number) {
        const SGeneralData* general = m_game.General(number);
        ruler.generals.push_back(general != nullptr && !IsGeneralEmpty(*general) ? general : nullptr);
    }
    // Declared before the ending that is built on it, so it is destroyed after it.
    CEndingScreenHost host;
    CDlgDisplayEnding ending(host, GetTickMilliseconds());
    ending.Run(static_cast<int32_t>(kind), ruler, year);
    m_screens.ShowLayout(LAYOUT_ENDING, false, false);
}

void CScreenRulesPresenter::SetLayoutVisible(int32_t slot, bool visible) { m_screens.ShowLayout(slot, visible, false); }

void CScreenRulesPresenter::ShowWarEndScreen(const SWarEndScreen& screen) {
    commands::ShowWarResult(m_game, m_screens, m_sound, screen);
}

// Filled before it shows, so that no frame shows the item found before.
void CScreenRulesPresenter::ShowFoundItemScreen(const SFoundItemScreen& screen) {
    // The inner call runs first: it sets the picture, and its result decides whether the pane is
    // shown. An item without a picture thus hides the pane and does not leave the previous picture
    // in view.
    m_screens.ShowPaneByName(LAYOUT_SPOILS_NEW, "IMG_ITEM",
                             m_screens.SetPaneItemImage(LAYOUT_SPOILS_NEW, "IMG_ITEM", screen.picture));
    m_screens.SetPaneText(LAYOUT_SPOILS_NEW, "ST_ITEMNAME", screen.name.c_str());
    m_screens.SetPaneText(LAYOUT_SPOILS_NEW, "ST_ITEMRUBY", screen.reading.c_str());
    m_screens.SetPaneText(LAYOUT_SPOILS_NEW, "ST_MESSAGE", screen.message.c_str());
    m_screens.SetPaneText(LAYOUT_SPOILS_NEW, "ST_VALUE", screen.value.c_str());
    m_screens.ShowPaneByName(LAYOUT_SPOILS_NEW, "MRK_PLUS", screen.plusShown);
    m_screens.ShowLayout(LAYOUT_SPOILS_NEW, true, false);
    m_screens.Redraw();
}

void CScreenRulesPresenter::HideFoundItemScreen() {
    m_screens.ShowLayout(LAYOUT_SPOILS_NEW, false, false);
    m_screens.Redraw();
}
