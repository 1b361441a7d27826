/*
 * Carries the title view's requests to the screen manager, the sound service, the application and
 * the scenario data. The scenario, ruler and confirmation dialogs all work on the one m_choice,
 * and RunNewGameSetup later takes the human rulers from it. The view, the scenario data and the
 * load dialog are plain pointers set from outside; while one is null, the calls that need it do
 * nothing or return a fallback. The title display is begun by StartTitleDisplay, stepped by
 * PumpTitleDisplay and closed by the IsTitleDisplayDone call that finds it finished.
 */
#include "app/title/CProgramTitleHost.h"

#include "app/mainmap/CMainMapLayer.h"
#include "app/program/COrvikApp.h"
#include "app/program/COrvikDoc.h"
#include "app/program/PlayerVolumes.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/program/MainLoop.h"
#include "app/title/CTitleConfirmDialog.h"
#include "app/title/CTitleKunshuSelectDialog.h"
#include "app/title/CTitleScenarioSelectDialog.h"
#include "app/title/CTitleView.h"
#include "util/MessageTable.h"
#include "app/util/ProgramTexts.h"
#include "editor/IScenarioEditorViews.h"
#include "orvik_plume/CBaseView.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/ICommonDialogs.h"
#include "platform/base/Clock.h"
#include "sound/IGameSoundService.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace {

// The palette the title map's state colours are set in.
constexpr int32_t kTitleMapPalette = 1;
// Bit 3 of the option flags: watch the computer's battles.
constexpr uint8_t kWatchBattlesFlag = 0x08;
// Bits 0 and 1 of the option flags: sound effects and music on.
constexpr uint8_t kMusicAndEffectsFlags = 0x03;
// The same number CStartEndView::ShowTitleScreen passes to PlayBgm, so the check in
// ResetTitleSound finds the music of the opening already playing and does not restart it.
constexpr int32_t kTitleMusic = 0;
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

// Does nothing until SetView has handed in a view. The casts to unsigned turn a negative time or
// step count into a huge one, so callers must pass values of zero or more.
void CProgramTitleHost::FadeIn(int32_t ms, int32_t steps) {
    if (m_view != nullptr)
        m_view->FadeIn(static_cast<uint32_t>(ms), static_cast<uint32_t>(steps));
}

void CProgramTitleHost::FadeOut(int32_t ms, int32_t steps) {
    if (m_view != nullptr)
        m_view->FadeOut(static_cast<uint32_t>(ms), static_cast<uint32_t>(steps));
}

// The leading :: picks the program's free function; inside the class the plain name would find
// this one-parameter method instead.
void CProgramTitleHost::PostCommand(uint32_t id) { ::PostCommand(id, 0); }

// Quitting goes through the document, so without an application or an open document the request is
// dropped.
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

void CProgramTitleHost::SetFadeInRequest(bool request) {
    if (GetApp() != nullptr)
        GetApp()->SetFadeInRequest(request);
}

// The :: matters here: without it the method would call itself without end.
void CProgramTitleHost::ClearFastMode() { ::ClearFastMode(); }

// Closing takes the display down together with the menu. Opening leaves the display shut, since
// StartTitleDisplay opens it on demand.
void CProgramTitleHost::OpenTitleDialogs(bool open) {
    if (!open) {
        m_menu.Close();
        m_display.Close();
        return;
    }
    // Asked anew at each opening and before Open, so the menu knows about a saved game when it
    // comes up. Without scenario data it counts as no saved game.
    m_menu.SetHasSavedGame(m_scenarios != nullptr && m_scenarios->HasSavedGame());
    m_menu.Open();
}

// Also runs from inside the menu, through the callback the constructor gives to SetSoundReset.
void CProgramTitleHost::ResetTitleSound() {
    // The volumes the player chose last (in this run or an earlier one); half volume until he chose. They are
    // set also when the title music already plays: the opening starts it over the sound service's own half
    // volumes.
    const auto chosen = [](const char* name) {
        constexpr int32_t kHalf = 5;
        const COrvikApp* app = GetApp();
        // The setting is kept in tenths, 0 to 10. A missing value and a missing application both
        // give 5.
        const int32_t tenths =
            app != nullptr ? app->ReadRegistryInt(COrvikApp::kSettingsSection, name, kHalf) : kHalf;
        // A stored 7 gives 0.7, while 11 or -1 falls back to 5 and gives 0.5, so the sound service
        // gets a volume from 0.0 to 1.0 whatever the registry holds.
        return static_cast<float>(tenths >= 0 && tenths <= 10 ? tenths : kHalf) / 10.0f;
    };
    m_sound.SetBgmVolume(chosen(kPlayerBgmVolumeName));
    m_sound.SetSeVolume(chosen(kPlayerSeVolumeName));
    if (m_sound.GetCurrentBgm() == kTitleMusic)
        return;
    // Reached only when other music or none is playing. Nothing is cleared and bits 0 and 1 are
    // set, so flags of 0x08 become 0x0B and the watch-battles bit survives.
    ChangeOptionFlags(0, kMusicAndEffectsFlags);
    m_sound.StopBgm(1000);
    m_sound.PlayBgm(kTitleMusic, true, false);
}

