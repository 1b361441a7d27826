// The main loop, the command queue, the frame pump and the application's own commands.
#include "app/program/CMainFrame.h"
#include "app/program/CMainWindow.h"
#include "app/program/COrvikApp.h"
#include "app/program/COrvikDoc.h"
#include "app/program/PlayerVolumes.h"
#include "util/FormatText.h"
#include "app/program/MainLoop.h"
#include "util/MessageTable.h"
#include "orvik_plume/CBaseView.h"
#include "orvik_plume/CUserException.h"
#include "platform/base/Clock.h"
#include "sound/ResumeMusic.h"

#include <cmath>

using platform::window::Message;

namespace {

// Slots 36 and 37 are alternatives: the functions below pick one by IsPlayerWandering and hide it
// with slot 6 while a question is open. Slot 94 goes through ShowMaskLayout instead, and each
// dialog that turns it on must turn it off on every way out.
constexpr int32_t kMessageSlot = 6;
constexpr int32_t kCommandPanelSlot = 36;
constexpr int32_t kWandererPanelSlot = 37;
constexpr int32_t kMaskSlot = 94;

}  // namespace

// Returns before the command has run; DrainCommandQueue runs it later, in posting order. Code that
// needs the effect at once must call OnCommand itself, as RunLoadGameDialog does.
void COrvikApp::PostCommand(uint32_t id, int32_t parameter) {
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_commands.push_back({id, parameter});
}

// Only a snapshot: another thread may post as soon as the lock is released.
size_t COrvikApp::QueuedCommandCount() const {
    std::lock_guard<std::mutex> lock(m_queueLock);
    return m_commands.size();
}

// Runs until the queue is empty, so commands posted by a handler are run in the same call. It can
// be re-entered: a handler that pumps frames reaches PumpFrame, which drains the rest of the queue
// from inside that handler.
void COrvikApp::DrainCommandQueue() {
    for (;;) {
        SCommand command;
        {
            // The pair is taken out under the lock and run outside it: a handler may post.
            std::lock_guard<std::mutex> lock(m_queueLock);
            if (m_commands.empty())
                return;
            command = m_commands.front();
            m_commands.pop_front();
        }
        try {
            OnCommand(command.id, command.parameter);
        } catch (orvik_plume::CUserException*) {
            // The exception stops here, and commands still queued wait for the next drain.
            // m_appState is left as it is, because OnIdle reads it afterwards to choose where to
            // go.
            m_gameRunning = false;
            return;
        }
    }
}

// The frame is asked first, and its 0 means handled, so the switch sees only what the frame
// declined. The result is 0 for a handled command and 1 for an unknown one.
int COrvikApp::OnCommand(uint32_t id, int32_t parameter) {
    if (m_frame != nullptr && m_frame->OnCommand(id, parameter) == 0)
        return 0;
    // Only the low 16 bits choose the case: 0x10005 is looked up as 5. The frame above has been
    // given the whole id.
    switch (id & 0xFFFF) {
    case ID_CMD_NEW_GAME: ReturnToTitle(false); return 0;
    case ID_CMD_LOAD_GAME: RunLoadGameDialog(); return 0;
    case ID_CMD_RETURN_TO_TITLE: ReturnToTitle(true); return 0;
    case ID_CMD_EXIT:
        if (m_window != nullptr)
            m_window->Send(platform::window::WM_CLOSE);
        return 0;
    case ID_CMD_SETTINGS: OnSettings(); return 0;
    case ID_CMD_SAVE: RunSaveGameDialog(); return 0;
    default: return 1;
    }
}

