/*
 * Shows and hides the layouts common to the map views and keeps a small state that outlives any
 * single view: the country to repaint, a repaint flag and the country on the panels. Activation
 * first checks that this state belongs to the running game and resets it if not, then shows the
 * layouts and repaints a waiting country with its neighbours. Everything is painted between one
 * begin and end of a screen update.
 */
#include "commands/view/COrvikViewBase.h"

#include "app/program/COrvikApp.h"
#include "app/program/COrvikDoc.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "game/CRunningGame.h"
#include "game/InfluencePalette.h"

namespace commands {

namespace {

constexpr int32_t kNoOwnerColour = 255;
constexpr uint32_t kNoSeasonTexture = 492;

struct SMapViewState {
    uint8_t pendingHighlightCountry = NO_COUNTRY;
    bool repaintAllStates = true;
    uint8_t panelCountry = NO_COUNTRY;
};

// The state is a function's static, so all views share it and it survives a switch from one view
// to another.
SMapViewState& MapViewState() {
    static SMapViewState state;
    return state;
}

// The game the map view state belongs to: another running game, or another game begun or loaded into the
// same one, starts from a reset state.
struct SMapViewGame {
    const CRunningGame* game = nullptr;
    uint32_t number = 0;
};

SMapViewGame& MapViewGame() {
    static SMapViewGame owner;
    return owner;
}

}  // namespace

// A number outside the country range is stored as NO_COUNTRY, so readers see either a valid
// country or that one marker.
void COrvikViewBase::SetPendingHighlightCountry(uint8_t country) {
    MapViewState().pendingHighlightCountry = country < COUNTRY_COUNT ? country : NO_COUNTRY;
}

uint8_t COrvikViewBase::PendingHighlightCountry() { return MapViewState().pendingHighlightCountry; }

void COrvikViewBase::ResetMapViewState() { MapViewState() = SMapViewState{}; }

bool COrvikViewBase::TakeRepaintAllStates() {
    const bool repaint = MapViewState().repaintAllStates;
    MapViewState().repaintAllStates = false;
    return repaint;
}

bool COrvikViewBase::RepaintAllStatesPending() { return MapViewState().repaintAllStates; }
uint8_t COrvikViewBase::PanelCountry() { return MapViewState().panelCountry; }

void COrvikViewBase::SetPanelCountry(uint8_t country) {
    MapViewState().panelCountry = country < COUNTRY_COUNT ? country : NO_COUNTRY;
}

void COrvikViewBase::OnActivateView(bool activate) {
    // Both parts are compared: the address tells another game object, the number another game
    // begun in the same object. An unchanged pair keeps the state across view switches.
    if (SMapViewGame& owner = MapViewGame(); activate && (owner.game != &m_game || owner.number != m_game.gameNumber)) {
        // The reset comes before the painting below, so a highlight left waiting by the previous
        // game is dropped and not painted on the new map.
        ResetMapViewState();
        owner = {&m_game, m_game.gameNumber};
    }
    m_screens.BeginUpdate();
    if (activate) {
        for (int32_t slot : {LAYOUT_MAINBG, LAYOUT_MAINMAP, LAYOUT_MAININFOHIDUKE_NEW, LAYOUT_MAININFO_CITY_01,
                             LAYOUT_MAININFO_MSG_LINE_01})
            m_screens.ShowLayout(slot, true, false);
        m_screens.ShowLayout(LAYOUT_MAININFO_CITY_02, false, false);
    } else {
        for (int32_t slot : {LAYOUT_MAINBG, LAYOUT_MAINMAP, LAYOUT_MAININFOHIDUKE_NEW, LAYOUT_MAININFO_CITY_01,
                             LAYOUT_MAININFO_CITY_02})
            m_screens.ShowLayout(slot, false, false);
    }
    m_game.Presenter().HideHorse();
    if (activate)
        PaintPendingHighlight();
    m_screens.EndUpdate();
}

// The country a battle was fought over comes back in its owner's colour, and so do its neighbours, whose
// owners the battle may have changed too. The neighbours are read from the record in their fixed order: a
// view's painting draws nothing from the rules' generators.
void COrvikViewBase::PaintPendingHighlight() {
    const uint8_t number = MapViewState().pendingHighlightCountry;
    // Cleared before the painting, so the highlight is used once even when the country is not
    // found and the function returns early.
    MapViewState().pendingHighlightCountry = NO_COUNTRY;
    const SCountryData* country = m_game.Country(number);
    if (country == nullptr)
        return;
    PaintStateOnMap(number, 0);
    for (uint8_t neighbour : country->neighbours)
        if (neighbour < COUNTRY_COUNT)
            PaintStateOnMap(neighbour, 0);
}

// The answer is yes in every case; with a document present, a quit is also requested from it
// first.
bool COrvikViewBase::CanCloseFrame() {
    if (COrvikApp* app = GetApp(); app != nullptr && app->GetDocument() != nullptr)
        app->GetDocument()->RequestQuit(true);
    return true;
}

void COrvikViewBase::ClearInfoPanels() {
    m_screens.SetPaneText(LAYOUT_MAININFOHIDUKE_NEW, "TEXT_NUM_YEAR", "");
    m_screens.SetPaneText(LAYOUT_MAININFOHIDUKE_NEW, "TEXT_NUM_MONTH", "");
    m_screens.ShowPaneByName(LAYOUT_MAININFOHIDUKE_NEW, "TEXT_YEAR", false);
    m_screens.ShowPaneByName(LAYOUT_MAININFOHIDUKE_NEW, "TEXT_MONTH", false);
    m_screens.SetPaneTextureById(LAYOUT_MAININFOHIDUKE_NEW, "IMG_KISETSU", kNoSeasonTexture);
    for (int32_t slot : {LAYOUT_MAININFO_CITY_01, LAYOUT_MAININFO_CITY_02}) {
        m_screens.ShowPaneByName(slot, "ICON_GUIDING", false);
        for (const char* pane : {"ST_STATENUM", "ST_STATENAME", "ST_GUIDINGNAME"})
            m_screens.SetPaneText(slot, pane, "");
    }
}

// Colour 0 asks for the owner's colour and any other value is used as given. An owner with palette
// index 3 gives 3, while a negative index, meaning no palette entry, gives 255. A palette index of
// 0 is passed on as 0, because the test is not repeated.
void COrvikViewBase::PaintStateOnMap(uint8_t country, int32_t colour) {
    const SCountryData* record = m_game.Country(country);
    if (record == nullptr)
        return;
    if (colour == 0) {
        const int32_t owner = InfluencePaletteIndex(m_game, record->owner);
        colour = owner < 0 ? kNoOwnerColour : owner;
    }
    m_screens.SetStateRulerColour(1, country, colour);
}

}  // namespace commands