void CProgramTitleHost::PrepareTitleMenu() {
    if (m_menu.IsOpen())
        m_menu.Prepare();
}

void CProgramTitleHost::FadeMenuOut(int32_t ms) {
    if (m_menu.IsOpen())
        m_menu.FadeOutBlocking(static_cast<uint32_t>(ms));
}

// Zero stands for no choice: the menu is closed, its layout is hidden, or Poll returned a negative
// number. The menu is not polled at all while its layout is hidden.
uint32_t CProgramTitleHost::TakeMenuChoice() {
    if (!m_menu.IsOpen() || !m_screens.IsLayoutVisible(LAYOUT_TITLE_MENU))
        return 0;
    const int32_t chosen = m_menu.Poll(true);
    return chosen < 0 ? 0 : static_cast<uint32_t>(chosen);
}

void CProgramTitleHost::ReleaseFaceTextures() { m_screens.ReleaseFaceTextures(); }

void CProgramTitleHost::SetStateRulerColour(int32_t state, int32_t ruler) {
    m_screens.SetStateRulerColour(kTitleMapPalette, state, ruler);
    // The title's map carries no world's names: the labels its layout gave, whatever a game or the editor
    // showed before.
    m_screens.SetStateName(state, nullptr, 0);
}

// Until a scenario has reported its owners, m_owners is all zeros and would colour every state for
// ruler 0, hence the check. Once known, the owners stay known, so a later call repeats the colours
// of the last reported scenario.
void CProgramTitleHost::ColourMapFromScenario() {
    if (!m_ownersKnown)
        return;
    // The count must match the size of m_owners and of the array the scenario dialog hands over.
    for (int32_t state = 0; state < 41; ++state)
        SetStateRulerColour(state, m_owners[state]);
}

int CProgramTitleHost::RunLoadGame() {
    if (m_loadDialog == nullptr)
        return kNotAvailable;
    // The command screens and the title host each define their own kNotAvailable, so that one
    // result is translated and the others pass through unchanged.
    const int result = m_loadDialog->RunLoadGameDialog();
    return result == ICommandScreens::kNotAvailable ? kNotAvailable : result;
}

