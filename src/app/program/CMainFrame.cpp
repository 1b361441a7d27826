/*
 * Switches the program between its views, routes commands and window messages, and lays out the
 * one-line message window. A command is offered to the current view first; what the view leaves
 * goes to a table where most entries end in SwitchView. SwitchView builds a fresh view, publishes
 * it through an atomic pointer that the render thread reads, and leaves the old one in the list,
 * so deleting a view has to follow WaitForFrameView. Closing takes two passes: an accepted quit
 * only sets flags, and a later WM_CLOSE goes to the window's default procedure. The current view
 * type also decides which message pane is used.
 */
#include "app/program/CMainFrame.h"

#include "app/program/CMainWindow.h"
#include "app/program/COrvikApp.h"
#include "app/program/COrvikDoc.h"
#include "app/program/MainLoop.h"
#include "util/MessageTable.h"
#include "orvik_plume/CBaseView.h"
#include "orvik_plume/ShiftJis.h"
#include "platform/base/Clock.h"
#include "platform/window/VirtualKeys.h"

#include <algorithm>
#include <cstring>

using namespace platform::window;

// Text is counted in rows of 24, rounded up, less one row, and each line adds 30 to the box. A
// measured height of 60 gives 83 / 24 = 3, so 2 lines, height 110 and slotY 529. Slot Y plus
// height is 639 for every line count, so a longer text raises the slot and leaves that sum alone.
SMessageWindowLayout LayOutMessageWindow(int32_t measuredHeight, bool battle) {
    SMessageWindowLayout layout;
    layout.width = battle ? 480 : 584;
    // A height of 24 or less gives 0 lines; the clamp keeps an empty text, which would come out as
    // -1, from shrinking the box below 50.
    layout.lines = std::max<int32_t>(0, (measuredHeight + 23) / 24 - 1);
    layout.height = layout.lines * 30 + 50;
    layout.slotX = battle ? 766 : 662;
    layout.slotY = 589 - layout.lines * 30;
    return layout;
}

SMessageWindowLayout PlaceMessageWindow(IScreenManager& screen, const char* pane, const char* text, bool battle) {
    constexpr int32_t slot = CMainFrame::kMessageSlot;
    // The text has to be in the pane before the measuring, which is given only the slot and the
    // pane name.
    screen.SetPaneText(slot, pane, text);
    const SMessageWindowLayout layout = LayOutMessageWindow(screen.MeasureTextByName(slot, pane), battle);
    // The pane's rectangle is read in window coordinates: with the slot moved first, its top-left within the
    // slot is the rectangle's less the slot's new origin, and the resized frame goes back to that corner.
    // Placing it at the window coordinates themselves pushed the box further right with every message.
    screen.MoveLayout(slot, layout.slotX, layout.slotY);
    SPaneRect rect;
    const bool haveRect = screen.GetPaneRect(slot, "ICON_BG_LINE", &rect);
    screen.SetPaneSize(slot, "ICON_BG_LINE", static_cast<uint16_t>(layout.width), static_cast<uint16_t>(layout.height));
    // Without a rectangle there is no corner to go back to, so the box is resized but not
    // repositioned.
    if (haveRect)
        screen.SetPanePosition(slot, "ICON_BG_LINE", rect.left - layout.slotX, rect.top - layout.slotY);
    return layout;
}

CMainFrame::CMainFrame(COrvikApp& app, CMainWindow* window, COrvikDoc* document)
    : m_app(app), m_window(window), m_document(document) {}

CMainFrame::~CMainFrame() { ReleaseViews(); }

void CMainFrame::ReleaseViews() {
    // The pointer is cleared before the wait: a frame that starts later finds null, and one that
    // already took a view is over when the wait returns. Only then may the views be deleted.
    m_currentView.store(nullptr, std::memory_order_release);
    m_currentType = VIEW_NONE;
    if (IScreenManager* screen = m_app.Services().screen)
        screen->WaitForFrameView();
    for (const SViewEntry& entry : m_views)
        delete entry.view;
    m_views.clear();
}

CBaseView* CMainFrame::CreateView(int32_t type) {
    CShellServices& services = m_app.Services();
    switch (type) {
    case VIEW_START_END:
    case VIEW_TITLE:
    case VIEW_STARTUP: return services.shellScreens->CreateShellView(type);
    case VIEW_COMMAND: return services.commands->CreateMainMapView(false);
    case VIEW_WANDER: return services.commands->CreateMainMapView(true);
    case VIEW_HEX_WAR: return services.battle->CreateHexWarView();
    default:
        // This test takes in every value between the two constants, so a view type numbered inside
        // that range goes to the editor service.
        if (type >= VIEW_EDIT_MAIN && type <= VIEW_EDIT_SCENARIO_MENU)
            return services.editor->CreateEditorView(type);
        return nullptr;
    }
}