int COrvikApp::Run() {
    uint64_t idleCount = 0;
    for (;;) {
        // Counted before the drain, since the queue is normally empty afterwards. A pass that ran
        // commands counts as busy and goes round again without waiting.
        const size_t queuedBefore = QueuedCommandCount();
        DrainCommandQueue();
        bool busy = queuedBefore > 0;
        Message message;
        while (m_window != nullptr && m_window->PeekMessage(&message, true)) {
            if (message.message == platform::window::WM_QUIT)
                return ExitInstance();
            m_window->Dispatch(message);
            busy = true;
        }
        ServeRaiseRequests();
        // A quit met inside a nested wait ends the loop once the flow has unwound.
        if (m_quitSeen)
            return ExitInstance();
        // OnIdle may wait for a frame itself through PumpFrame. Comparing the counter before and
        // after keeps the loop from waiting twice in one pass.
        const uint64_t framesBefore = m_pacer.FramesWaited();
        OnIdle(idleCount++);
        // Nothing happened and no frame was paced: wait for the next frame instead of spinning.
        if (!busy && m_pacer.FramesWaited() == framesBefore && QueuedCommandCount() == 0)
            m_pacer.WaitForNextFrame();
    }
}

// Picks one action per pass: a running game comes before the editor or title, and m_appState is
// looked at only when none of them runs. Run ignores the result. The handler at the end turns an
// unwinding exception into the next state.
bool COrvikApp::OnIdle(uint64_t) {
    const auto closeOrPostClosing = [this] {
        if (m_window != nullptr && m_window->IsMinimized())
            m_window->Post(platform::window::WM_CLOSE);
        else
            PostCommand(ID_CMD_CLOSING, 0);
    };
    // The state goes back to running before the title command is posted, so the next pass does not
    // post a second one.
    const auto backToTitle = [this] {
        m_appState = APP_STATE_RUNNING;
        if (m_document != nullptr)
            m_document->SetWord(0);
        PostCommand(ID_CMD_TITLE, 0);
    };
    try {
        if (m_frame == nullptr)
            return false;
        if (m_gameRunning) {
            // Handed over before every step, so a change of fast mode or wait values takes effect
            // at the next step.
            m_services.campaign->TakeRulesSettings({m_fastMode, static_cast<uint32_t>(m_fixWaitValue),
                                                    static_cast<uint32_t>(m_messageWaitValue)});
            m_services.campaign->StepTurnPhase();
            return true;
        }
        if (m_editorRunning || m_titleRunning) {
            PumpFrame();
            return true;
        }
        if (m_appState == APP_STATE_QUIT) {
            closeOrPostClosing();
            return false;
        }
        if (m_appState == APP_STATE_TO_TITLE) {
            backToTitle();
            return false;
        }
        return false;
    } catch (orvik_plume::CUserException*) {
        switch (m_appState) {
        case APP_STATE_TO_TITLE: backToTitle(); return false;
        // Reached after a load. m_gameRunning is not touched here, so a game that is still running
        // is stepped again on the next pass.
        case APP_STATE_UNWIND:
            m_appState = APP_STATE_RUNNING;
            if (m_document != nullptr)
                m_document->SetWord(0);
            return true;
        case APP_STATE_QUIT:
            m_gameRunning = false;
            closeOrPostClosing();
            return false;
        // Also taken when a quit message caused the exception in the running state; Run then ends
        // at its m_quitSeen check in the next pass.
        default: return true;
        }
    }
}

// Runs one frame: messages, commands, view, sound, then the wait. It may throw CUserException, so
// callers must be ready to be unwound at this point and hold nothing that needs manual release.
void COrvikApp::PumpFrame() {
    Message message;
    while (m_window != nullptr && m_window->PeekMessage(&message, true)) {
        if (message.message == platform::window::WM_QUIT) {
            // Consumed here, so the main loop would never see it: remember it and unwind to the loop,
            // which then ends.
            m_quitSeen = true;
            orvik_plume::ThrowUserException();
        }
        m_window->Dispatch(message);
    }
    ServeRaiseRequests();
    DrainCommandQueue();
    // The drain above swallows an exception thrown inside a handler, so the condition is tested
    // again here to carry the unwinding on through the outer callers.
    if (MustUnwind())
        orvik_plume::ThrowUserException();
    // While a modal dialog is open the view behind it gets no OnFrame, but the overlay, the sound
    // and the pacing go on.
    if (m_frame != nullptr && m_services.dialogs->GetOpenModalCount() == 0) {
        if (CBaseView* view = m_frame->GetCurrentView())
            view->OnFrame();
    }
    m_services.twitter->StepOverlay();
    // The render thread steps the sound with each drawn frame; without one it steps here.
    if (!m_services.screen->StepsSoundEachFrame())
        m_services.sound->Update();
    m_pacer.WaitForNextFrame();
    m_services.screen->ApplyRenderThreadRequests();
    m_services.screen->TakeKeyboardSnapshot();
    // Tested a second time because the view's frame may have changed the state; without it the
    // caller would go on with a flow that has to end.
    if (MustUnwind())
        orvik_plume::ThrowUserException();
}

