/*
 * Carries out what the title view asks for by passing it on to the screen manager, the sound
 * service, the view or the application object. Menu choices come from m_menu, which must be open
 * before it is polled. The scenario, ruler and confirmation dialogs are all handed m_choice and
 * need m_scenarios to be set; their Run methods answer 1 for OK, 2 for any other ending and
 * kNotAvailable without m_scenarios. The owners that the scenario dialog reports stay in m_owners,
 * so the map can be coloured again later.
 */
#include "app/CProgramTitleHost.h"

#include "app/CMainMapLayer.h"
#include "app/COrvikApp.h"
#include "app/COrvikDoc.h"
#include "app/CScreenManager.h"
#include "app/LayoutSlots.h"
#include "app/MainLoop.h"
#include "app/CTitleConfirmDialog.h"
#include "app/CTitleKunshuSelectDialog.h"
#include "app/CTitleScenarioSelectDialog.h"
#include "app/CTitleView.h"
#include "app/MessageTable.h"
#include "editor/IScenarioEditorViews.h"
#include "orvik_plume/CBaseView.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/ICommonDialogs.h"
#include "sound/IGameSoundService.h"

#include <algorithm>
#include <iterator>

namespace {

// The palette the title map's state colours are set in.
constexpr int32_t kTitleMapPalette = 1;
// Bit 3 of the option flags: watch the computer's battles.
constexpr uint8_t kWatchBattlesFlag = 0x08;
// The OK box of the yes/no question.
constexpr int32_t kOkBoxPlacement = 34;

}  // namespace

void CProgramTitleHost::ShowLayout(int32_t slot, bool show) { m_screens.ShowLayout(slot, show, false); }
void CProgramTitleHost::SetLayoutAlpha(int32_t slot, uint8_t alpha) { m_screens.SetLayoutAlpha(slot, alpha); }
void CProgramTitleHost::HideAllLayouts() { m_screens.HideAllLayouts(); }

bool CProgramTitleHost::IsSePlaying(int32_t id) { return m_sound.IsSePlaying(id); }
void CProgramTitleHost::StopSe(int32_t id, int32_t fadeMs) { m_sound.StopSe(id, fadeMs); }
int32_t CProgramTitleHost::GetCurrentBgm() { return m_sound.GetCurrentBgm(); }
void CProgramTitleHost::PlayBgm(int32_t music, bool loop) { m_sound.PlayBgm(music, loop, false); }
void CProgramTitleHost::StopBgm(int32_t fadeMs) { m_sound.StopBgm(fadeMs); }

// Without a view the fade is skipped silently, so a caller can't take the call itself as proof
// that a fade began.
void CProgramTitleHost::FadeIn(int32_t ms, int32_t steps) {
    if (m_view != nullptr)
        m_view->FadeIn(static_cast<uint32_t>(ms), static_cast<uint32_t>(steps));
}

void CProgramTitleHost::FadeOut(int32_t ms, int32_t steps) {
    if (m_view != nullptr)
        m_view->FadeOut(static_cast<uint32_t>(ms), static_cast<uint32_t>(steps));
}

// The leading :: is needed: inside the class the plain name finds this one-argument method first.
void CProgramTitleHost::PostCommand(uint32_t id) { ::PostCommand(id, 0); }

void CProgramTitleHost::RequestQuit() {
    if (GetApp() != nullptr && GetApp()->GetDocument() != nullptr)
        GetApp()->GetDocument()->RequestQuit(true);
}

void CProgramTitleHost::SetTitleRunning(bool running) {
    if (GetApp() != nullptr)
        GetApp()->SetTitleRunning(running);
}

void CProgramTitleHost::SetGameRunning(bool running) {
    if (GetApp() != nullptr)
        GetApp()->SetGameRunning(running);
}

void CProgramTitleHost::SetEditorRunning(bool running) {
    if (GetApp() != nullptr)
        GetApp()->SetEditorRunning(running);
}

// Without the leading :: this would call itself without end.
void CProgramTitleHost::ClearFastMode() { ::ClearFastMode(); }

void CProgramTitleHost::OpenTitleDialogs(bool open) {
    if (!open) {
        m_menu.Close();
        return;
    }
    // Set before Open, because the menu picks the text of its load button while it is being
    // created. No scenario source counts as no saved game.
    m_menu.SetHasSavedGame(m_scenarios != nullptr && m_scenarios->HasSavedGame());
    m_menu.Open();
}

void CProgramTitleHost::PrepareTitleMenu() {
    if (m_menu.IsOpen())
        m_menu.Prepare();
}

void CProgramTitleHost::FadeMenuOut(int32_t ms) {
    if (m_menu.IsOpen())
        m_menu.FadeOutBlocking(static_cast<uint32_t>(ms));
}

