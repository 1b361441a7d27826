/*
 * Connects the ending's step logic to the modal dialog, the screen manager and the sound service.
 * Run prepares m_ending and enters the modal loop; OnInitDialog and OnFrame then pass it the time
 * and clicks, and it calls back through the host methods to change panes, text and sound. Pane
 * changes the base dialog does not handle go straight to the ending's layout slot, and do nothing
 * when the screen manager or pane is absent.
 */
#include "app/CEndingDialog.h"
#include "app/AppSoundService.h"

#include "app/CBattleMapLayer.h"
#include "app/COrvikApp.h"
#include "app/CScreenManager.h"
#include "app/Clock.h"
#include "app/LayoutSlots.h"
#include "app/MessageTable.h"
#include "app/Random.h"
#include "engine/scl/CPaneBase.h"
#include "sound/IGameSoundService.h"

#include <utility>

namespace {


plume::scl::CPaneBase* EndingPane(const char* name) {
    CScreenManager* screens = CScreenManager::GetInstance();
    return screens != nullptr ? screens->FindPane(LAYOUT_ENDING, name) : nullptr;
}

void InvalidateEnding() {
    if (CScreenManager* screens = CScreenManager::GetInstance())
        screens->InvalidateSlot(LAYOUT_ENDING);
}

}  // namespace

// m_ending receives this object as its host while the dialog is still being constructed.
CEndingDialog::CEndingDialog(SceneBgm sceneBgm)
    : CDialog(static_cast<int32_t>(LAYOUT_ENDING), 0),
      m_sceneBgm(std::move(sceneBgm)),
      m_ending(*this, GetTickMilliseconds()) {}

int CEndingDialog::Run(int32_t kind, const SEndingRuler& ruler, int32_t number) {
    // The ending must be prepared before DoModal, because the dialog's initialisation and frames
    // run inside that call and use what is stored here.
    m_ending.Prepare(kind, ruler, number, GetTickMilliseconds());
    return DoModal();
}

bool CEndingDialog::OnInitDialog() {
    // The ending starts after the base has initialised; if the base fails, its steps are not
    // begun.
    if (!CDialog::OnInitDialog())
        return false;
    m_ending.OnInitDialog(GetTickMilliseconds());
    return true;
}

void CEndingDialog::OnFrame(SMouseSnapshot* mouse) {
    // A frame without a mouse snapshot counts as no click, but the ending still advances, so its
    // timing does not depend on input.
    const bool clicked = mouse != nullptr && mouse->left == 3;
    if (m_ending.OnFrame(GetTickMilliseconds(), clicked))
        EndDialog(orvik_plume::IDOK);
}

void CEndingDialog::ShowPane(const char* pane, bool show) { CDialog::ShowPane(pane, show); }

void CEndingDialog::SetPaneAlpha(const char* pane, uint8_t alpha) { CDialog::SetPaneAlpha(pane, alpha, true); }

void CEndingDialog::SetPaneTranslation(const char* pane, float x, float y) {
    // The slot is invalidated along with the change because the pane is altered directly, not
    // through a screen manager call.
    if (plume::scl::CPaneBase* found = EndingPane(pane)) {
        InvalidateEnding();
        found->SetTranslate(x, y, 0.0f);
    }
}

void CEndingDialog::SetPaneText(const char* pane, const char* text) { CDialog::SetPaneText(pane, text); }

// Partial: faces come to panes with the pictures on panes; until then the face pane is only shown.
void CEndingDialog::SetPaneFace(const char* pane, uint16_t) { CDialog::ShowPane(pane, true); }

void CEndingDialog::SetPanePicture(const char* pane, int32_t picture) {
    CDialog::SetPaneImage(pane, static_cast<uint32_t>(picture));
}

void CEndingDialog::SetPaneSize(const char* pane, int16_t width, int16_t height) {
    if (CScreenManager* screens = CScreenManager::GetInstance())
        screens->SetPaneSize(LAYOUT_ENDING, pane, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
}

void CEndingDialog::SetPaneCell(const char* pane, int32_t column, int32_t row, int32_t columns, int32_t rows) {
    if (plume::scl::CPaneBase* found = EndingPane(pane)) {
        InvalidateEnding();
        SetSheetCell(found, column, row, columns, rows);
    }
}

const char* CEndingDialog::GetMessageLine(uint32_t line) { return GetMessageText(line); }

// Partial: without the campaign's scene-BGM table the caller says what the entry plays.
void CEndingDialog::PlaySceneBgm(int32_t entry) {
    if (m_sceneBgm)
        m_sceneBgm(entry);
}

void CEndingDialog::StopBgm(int32_t fadeMs) {
    if (sonel::IGameSoundService* sound = Sound())
        sound->StopBgm(fadeMs);
}

void CEndingDialog::StopAllSe(int32_t fadeMs) {
    // The id -1 asks for every sound effect to stop, not one particular effect.
    if (sonel::IGameSoundService* sound = Sound())
        sound->StopSe(-1, fadeMs);
}

// Partial: the tweet overlay is not reachable from the application shell yet; its button stays as it is.
void CEndingDialog::HideTweetButton() {}

// A zero range returns 0 without drawing a number, as the remainder by zero is undefined. With n =
// 3, a draw of 7 gives 1.
uint32_t CEndingDialog::RandMod(uint32_t n) { return n == 0 ? 0 : GetMainRandom15().Next() % n; }