// The wait is the base value plus three times the table entry. With a base of 100, speed 0 gives
// 100 + 300 = 400, speed 1 gives 100, speed 4 gives 100 + 2250 = 2350, and speed 8 is read as 7
// and gives 4600.
uint32_t COrvikApp::GetMessageWaitTime() {
    const uint32_t table[] = {static_cast<uint32_t>(m_messageWaitValue), 0, 250, 500, 750, 1000, 1250, 1500};
    uint32_t speed = m_services.data->GetMessageSpeed();
    // The settings dialog's long wait (8) lies past the table, as does a damaged option byte: both read as
    // the last, longest entry, so that the long wait is longer than the common one.
    if (speed >= std::size(table))
        speed = static_cast<uint32_t>(std::size(table) - 1);
    return static_cast<uint32_t>(m_messageWaitValue) + 3 * table[speed];
}

void COrvikApp::ToggleFastMode() {
    IGameDataServices& data = *m_services.data;
    if (!m_fastMode) {
        // The saved speeds must be taken before they are overwritten, and they mean something only
        // while m_fastMode is true. Speed 1 is the zero entry in GetMessageWaitTime, which leaves
        // just the base wait.
        m_savedMessageSpeed = data.GetMessageSpeed();
        m_savedHorseSpeed = data.GetHorseSpeed();
        data.SetMessageSpeed(1);
        data.SetHorseSpeed(1);
        m_fastMode = true;
    } else {
        data.SetMessageSpeed(m_savedMessageSpeed);
        data.SetHorseSpeed(m_savedHorseSpeed);
        m_fastMode = false;
    }
}

// Does not open the title itself: it sets the state and stops the game, and OnIdle posts the title
// command once the running flow has ended. A refused question puts the hidden layouts back and
// changes nothing else.
void COrvikApp::ReturnToTitle(bool withoutConfirm) {
    IScreenManager& screen = *m_services.screen;
    ICommonDialogs& dialogs = *m_services.dialogs;
    screen.ShowLayout(kMessageSlot, false, false);
    const auto restore = [&screen](int32_t panel) {
        screen.ShowLayout(panel, true, false);
        screen.SetLayoutAlpha(panel, 255);
        screen.ShowLayout(kMessageSlot, true, false);
    };
    bool asked = false;
    // With withoutConfirm set, the else branch is taken even for a wandering player, and no
    // question is asked.
    if (!withoutConfirm && m_services.campaign->IsPlayerWandering()) {
        screen.ShowLayout(kWandererPanelSlot, false, false);
        const uint32_t line = (m_gameModified && !m_services.campaign->IsAllComputerGame()) ? 600 : 2422;
        if (dialogs.AskYesNoSafe(::GetMessageText(line), 19) != ICommonDialogs::IDYES) {
            restore(kWandererPanelSlot);
            return;
        }
        asked = true;
    } else {
        screen.ShowLayout(kCommandPanelSlot, false, false);
        if (!withoutConfirm) {
            const uint32_t line = (m_gameModified && !m_services.campaign->IsAllComputerGame()) ? 600 : 2422;
            if (dialogs.AskYesNoSafe(::GetMessageText(line), 18) != ICommonDialogs::IDYES) {
                restore(kCommandPanelSlot);
                return;
            }
            asked = true;
        }
        screen.SelectRulerOnMap(-1);
        screen.SelectStateOnMap(-1);
    }
    m_gameModified = false;
    if (asked && m_frame != nullptr)
        m_frame->ShowMessage("", false);
    m_services.sound->StopBgm(1000);
    m_services.sound->StopSe(-1, 100);
    m_appState = APP_STATE_TO_TITLE;
    m_turnPhase = 0;
    m_turnSubPhase = 0;
    screen.HideAllLayouts();
    m_gameRunning = false;
    // Ended through the toggle, not by clearing the flag, so that the saved speeds are put back.
    if (m_fastMode)
        ToggleFastMode();
    if (CBaseView* view = m_frame != nullptr ? m_frame->GetMainMapView() : nullptr)
        view->FadeOut(CMainFrame::kMainMapFadeStepMs, CMainFrame::kMainMapFadeSteps);
}

