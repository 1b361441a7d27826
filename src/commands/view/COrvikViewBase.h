#pragma once
#include "orvik_plume/CBaseView.h"

#include <cstdint>

class CRunningGame;
class CScreenManager;

namespace commands {

// The common base of the two map views, the command view and the wandering ruler's view: the map, the date
// and the country panels shown while either is active, the map's country colours, and the view-level state
// both share (a country to repaint on the next activation, the country whose panels are shown).
class COrvikViewBase : public CBaseView {
public:
    COrvikViewBase(CRunningGame& game, CScreenManager& screens) : m_game(game), m_screens(screens) {}

    // Shows the map, the date, the full country panel and the message line (the compact panel hidden), and
    // repaints the pending highlight country with its neighbours; deactivation hides the map and panels. The
    // first activation for a game newly begun or loaded resets the view state (ResetMapViewState) first.
    void OnActivateView(bool activate) override;
    // The can-close query asks the document to quit.
    bool CanCloseFrame() override;
    // Empties the date and the country captions of both country panels.
    virtual void ClearInfoPanels();

    // Paints a country in a ruler colour, or in its owner's colour (255 unowned) when the colour is 0.
    void PaintStateOnMap(uint8_t country, int32_t colour);

    // The view-level state of the map views, one for the program. Countries are kept by number (NO_COUNTRY
    // for none), so the state never outlives the records it names.
    static void SetPendingHighlightCountry(uint8_t country);
    static uint8_t PendingHighlightCountry();
    // Every country is repainted and no country's panels are shown, as at a game's start.
    static void ResetMapViewState();

protected:
    static bool TakeRepaintAllStates();
    static uint8_t PanelCountry();
    static void SetPanelCountry(uint8_t country);
    static bool RepaintAllStatesPending();

    CRunningGame& m_game;
    CScreenManager& m_screens;

private:
    void PaintPendingHighlight();
};

}  // namespace commands