// Answers 0 for no choice, which covers a closed menu, a hidden menu layout and a poll that found
// nothing. Poll also moves the menu's animation and input on, so neither advances while the layout
// is hidden.
uint32_t CProgramTitleHost::TakeMenuChoice() {
    if (!m_menu.IsOpen() || !m_screens.IsLayoutVisible(LAYOUT_TITLE_MENU))
        return 0;
    const int32_t chosen = m_menu.Poll(true);
    return chosen < 0 ? 0 : static_cast<uint32_t>(chosen);
}

void CProgramTitleHost::ReleaseFaceTextures() { m_screens.ReleaseFaceTextures(); }

void CProgramTitleHost::SetStateRulerColour(int32_t state, int32_t ruler) {
    m_screens.SetStateRulerColour(kTitleMapPalette, state, ruler);
}

// Does nothing until the scenario dialog has reported owners at least once, as m_owners holds
// nothing usable before that.
void CProgramTitleHost::ColourMapFromScenario() {
    if (!m_ownersKnown)
        return;
    for (int32_t state = 0; state < 41; ++state)
        SetStateRulerColour(state, m_owners[state]);
}

int CProgramTitleHost::RunScenarioSelect(bool cameBack) {
    if (m_scenarios == nullptr)
        return kNotAvailable;
    CTitleScenarioSelectDialog dialog(
        *m_scenarios, m_choice,
        [this](const uint8_t(&owners)[41]) {
            // The owners are copied because they must outlast the dialog. The flag has to be set
            // before the colouring, which returns at once without it.
            std::copy(std::begin(owners), std::end(owners), m_owners);
            m_ownersKnown = true;
            ColourMapFromScenario();
        },
        [](uint32_t line) {
            // The box only informs, so its answer is dropped.
            CCommonYesNoSafeDialog box(GetMessageText(line), kOkBoxPlacement, false, false);
            box.DoModal();
        },
        cameBack);
    const int result = dialog.DoModal();
    return result == orvik_plume::IDOK ? 1 : 2;
}

int CProgramTitleHost::RunRulerSelect(bool cameBack) {
    if (m_scenarios == nullptr)
        return kNotAvailable;
    CTitleKunshuSelectDialog dialog(*m_scenarios, m_choice, cameBack);
    dialog.SetFaceShower([this](int32_t slot, const char* pane, const STitleRulerRow& ruler) {
        // The callbacks capture this and the dialog is local, so they are used only while this
        // object is alive.
        return m_screens.SetPaneFaceImage(slot, pane, 0, ruler.face, 0, 0, ruler.general);
    });
    dialog.SetMapHighlighter([this](int32_t ruler) {
        CMainMapLayer& map = m_screens.GetMainMap();
        // State -1 is outside the map's 0 to 40, so no single state stays picked beside the
        // ruler's lands.
        map.SelectStateOnMap(-1);
        map.SelectRulerOnMap(ruler);
    });
    return dialog.DoModal() == orvik_plume::IDOK ? 1 : 2;
}

int CProgramTitleHost::RunConfirm(int32_t* choice) {
    if (m_scenarios == nullptr)
        return kNotAvailable;
    CTitleConfirmDialog dialog(
        m_choice, [this](uint32_t line, int32_t placement) { return AskYesNo(static_cast<int32_t>(line), placement); },
        [](bool watch) {
            if (GetApp() == nullptr || GetApp()->Services().data == nullptr)
                return;
            IGameDataServices& data = *GetApp()->Services().data;
            const uint8_t flags = data.GetOptionFlags();
            // Only bit 3 changes and the other options are kept: flags 0x05 become 0x0D when
            // watching is on, and 0x0D goes back to 0x05 when it is off.
            data.SetOptionFlags(watch ? flags | kWatchBattlesFlag : flags & ~kWatchBattlesFlag);
        });
    const int result = dialog.DoModal();
    // Written however the dialog ended, so the caller must look at the return value before using
    // it. A null pointer means the caller doesn't want the choice.
    if (choice != nullptr)
        *choice = dialog.GetChoice();
    return result == orvik_plume::IDOK ? 1 : 2;
}

// Only an explicit yes gives true; any other way of closing the box counts as no.
bool CProgramTitleHost::AskYesNo(int32_t messageLine, int32_t placement) {
    CCommonYesNoSafeDialog question(GetMessageText(static_cast<uint32_t>(messageLine)), placement, false, false);
    return question.DoModal() == ICommonDialogs::IDYES;
}

// The checks run from left to right, so the editor service is asked only once the application and
// the service are known to exist.
bool CProgramTitleHost::IsEditorAvailable() {
    return GetApp() != nullptr && GetApp()->Services().editor != nullptr && GetApp()->Services().editor->IsAvailable();
}

void CProgramTitleHost::ShowGameNotAvailable() {
    CCommonNotifyMessageDialog notice(GetMessageText(kGameNotAvailableLine), false, true, 0, 0, false);
    notice.DoModal();
}

void CProgramTitleHost::ShowNotAvailable() {
    CCommonNotifyMessageDialog notice(GetMessageText(kNotAvailableLine), false, true, 0, 0, false);
    notice.DoModal();
}