// Asks first only if the game was modified; a refusal returns before the mask is shown. Any dialog
// result other than 1 leaves the current game as it was.
void COrvikApp::RunLoadGameDialog() {
    IScreenManager& screen = *m_services.screen;
    const bool wandering = m_services.campaign->IsPlayerWandering();
    if (m_gameModified) {
        const int32_t panel = wandering ? kWandererPanelSlot : kCommandPanelSlot;
        screen.ShowLayout(kMessageSlot, false, false);
        screen.ShowLayout(panel, false, false);
        char text[512];
        FormatText(text, sizeof(text), "%s\n%s", ::GetMessageText(1929), ::GetMessageText(2421));
        if (m_services.dialogs->AskYesNoSafe(text, wandering ? 21 : 20) != ICommonDialogs::IDYES) {
            screen.ShowLayout(panel, true, false);
            screen.SetLayoutAlpha(panel, 255);
            screen.ShowLayout(kMessageSlot, true, false);
            return;
        }
    }
    screen.ShowMaskLayout(kMaskSlot, true);
    if (m_services.commands->RunLoadGameDialog() == 1) {
        if (m_window != nullptr)
            m_window->SetBusyCursor(true);
        m_gameModified = false;
        if (m_frame != nullptr)
            m_frame->ShowMessage("", false);
        m_services.sound->StopBgm(1000);
        m_services.sound->StopSe(-1, 100);
        m_services.data->SetOptionFlags(m_services.data->GetOptionFlags() | 0x20);
        // Marks the flow of the old game for unwinding; OnIdle sets the state back to running when
        // the exception arrives.
        m_appState = APP_STATE_UNWIND;
        // IsPlayerWandering is asked again because the loaded game may differ from the one before.
        // The command is run directly, not posted, so the view is switched before the fades below.
        OnCommand(m_services.campaign->IsPlayerWandering() ? ID_CMD_VIEW_WANDER : ID_CMD_VIEW_COMMAND, 0);
        m_turnPhase = 0;
        m_turnSubPhase = 0;
        // The loaded game's owners are painted in the dark between a fade out and in.
        if (CBaseView* view = m_frame != nullptr ? m_frame->GetMainMapView() : nullptr) {
            view->FadeOut(CMainFrame::kMainMapFadeStepMs, CMainFrame::kMainMapFadeSteps);
            m_services.commands->RefreshMapStateColours();
            view->FadeIn(CMainFrame::kMainMapFadeStepMs, CMainFrame::kMainMapFadeSteps);
        }
        if (m_window != nullptr)
            m_window->SetBusyCursor(false);
    }
    screen.ShowMaskLayout(kMaskSlot, false);
}

// The slot headers are read to the end before the dialog opens. The result of that read is not
// looked at, so the dialog opens even when it fails.
void COrvikApp::RunSaveGameDialog() {
    RunFileJob(IGameDataServices::JOB_READ_SLOT_HEADERS, IGameDataServices::KIND_GAME_SAVES);
    m_services.screen->ShowMaskLayout(kMaskSlot, true);
    m_services.commands->RunSaveGameDialog();
    m_services.screen->ShowMaskLayout(kMaskSlot, false);
}

