/*
 * Sets the main map's flash mode from the country's ownership, then selects the country.
 */
#include "editor/kit/MapCountryHighlight.h"

#include "app/mainmap/CMainMapLayer.h"
#include "app/screen/CScreenManager.h"
#include "data/CEditWorkingData.h"

void HighlightEditorCountry(CScreenManager& screens, uint8_t country) {
    CMainMapLayer& map = screens.GetMainMap();
    // Numbers past the map's countries leave here with the selection cleared, before the ownership
    // lookup could see them.
    if (country >= CMainMapLayer::kStateCount) {
        map.SetMapFlashMode(CMainMapLayer::kFlashAskGame);
        screens.SelectStateOnMap(-1);
        return;
    }
    map.SetMapFlashMode(IsWorkingCountryUnowned(country) ? CMainMapLayer::kFlashAsUnowned : CMainMapLayer::kFlashAsOwned);
    screens.SelectStateOnMap(country);
}
