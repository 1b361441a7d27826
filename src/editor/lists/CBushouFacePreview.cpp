/*
 * Places a list's face pane at the row under the pointer and fills it, remembering the last face
 * made so that moving between rows with the same face only moves the pane.
 */
#include "editor/lists/CBushouFacePreview.h"

#include "app/screen/CScreenManager.h"
#include "orvik_plume/CDialog.h"
#include "orvik_plume/IFrameworkHost.h"

#include <cstdio>

void CBushouFacePreview::Hide(orvik_plume::CDialog& dialog) { dialog.ShowPane("FACE", false); }

bool CBushouFacePreview::Show(orvik_plume::CDialog& dialog, uint16_t face, int32_t position) {
    // Hidden first, so every early return leaves no face showing.
    dialog.ShowPane("FACE", false);
    if (face >= kFaceLimit || position < 0 || position >= kPositions || m_screens == nullptr)
        return false;
    orvik_plume::IFrameworkHost& host = orvik_plume::GetFrameworkHost();
    const int32_t slot = dialog.GetLayoutSlot();
    char place[16];
    // Position 3 gives "FACE_P_0003", the pane whose translation the face takes over.
    std::snprintf(place, sizeof place, "FACE_P_%04d", static_cast<int>(position));
    float at[4] = {};
    if (!host.GetPaneTranslation(slot, place, at))
        return false;
    host.SetPaneTranslation(slot, "FACE", at);
    if (m_made != face) {
        // The cache holds one picture per number: another face needs the preview's number made again.
        m_screens->ReleaseFaceTextures();
        // Forgotten before the attempt, so after a failure the next call tries again instead of
        // showing a released picture.
        m_made = kNothingMade;
        if (!m_screens->SetPaneFaceImage(slot, "FACE", 0, face, 0, 0, kCacheNumber))
            return false;
        m_made = face;
    }
    dialog.ShowPane("FACE", true);
    return true;
}