void COrvikApp::OnSettings() {
    IGameDataServices& data = *m_services.data;
    sonel::IGameSoundService& sound = *m_services.sound;
    m_services.screen->ShowMaskLayout(kMaskSlot, true);
    ICommandScreens::SSettingsValues values;
    const uint8_t flags = data.GetOptionFlags();
    values.bgmOn = (flags & 0x02) != 0;
    // Rounded, not truncated: a stored 0.7 is 6.99999 tenths, and opening and accepting the dialog must not
    // lower the volume a step each time.
    values.bgmVolume10 = static_cast<int32_t>(std::lround(sound.GetBgmVolume() * 10.0f));
    values.seOn = (flags & 0x01) != 0;
    values.seVolume10 = static_cast<int32_t>(std::lround(sound.GetSeVolume() * 10.0f));
    values.messageSpeed = data.GetMessageSpeed();
    values.horseSpeed = data.GetHorseSpeed();
    values.horseSpeedNonZero = values.horseSpeed != 0;
    values.displaySwitch = (flags & 0x08) != 0;
    // The dialog edits values in place, so this copy is what a cancel restores.
    const ICommandScreens::SSettingsValues entry = values;
    const int result = m_services.commands->RunSettingsDialog(values);
    if (result == ICommandScreens::kNotAvailable) {
        m_services.screen->ShowMaskLayout(kMaskSlot, false);
        return;
    }
    const bool accepted = result == ICommandScreens::kSettingsAccepted;
    const ICommandScreens::SSettingsValues& chosen = accepted ? values : entry;
    // The flags are read afresh and only the two sound bits are rebuilt: 0x2B with music on and
    // effects off becomes 0x28, then 0x2A. The 0x08 bit is replaced only when the dialog was
    // accepted.
    uint8_t newFlags = static_cast<uint8_t>(data.GetOptionFlags() & ~0x03);
    if (chosen.bgmOn)
        newFlags |= 0x02;
    if (chosen.seOn)
        newFlags |= 0x01;
    // Cancel puts back the volumes heard before the dialog, also those of a switch that was off: the dialog
    // plays every step at once.
    if (chosen.bgmOn || !accepted)
        sound.SetBgmVolume(static_cast<float>(chosen.bgmVolume10) / 10.0f);
    if (chosen.seOn || !accepted)
        sound.SetSeVolume(static_cast<float>(chosen.seVolume10) / 10.0f);
    // Kept for the next title and the next run, which start with the player's volumes again.
    if (accepted && chosen.bgmOn)
        WriteRegistryInt(kSettingsSection, kPlayerBgmVolumeName, chosen.bgmVolume10);
    if (accepted && chosen.seOn)
        WriteRegistryInt(kSettingsSection, kPlayerSeVolumeName, chosen.seVolume10);
    if (accepted) {
        newFlags = static_cast<uint8_t>((newFlags & ~0x08) | (chosen.displaySwitch ? 0x08 : 0));
        data.SetMessageSpeed(chosen.messageSpeed);
        data.SetHorseSpeed(chosen.horseSpeed);
    }
    data.SetOptionFlags(newFlags);
    if (chosen.bgmOn) {
        // With no music playing, the music of the country whose turn it is.
        sonel::ResumeMusic(sound, m_services.campaign->GetCurrentCountryBgm());
    } else {
        sound.StopBgm(1000);
    }
    if (accepted && !m_services.campaign->IsAllComputerGame())
        m_gameModified = true;
    m_services.screen->ShowMaskLayout(kMaskSlot, false);
}

// Blocks the calling thread until the job ends, polling every millisecond without handling window
// messages. False means either that the job could not be started or that it failed; callers cannot
// tell which.
bool COrvikApp::RunFileJob(int operation, int kind) {
    IGameDataServices& data = *m_services.data;
    if (!data.StartFileJob(operation, kind))
        return false;
    while (data.IsFileJobBusy())
        platform::Sleep(1);
    return data.GetFileJobResult();
}
