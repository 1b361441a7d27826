/*
 * Carries out the ending dialog's requests on the running program, with every pane looked up in
 * the ending's layout slot. Visibility, alpha and text go through the framework host, while
 * pictures, faces and sizes go to the screen manager. Translations and sheet cells are written on
 * the pane itself, so those two mark the slot for redrawing themselves. Where the screen manager,
 * a sound service or a pane is absent, the request is dropped and the ending's steps run on.
 */
#include "app/ending/CEndingScreenHost.h"
#include "app/program/AppSoundService.h"

#include "app/battlemap/CBattleMapLayer.h"
#include "app/program/COrvikApp.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "util/Random.h"
#include "engine/scl/CPaneBase.h"
#include "orvik_plume/IFrameworkHost.h"
#include "sound/IGameSoundService.h"

namespace {

// Gives null without a screen manager, which callers treat like a pane that was not found.
plume::scl::CPaneBase* EndingScreenPane(const char* name) {
    CScreenManager* screens = CScreenManager::GetInstance();
    return screens != nullptr ? screens->FindPane(LAYOUT_ENDING, name) : nullptr;
}

void InvalidateEndingScreen() {
    if (CScreenManager* screens = CScreenManager::GetInstance())
        screens->InvalidateSlot(LAYOUT_ENDING);
}

}  // namespace

void CEndingScreenHost::ShowPane(const char* pane, bool show) {
    orvik_plume::GetFrameworkHost().ShowPane(LAYOUT_ENDING, pane, show, false);
}

void CEndingScreenHost::SetPaneAlpha(const char* pane, uint8_t alpha) {
    orvik_plume::GetFrameworkHost().SetPaneAlpha(LAYOUT_ENDING, pane, alpha, true);
}

void CEndingScreenHost::SetPaneTranslation(const char* pane, float x, float y) {
    // A direct change to the pane does not pass through the screen manager, hence the explicit
    // invalidation; a missing pane causes none.
    if (plume::scl::CPaneBase* found = EndingScreenPane(pane)) {
        InvalidateEndingScreen();
        found->SetTranslate(x, y, 0.0f);
    }
}

void CEndingScreenHost::SetPaneText(const char* pane, const char* text) {
    orvik_plume::GetFrameworkHost().SetPaneText(LAYOUT_ENDING, pane, text);
}

void CEndingScreenHost::SetPaneFace(const char* pane, uint16_t faceId, int32_t general) {
    if (CScreenManager* screens = CScreenManager::GetInstance())
        screens->SetPaneFaceImage(LAYOUT_ENDING, pane, 0, faceId, 0, 0, general);
}

// The lost endings' picture is a still of the still pack (its last one, which no event shows): texture 12 of
// the resource table is a button face, not a picture of the ending.
void CEndingScreenHost::SetPanePicture(const char* pane, int32_t picture) {
    if (CScreenManager* screens = CScreenManager::GetInstance())
        screens->SetPaneStillImage(LAYOUT_ENDING, pane, picture);
}

void CEndingScreenHost::SetPaneSize(const char* pane, int16_t width, int16_t height) {
    // The manager takes unsigned sizes, so a negative width or height would turn into a huge one;
    // the ending passes 1024 and 512.
    if (CScreenManager* screens = CScreenManager::GetInstance())
        screens->SetPaneSize(LAYOUT_ENDING, pane, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
}

void CEndingScreenHost::SetPaneCell(const char* pane, int32_t column, int32_t row, int32_t columns, int32_t rows) {
    if (plume::scl::CPaneBase* found = EndingScreenPane(pane)) {
        InvalidateEndingScreen();
        SetSheetCell(found, column, row, columns, rows);
    }
}

const char* CEndingScreenHost::GetMessageLine(uint32_t line) { return GetMessageText(line); }

// The entry is an index into the campaign's table, not a piece of music. A negative result means
// there is nothing to play, and the silence left by the preceding stop remains.
void CEndingScreenHost::PlaySceneBgm(int32_t entry) {
    COrvikApp* app = GetApp();
    sonel::IGameSoundService* sound = Sound();
    if (app == nullptr || sound == nullptr || app->Services().campaign == nullptr)
        return;
    const int32_t music = app->Services().campaign->GetSceneBgm(entry);
    if (music >= 0)
        sound->PlayBgm(music, true, false);
}

void CEndingScreenHost::StopBgm(int32_t fadeMs) {
    if (sonel::IGameSoundService* sound = Sound())
        sound->StopBgm(fadeMs);
}

void CEndingScreenHost::StopAllSe(int32_t fadeMs) {
    if (sonel::IGameSoundService* sound = Sound())
        sound->StopSe(-1, fadeMs);
}

void CEndingScreenHost::HideTweetButton() {
    COrvikApp* app = GetApp();
    if (app != nullptr && app->Services().twitter != nullptr)
        app->Services().twitter->ShowTweetButton(false);
}

// Zero is answered before the modulo could divide by it, and takes no number from the generator.
// Any other n uses up one number, even n = 1, where the result is bound to be 0.
uint32_t CEndingScreenHost::RandMod(uint32_t n) { return n == 0 ? 0 : GetMainRandom15().Next() % n; }