// Makes the view of the given type current and returns false if none can be made, in which case
// the old view stays current. The list holds one entry per type: an entry left by an earlier visit
// is deleted and built anew, never reused. Each return before the fade must close the update
// opened here.
bool CMainFrame::SwitchView(int32_t type) {
    IScreenManager& screen = *m_app.Services().screen;
    screen.BeginUpdate();
    screen.SelectRulerOnMap(-1);
    screen.SelectStateOnMap(-1);
    CBaseView* const oldView = GetCurrentView();
    // Asking for the type already shown counts as success; the view is neither rebuilt nor entered
    // again.
    if (type == m_currentType) {
        screen.EndUpdate();
        return true;
    }
    const auto existing = std::find_if(m_views.begin(), m_views.end(), [type](const SViewEntry& e) { return e.type == type; });
    if (existing != m_views.end()) {
        CBaseView* const stale = existing->view;
        m_views.erase(existing);
        // The render thread may still be running the frame of a view it took before.
        screen.WaitForFrameView();
        delete stale;
    }
    CBaseView* const view = CreateView(type);
    if (view == nullptr) {
        screen.EndUpdate();
        return false;
    }
    view->SetDocument(m_document);
    view->SetWindow(m_window);
    m_views.push_back({type, view});
    screen.EndUpdate();

    // The old view is still the current one during this fade, because the new pointer is stored
    // only further down.
    if (type == VIEW_HEX_WAR) {
        screen.BeginFadeToBlack(GetFastModeWaitMs());
        while (screen.GetFadeState() == 1) {
            screen.StepFade();
            screen.Redraw();
            // The fade goes by the clock: give up the slice rather than spin on it.
            platform::Sleep(0);
        }
    }

    screen.BeginUpdate();
    // The old view is only deactivated. It stays in the list until its type is asked for again or
    // ReleaseViews runs.
    if (oldView != nullptr)
        oldView->OnActivateView(false);
    view->OnActivateView(true);
    // The release store pairs with the acquire load in GetCurrentView, so a thread that sees the
    // pointer also sees the document and window set above. Inside the two enter calls below,
    // GetCurrentView already gives the new view while GetCurrentType still gives the old type.
    m_currentView.store(view, std::memory_order_release);
    view->OnEnterView();
    view->OnAfterEnterView();
    screen.EndUpdate();
    m_currentType = type;
    // The title leaves the screen black behind it; the main-map view it asked for fades in once it is built.
    if ((type == VIEW_COMMAND || type == VIEW_WANDER) && m_app.IsFadeInRequested()) {
        // The request outlives switches to other view types and is used up by the first main-map
        // view. It is cleared before the fade, which takes 10 steps of 50 ms, 500 ms in all.
        m_app.SetFadeInRequest(false);
        view->FadeIn(kMainMapFadeStepMs, kMainMapFadeSteps);
    }
    return true;
}

// The follow-up is posted only once the start-end view is current, so that view is the first to be
// offered it; a failed switch posts nothing.
bool CMainFrame::SwitchToStartEnd(uint32_t followUp) {
    if (!SwitchView(VIEW_START_END))
        return false;
    m_app.PostCommand(followUp, 0);
    return true;
}

int CMainFrame::OnCommand(uint32_t id, int32_t parameter) {
    if (CBaseView* view = GetCurrentView(); view != nullptr && view->OnCommand(id, parameter) == 0)
        return 0;
    // The view was given the whole id, but the table compares the low 16 bits only: 0x10005 is
    // looked up as 5. A table entry returns 0 even when its switch fails.
    const uint32_t command = id & 0xFFFF;
    switch (command) {
    case ID_CMD_EDIT_SCENARIO_MENU: SwitchView(VIEW_EDIT_SCENARIO_MENU); return 0;
    case ID_CMD_VIEW_COMMAND: SwitchView(VIEW_COMMAND); return 0;
    case ID_CMD_VIEW_HEX_WAR: SwitchView(VIEW_HEX_WAR); return 0;
    case ID_CMD_VIEW_WANDER: SwitchView(VIEW_WANDER); return 0;
    case ID_CMD_OPENING: SwitchToStartEnd(ID_CMD_PLAY_OPENING); return 0;
    case ID_CMD_CLOSING: SwitchToStartEnd(ID_CMD_PLAY_CLOSING); return 0;
    case ID_CMD_ENDING: SwitchToStartEnd(ID_CMD_PLAY_ENDING); return 0;
    case ID_CMD_QUIT_GAME: OnQuitGame(); return 0;
    case ID_CMD_VIEW_START_END:
        if (SwitchView(VIEW_START_END)) {
            // With this set, the next WM_CLOSE closes the window without asking.
            m_closing = true;
            m_app.PostCommand(ID_CMD_START_END_WAIT, 0);
        }
        return 0;
    case ID_CMD_TITLE:
        m_app.SetTitleRunning(true);
        SwitchView(VIEW_TITLE);
        return 0;
    case ID_CMD_EDITOR: SwitchView(VIEW_EDIT_MAIN); return 0;
    case ID_CMD_VIEW_TITLE: SwitchView(VIEW_TITLE); return 0;
    case ID_CMD_STARTUP: SwitchView(VIEW_STARTUP); return 0;
    default:
        if (command >= ID_CMD_EDIT_NEW_GENERAL && command <= ID_CMD_EDIT_ITEM) {
            // The offset within the command range becomes the offset within the view range, so
            // both must keep the same order: the third command opens the third view.
            SwitchView(VIEW_EDIT_NEW_GENERAL + static_cast<int32_t>(command - ID_CMD_EDIT_NEW_GENERAL));
            return 0;
        }
        return 1;
    }
}