// Returns 1 for OK and 2 for any other way out. The dialog writes into the shared m_choice and
// reports owners through the first callback while it is still open, so the map behind it can
// follow the selection.
int CProgramTitleHost::RunScenarioSelect(bool cameBack) {
    if (m_scenarios == nullptr)
        return kNotAvailable;
    CTitleScenarioSelectDialog dialog(
        *m_scenarios, m_choice,
        [this](const uint8_t(&owners)[41]) {
            // The owners are copied so that ColourMapFromScenario can use them after the dialog is
            // gone. The flag must be set before that call, which otherwise returns at once.
            std::copy(std::begin(owners), std::end(owners), m_owners);
            m_ownersKnown = true;
            ColourMapFromScenario();
        },
        [](uint32_t line) {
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
    // Both callbacks capture this host and are held by a dialog that lives only in this method, so
    // they cannot outlast it.
    dialog.SetFaceShower([this](int32_t slot, const char* pane, const STitleRulerRow& ruler) {
        return m_screens.SetPaneFaceImage(slot, pane, 0, ruler.face, 0, 0, ruler.general);
    });
    dialog.SetMapHighlighter([this](int32_t ruler) {
        CMainMapLayer& map = m_screens.GetMainMap();
        map.SelectStateOnMap(-1);
        map.SelectRulerOnMap(ruler);
    });
    return dialog.DoModal() == orvik_plume::IDOK ? 1 : 2;
}

// Returns 1 for OK and 2 otherwise. The two ends that are not OK are told apart by the choice
// written through the pointer, which may be null.
int CProgramTitleHost::RunConfirm(int32_t* choice) {
    if (m_scenarios == nullptr)
        return kNotAvailable;
    // The level and the watch-battles flag are the option data's: the confirmation shows them and changes
    // them there.
    m_choice.level = m_scenarios->GetGameLevel();
    // Read from the option data at each run, so a value left in m_choice by an earlier new game is
    // overwritten.
    m_choice.watchBattles = m_scenarios->GetWatchBattles();
    CTitleConfirmDialog dialog(
        m_choice, [this](uint32_t line, int32_t placement) { return AskYesNo(static_cast<int32_t>(line), placement); },
        [this](bool watch) {
            // The flag is kept in two places, the scenario data and the option flags, and both
            // must change together.
            m_scenarios->SetWatchBattles(watch);
            // With flags 0x03, switching on clears nothing and sets 0x08, giving 0x0B; switching
            // off clears 0x08 and gives 0x03 again.
            ChangeOptionFlags(watch ? 0 : kWatchBattlesFlag, watch ? kWatchBattlesFlag : 0);
        });
    // What follows runs after a cancel too, so a level changed before going back to the scenario
    // or ruler selection is kept and shown again next time.
    const int result = dialog.DoModal();
    // The watch flag went to the option data with each toggle; the level goes now.
    m_scenarios->SetGameLevel(m_choice.level);
    if (choice != nullptr)
        *choice = dialog.GetChoice();
    return result == orvik_plume::IDOK ? 1 : 2;
}

// Clears first and sets afterwards, so a bit named in both arguments ends up set. Bits named in
// neither keep their value.
void CProgramTitleHost::ChangeOptionFlags(uint8_t clear, uint8_t set) {
    if (GetApp() == nullptr || GetApp()->Services().data == nullptr)
        return;
    IGameDataServices& data = *GetApp()->Services().data;
    data.SetOptionFlags(static_cast<uint8_t>((data.GetOptionFlags() & ~clear) | set));
}

void CProgramTitleHost::ClearLoadedGameName() {
    if (m_scenarios != nullptr)
        m_scenarios->ClearLoadedGameName();
}

// Blocks the caller until the write has ended; nothing is pumped or drawn by this loop meanwhile.
void CProgramTitleHost::WriteOptions() {
    if (GetApp() == nullptr || GetApp()->Services().data == nullptr)
        return;
    IGameDataServices& data = *GetApp()->Services().data;
    // A failed write keeps the options of this run; the new game goes on.
    if (!data.StartFileJob(IGameDataServices::JOB_WRITE, IGameDataServices::KIND_OPTIONS))
        return;
    // The one-millisecond sleep keeps the wait from taking a whole processor core.
    while (data.IsFileJobBusy())
        platform::Sleep(1);
    // The result is fetched and dropped on purpose, as a failed write must not stop the new game.
    data.GetFileJobResult();
}

void CProgramTitleHost::RunNewGameSetup() {
    if (m_scenarios != nullptr)
        m_scenarios->BeginNewGame(m_choice.humanRulers);
}

int32_t CProgramTitleHost::GetScenarioKind() { return m_scenarios != nullptr ? m_scenarios->GetScenarioKind() : 0; }

int32_t CProgramTitleHost::GetScenarioTitleBgm() { return m_scenarios != nullptr ? m_scenarios->GetTitleBgm() : 0; }

int32_t CProgramTitleHost::GetGameStartBgm() { return m_scenarios != nullptr ? m_scenarios->GetStartBgm() : 0; }

// False means there is nothing to show or the display could not be opened; in both cases the tweet
// button and the layout are left as they were. A picture or a story alone is enough.
bool CProgramTitleHost::StartTitleDisplay() {
    if (m_scenarios == nullptr)
        return false;
    const uint8_t* picture = m_scenarios->GetTitlePicture();
    std::string story = m_scenarios->GetStory();
    const bool hasPicture = picture != nullptr;
    const bool hasText = !story.empty();
    if (!hasPicture && !hasText)
        return false;
    // The display's slot is opened for the display only, so that it never stands over the title menu.
    if (!m_display.IsOpen() && !m_display.Open())
        return false;
    ShowTweetButton(false);
    ShowLayout(LAYOUT_EDIT_TITLE_DISPLAY, true);
    // hasText was worked out earlier because the move takes the story's text away here.
    m_display.Prepare(hasPicture, hasText, std::move(story));
    // The pointer is null when the scenario has only a story.
    m_display.LoadPicture(picture);
    return true;
}

// Asking has an effect: the first call that finds the display finished also closes it. Later calls
// see it closed and return true again, as they do when it was never opened.
bool CProgramTitleHost::IsTitleDisplayDone() {
    if (!m_display.IsOpen())
        return true;
    if (!m_display.IsDone())
        return false;
    m_display.Close();
    return true;
}

// The display steps here, once a frame on the main thread, as the menu's slide does: the program's title view
// has no render-thread hook, and the display's panes are the main thread's to change.
void CProgramTitleHost::PumpTitleDisplay() {
    if (!m_display.IsOpen())
        return;
    m_display.Step();
    m_display.PumpModalInput();
}

// Any result other than IDYES counts as no, including a box closed without an answer.
bool CProgramTitleHost::AskYesNo(int32_t messageLine, int32_t placement) {
    CCommonYesNoSafeDialog question(GetMessageText(static_cast<uint32_t>(messageLine)), placement, false, false);
    return question.DoModal() == ICommonDialogs::IDYES;
}

// The checks run from left to right, so the editor is asked only when the application and its
// editor service exist.
bool CProgramTitleHost::IsEditorAvailable() {
    return GetApp() != nullptr && GetApp()->Services().editor != nullptr && GetApp()->Services().editor->IsAvailable();
}

void CProgramTitleHost::ShowGameNotAvailable() {
    CCommonNotifyMessageDialog notice(GetProgramText(PROGRAM_TEXT_GAME_NOT_AVAILABLE), false, true, 0, 0, false);
    notice.DoModal();
}

void CProgramTitleHost::ShowNotAvailable() {
    CCommonNotifyMessageDialog notice(GetProgramText(PROGRAM_TEXT_NOT_AVAILABLE), false, true, 0, 0, false);
    notice.DoModal();
}

void CProgramTitleHost::ShowTweetButton(bool show) {
    COrvikApp* app = GetApp();
    if (app != nullptr && app->Services().twitter != nullptr)
        app->Services().twitter->ShowTweetButton(show);
}
