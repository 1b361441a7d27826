#pragma once
#include "app/util/AppTypes.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CBaseView;
class CMainWindow;
class COrvikApp;
class COrvikDoc;
class IScreenManager;

// Where the one-line message window goes for a text of a measured height.
struct SMessageWindowLayout {
    int32_t lines = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t slotX = 0;
    int32_t slotY = 0;
};
SMessageWindowLayout LayOutMessageWindow(int32_t measuredHeight, bool battle);
// Writes the text into the message pane of slot 6, sizes the box around its lines and moves the slot there.
SMessageWindowLayout PlaceMessageWindow(IScreenManager& screen, const char* pane, const char* text, bool battle);

// The application side of the main window: the views made so far, the current one, command routing,
// the window's messages (close confirmation, size, activation) and the one-line message window.
class CMainFrame {
public:
    static constexpr int32_t kMessageSlot = 6;
    static constexpr uint32_t kConfirmCloseLine = 1984;
    static constexpr uint32_t kConfirmCloseUnsavedLine = 1979;
    // The main-map views fade in and out in 10 steps of 50 ms.
    static constexpr uint32_t kMainMapFadeStepMs = 50;
    static constexpr uint32_t kMainMapFadeSteps = 10;

    CMainFrame(COrvikApp& app, CMainWindow* window, COrvikDoc* document);
    // Deletes the views it still holds (the render thread has stopped by then).
    ~CMainFrame();
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    bool SwitchView(int32_t type);
    // 0 handled, 1 not.
    int OnCommand(uint32_t id, int32_t parameter);
    void OnQuitGame();
    void ConfirmClose();
    void ShowMessage(const char* text, bool showWindow);
    // The frame's part of the window procedure: 0 handled, 1 pass on.
    int HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

    CBaseView* GetCurrentView() const { return m_currentView.load(std::memory_order_acquire); }
    int32_t GetCurrentType() const { return m_currentType; }
    // The current view when it is a main-map view (the command view or the wanderer's), else null.
    CBaseView* GetMainMapView() const {
        return m_currentType == VIEW_COMMAND || m_currentType == VIEW_WANDER ? GetCurrentView() : nullptr;
    }
    COrvikDoc* GetDocument() const { return m_document; }
    CMainWindow* GetWindow() const { return m_window; }
    bool IsClosing() const { return m_closing; }
    bool IsConfirming() const { return m_confirming; }
    bool IsMinimised() const { return m_minimised; }
    const char* GetMessageText() const { return m_messageText; }
    const SMessageWindowLayout& GetMessageLayout() const { return m_messageLayout; }
    size_t ViewCount() const { return m_views.size(); }
    // Empties the view list and deletes its views (shutdown).
    void ReleaseViews();

private:
    struct SViewEntry {
        int32_t type;
        CBaseView* view;
    };
    CBaseView* CreateView(int32_t type);
    bool SwitchToStartEnd(uint32_t followUp);

    COrvikApp& m_app;
    CMainWindow* m_window;
    COrvikDoc* m_document;
    // Read by the render thread each frame; a replaced view is deleted only after the screen manager's
    // WaitForFrameView.
    std::atomic<CBaseView*> m_currentView{nullptr};
    std::vector<SViewEntry> m_views;
    int32_t m_currentType = VIEW_NONE;
    bool m_confirming = false;
    bool m_closing = false;
    bool m_minimised = false;
    char m_messageText[256] = {};
    const char* m_messagePane = "TEXT_COMMON";
    bool m_battleMessage = false;
    bool m_messageShown = false;
    SMessageWindowLayout m_messageLayout;
};

CMainFrame* GetMainFrame();
CMainWindow* GetMainWindowHandle();