// Marks the game as ending unless the current view objects. The window itself stays open until a
// WM_CLOSE arrives and finds m_closing set.
void CMainFrame::OnQuitGame() {
    CBaseView* view = GetCurrentView();
    if (view != nullptr && !view->CanCloseFrame())
        return;
    m_closing = true;
    m_app.SetGameRunning(false);
}

void CMainFrame::ConfirmClose() {
    if (m_closing) {
        if (m_window != nullptr)
            m_window->DefaultProcedure(WM_CLOSE, 0, 0);
        return;
    }
    // A second close request that arrives while the question is still open is dropped, so the
    // question is not asked twice.
    if (m_confirming)
        return;
    m_confirming = true;
    const uint32_t line = m_app.IsGameModified() ? kConfirmCloseUnsavedLine : kConfirmCloseLine;
    const int answer = m_app.Services().dialogs->AskYesNoApp(::GetMessageText(line));
    if (answer == ICommonDialogs::IDYES) {
        CBaseView* view = GetCurrentView();
        // Even after a yes, the view can still refuse, and the flags then stay as they were.
        if (view == nullptr || view->CanCloseFrame()) {
            m_closing = true;
            m_app.SetGameRunning(false);
        }
    }
    m_confirming = false;
}

void CMainFrame::ShowMessage(const char* text, bool showWindow) {
    IScreenManager& screen = *m_app.Services().screen;
    // A caller may pass the stored text itself, as GetMessageText returns it, to lay it out again;
    // the copy onto itself is then skipped.
    if (text != m_messageText)
        orvik_plume::CopyShiftJisText(m_messageText, sizeof(m_messageText), text != nullptr ? text : "");
    m_battleMessage = m_currentType == VIEW_HEX_WAR;
    m_messagePane = m_battleMessage ? "TEXT_BATTLE" : "TEXT_COMMON";
    m_messageShown = true;
    screen.ShowPaneByName(kMessageSlot, m_messagePane, true);
    screen.ShowPaneByName(kMessageSlot, m_battleMessage ? "TEXT_COMMON" : "TEXT_BATTLE", false);

    m_messageLayout = PlaceMessageWindow(screen, m_messagePane, m_messageText, m_battleMessage);

    // A false showWindow does not hide anything: a slot already visible stays visible with the new
    // text.
    if (!screen.IsLayoutVisible(kMessageSlot) && showWindow)
        screen.ShowLayout(kMessageSlot, true, false);
    screen.Redraw();
}

int CMainFrame::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t) {
    CShellServices& services = m_app.Services();
    switch (message) {
    case WM_DESTROY:
        if (m_window != nullptr) {
            m_app.MainWindowRect() = m_window->GetNormalRect();
            m_window->PostQuit(0);
        }
        return 0;
    case WM_SIZE:
        // The client area cannot change size: the window is made with a fixed 1280 x 720 client.
        if (wParam == SIZE_MINIMIZED) {
            // The flag lets repeated size messages through once per change, so each suspension of
            // the sound is matched by one resumption. Restoring also enters the current view
            // again, so OnEnterView must bear repeated calls.
            if (!m_minimised) {
                m_minimised = true;
                services.sound->SuspendSound(true);
            }
        } else if (m_minimised) {
            m_minimised = false;
            services.sound->SuspendSound(false);
            if (CBaseView* view = GetCurrentView())
                view->OnEnterView();
        }
        return 0;
    case WM_CLOSE: ConfirmClose(); return 0;
    case WM_ACTIVATEAPP: {
        const bool active = wParam != 0;
        if (active)
            services.screen->ReacquireInput();
        services.sound->MuteSe(!active);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_CHAR: return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are not part of its code, so 0xF063 also counts as
        // SC_CLOSE. With closing enabled, the default procedure sends it back as WM_CLOSE.
        if ((wParam & 0xFFF0) == SC_CLOSE && m_window != nullptr && !m_window->IsCloseEnabled())
            return 0;
        if (m_window != nullptr)
            m_window->DefaultProcedure(message, wParam, 0);
        return 0;
    default: return 1;
    }
}

// Null before the application exists and while it holds no frame, so callers must check.
CMainFrame* GetMainFrame() { return GetApp() != nullptr ? GetApp()->GetFrame() : nullptr; }

CMainWindow* GetMainWindowHandle() { return GetApp() != nullptr ? GetApp()->GetMainWindow() : nullptr; }
