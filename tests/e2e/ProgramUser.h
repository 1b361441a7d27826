#pragma once
// What the whole-program tests share: a user's hands on the program (SDL input pushed into its window) and
// eyes on its screens (slots and panes read through the screen manager), and the recording stand-ins they
// put where kavrel has the sound and the shell screens.
#include "app/program/CMainFrame.h"
#include "app/program/CMainThreadTurn.h"
#include "app/program/CMainWindow.h"
#include "app/program/CProgramShellScreens.h"
#include "app/program/ProgramMain.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "app/util/AppTypes.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "platform/base/DebugOutput.h"
#include "platform/window/Window.h"
#include "sound/IGameSoundService.h"
#include "support/WholeRedrawCheck.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace program_user {

// The game's sound with no device, keeping what the screens asked of it.
class RecordingSound : public sonel::CUnavailableGameSoundService {
public:
    bool PlaySe(int id) override {
        std::lock_guard<std::mutex> lock(m_lock);
        effects.push_back(id);
        return true;
    }
    bool PlayBgm(int index, bool, bool) override {
        std::lock_guard<std::mutex> lock(m_lock);
        music.push_back(index);
        m_current = index;
        return true;
    }
    bool StopBgm(int) override {
        std::lock_guard<std::mutex> lock(m_lock);
        ++stops;
        m_current = -1;
        return true;
    }
    int GetCurrentBgm() override {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_current;
    }
    std::vector<int> effects;
    std::vector<int> music;
    int stops = 0;

private:
    std::mutex m_lock;
    int m_current = -1;
};

// The program's shell screens, noting which views the frame made and the main window's id.
class WatchedShellScreens : public CProgramShellScreens {
public:
    using CProgramShellScreens::CProgramShellScreens;
    CBaseView* CreateShellView(int viewType) override {
        views.push_back(viewType);
        if (viewType == VIEW_TITLE) {
            titleMade.store(true);
            titles.fetch_add(1);
        }
        if (CMainWindow* window = GetMainWindowHandle(); window != nullptr && window->PlatformWindow() != nullptr)
            windowId.store(window->PlatformWindow()->Id());
        return CProgramShellScreens::CreateShellView(viewType);
    }
    std::vector<int> views;  // read once the program has ended
    std::atomic<bool> titleMade{false};
    std::atomic<int> titles{0};
    std::atomic<uint32_t> windowId{0};
};

// One look of the user at the running program, taken between two of the main thread's frames: what he reads
// of the game then is not changed under him. A wait inside the look (a pushed click held down) lets the
// program run on.
class CLook {
public:
    // A look inside another look of the same thread is that look.
    explicit CLook(CMainThreadTurn& turn) {
        if (Current() != nullptr)
            return;
        m_lock = std::unique_lock<CMainThreadTurn::CWatch>(turn.Watch());
        Current() = this;
    }
    ~CLook() {
        if (Current() == this)
            Current() = nullptr;
    }
    CLook(const CLook&) = delete;
    CLook& operator=(const CLook&) = delete;

    // The look of this thread now, if any.
    static CLook*& Current() {
        static thread_local CLook* current = nullptr;
        return current;
    }
    void Pause() { m_lock.unlock(); }
    void Resume() { m_lock.lock(); }

private:
    std::unique_lock<CMainThreadTurn::CWatch> m_lock;
};

// What the user does while the program runs on, even inside a look (a wait, a read of frames still to be
// drawn); its result.
template <typename Action>
auto OutsideLook(Action action) {
    struct SPaused {
        CLook* look = CLook::Current();
        SPaused() {
            if (look != nullptr)
                look->Pause();
        }
        ~SPaused() {
            if (look != nullptr)
                look->Resume();
        }
    } paused;
    return action();
}

// A wait of the user's: the program runs on meanwhile, even inside a look.
inline void WaitOutsideLook(std::chrono::milliseconds wait) {
    OutsideLook([wait] { std::this_thread::sleep_for(wait); });
}

// A click (left unless told) at (x, y) of the window, the pointer moved there first.
inline void PushClick(uint32_t windowId, int32_t x, int32_t y, uint8_t mouseButton = SDL_BUTTON_LEFT) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = windowId;
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
    for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event button{};
        button.type = type;
        button.button.windowID = windowId;
        button.button.button = mouseButton;
        button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        button.button.x = x;
        button.button.y = y;
        SDL_PushEvent(&button);
        WaitOutsideLook(std::chrono::milliseconds(40));
    }
}

// A key pressed and let go, held `holdMs` (a few frames, for a key poll to see it down).
inline void PushKey(uint32_t windowId, SDL_Scancode scancode, SDL_Keycode key, int holdMs = 20) {
    for (uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = windowId;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
        WaitOutsideLook(std::chrono::milliseconds(holdMs));
    }
}

// Typed text, as an input method hands it over.
inline void PushTextInput(uint32_t windowId, const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = windowId;
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    SDL_PushEvent(&event);
}

// The user's thread reads what the screen shows through the copy the program's main thread publishes with
// each rebuild of its screens: the panes themselves belong to the main thread (and the render thread's
// animations), and reading them from here would race both. The copy is kept once a reader asks for it.
inline const CShownPanes& ShownPanes(CScreenManager& screens) {
    screens.ShownPanes().Enable(true);
    return screens.ShownPanes();
}

// Whether the program shows the slot.
inline bool Shown(CScreenManager& screens, int32_t slot) { return ShownPanes(screens).IsShown(slot); }

// The slots shown, as one text (what a user sees change when a click took effect).
inline std::string ShownSlots(CScreenManager& screens) {
    std::string seen;
    for (int32_t slot = 0; slot < LAYOUT_ROOT_LAYOUT; ++slot)
        if (Shown(screens, slot))
            seen += " " + std::to_string(slot);
    return seen;
}

// Where a pane of a slot lies on the screen, in window pixels; false when the slot was not drawn yet or has
// no such pane.
inline bool PaneRect(CScreenManager& screens, int32_t slot, const char* pane, SPaneRect* rect) {
    return ShownPanes(screens).GetPaneRect(slot, pane, rect);
}

// The centre of a pane of a shown slot, in window pixels; false while it is not there to click.
inline bool PaneCentre(CScreenManager& screens, int32_t slot, const char* pane, int32_t* x, int32_t* y) {
    SPaneRect rect;
    if (!Shown(screens, slot) || !PaneRect(screens, slot, pane, &rect) || rect.right <= rect.left)
        return false;
    *x = (rect.left + rect.right) / 2;
    *y = (rect.top + rect.bottom) / 2;
    return true;
}

// Whether a pane of a shown slot was drawn visible (it and every pane above it) at the last rebuild.
inline bool PaneVisible(CScreenManager& screens, int32_t slot, const char* pane) {
    if (!Shown(screens, slot))
        return false;
    for (const CShownPanes::SPane& shown : ShownPanes(screens).GetPanes(slot))
        if (shown.name == pane)
            return shown.visible;
    return false;
}

// With KV_E2E_TRACE set: the slots shown, after `what`, on standard error (where a whole-program test stalls).
inline void TraceShownSlots(CScreenManager& screens, const std::string& what) {
    if (std::getenv("KV_E2E_TRACE") == nullptr)
        return;
    std::fprintf(stderr, "%s:%s\n", what.c_str(), ShownSlots(screens).c_str());
}

// While it lives, the program's debug output reaches standard error each distinct line only once: a line
// printed at every dialog or frame would otherwise fill a whole-program test's log, burying the test's own
// failure messages where a CI log is cut. A sink installed before it (a test's CRecordedDebugLines) still
// gets every line.
class CDistinctDebugLines {
public:
    CDistinctDebugLines()
        : m_previous(platform::SetDebugOutputSink([this](std::string_view text) {
              // Called under the debug output's own lock.
              if (m_previous)
                  m_previous(text);
              if (m_seen.emplace(text).second) {
                  std::fwrite(text.data(), 1, text.size(), stderr);
                  std::fflush(stderr);
              } else {
                  ++m_repeats;
              }
          })) {}
    ~CDistinctDebugLines() {
        platform::SetDebugOutputSink(std::move(m_previous));
        if (m_repeats > 0)
            std::fprintf(stderr, "(%zu repeated debug lines left out)\n", m_repeats);
    }
    CDistinctDebugLines(const CDistinctDebugLines&) = delete;
    CDistinctDebugLines& operator=(const CDistinctDebugLines&) = delete;

private:
    std::set<std::string, std::less<>> m_seen;
    size_t m_repeats = 0;
    platform::DebugOutputSink m_previous;
};

// The program run as kavrel runs it, given `seconds` to end. A user's walk that lost its way leaves the
// program waiting on a screen nobody clicks: the test then ends at once, naming the slots still shown, instead
// of sitting out the test driver's own limit. `where`, when given, says where the user's walk had got to.
inline int RunProgramWithin(int seconds, CScreenManager& screens, CShellServices services, SProgramPlatform platform,
                            std::function<std::string()> where = {}) {
    CDistinctDebugLines debugLines;
    std::mutex lock;
    std::condition_variable ended;
    bool finished = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> held(lock);
        if (ended.wait_for(held, std::chrono::seconds(seconds), [&] { return finished; }))
            return;
        const std::string step = where ? "; the user: " + where() : std::string();
        std::fprintf(stderr, "the program did not end within %d s; slots shown:%s%s\n", seconds,
                     ShownSlots(screens).c_str(), step.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    });
    const int exitCode = RunProgram(std::move(services), std::move(platform));
    {
        std::lock_guard<std::mutex> held(lock);
        finished = true;
    }
    ended.notify_one();
    watchdog.join();
    return exitCode;
}

// A click that opens something is given time to take effect before it is clicked again: on a loaded machine
// the second click would land on whatever the first opened.
struct SClickPacer {
    std::chrono::steady_clock::time_point last{};
    bool Ready(std::chrono::milliseconds gap = std::chrono::milliseconds(1500)) {
        const auto now = std::chrono::steady_clock::now();
        if (now - last < gap)
            return false;
        last = now;
        return true;
    }
};

// The frame checks of a walk whose user looks from his own thread: once the slots shown have held still a moment
// after a new month began, or after some of them closed (a dialog left) and at least `closeGap` after the last
// check, the frame presented is checked against a whole redraw of every slot, inside the look (the main thread
// waits between two frames meanwhile). What differed is kept, with where the walk was, for the test to fail on
// at its end.
struct SWalkFrameChecks {
    explicit SWalkFrameChecks(CScreenManager& screens, std::chrono::milliseconds closeGap = {})
        : check(screens), m_closeGap(closeGap) {}
    // At each look (inside it): `where` names the walk's step in the pictures' names; `month` is the running
    // game's month count (-1 without a game).
    void Look(CScreenManager& screens, const std::string& where, int month = -1) {
        const auto now = std::chrono::steady_clock::now();
        std::string shown;
        int count = 0;
        for (int32_t slot = 0; slot < LAYOUT_ROOT_LAYOUT; ++slot)
            if (Shown(screens, slot)) {
                shown += " " + std::to_string(slot);
                ++count;
            }
        if (shown != m_seen) {
            m_closed = m_closed || count < m_seenCount;
            m_seen = shown;
            m_seenCount = count;
            m_changed = now;
        }
        if (month != m_month) {
            m_monthTurned = m_monthTurned || (month >= 0 && m_month >= 0);
            m_month = month;
            m_changed = now;
        }
        const bool due = m_monthTurned || (m_closed && now - m_lastCheck >= m_closeGap);
        if (!due || now - m_changed < std::chrono::milliseconds(400))
            return;
        m_closed = false;
        m_monthTurned = false;
        m_lastCheck = now;
        const std::string name = where + "-" + std::to_string(check.Checks() + 1);
        if (std::string failure = check.Check(name); !failure.empty())
            failures.push_back(failure + "; slots shown:" + shown);
    }
    // The checks' count and real time, for the test's log.
    std::string Summary() const {
        return std::to_string(check.Checks()) + " frames checked against a whole redraw in " +
               std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(check.Spent()).count()) + " ms";
    }

    test_support::CWholeRedrawCheck check;
    std::vector<std::string> failures;

private:
    std::chrono::milliseconds m_closeGap;
    std::string m_seen;
    int m_seenCount = 0;
    int m_month = -1;
    bool m_closed = false;
    bool m_monthTurned = false;
    std::chrono::steady_clock::time_point m_changed{};
    std::chrono::steady_clock::time_point m_lastCheck{};
};

// A click paced by what it does rather than by a fixed gap: the next click waits until the screen has
// changed since the last one (the program took it and opened or closed something) and has stayed as it is
// for `settle` (a page that has just opened takes input once it has faded in), or, should the click have
// been lost, until `fallback` has passed. With `learns` (for clicks that each open or close something) the
// fallback is at least three times as long as the slowest click so far took to show: under a slow build a
// click can take seconds to show, and one repeated before the first showed lands on whatever the first
// opened. Ready is asked at each look; true means click now.
struct SScreenPacer {
    std::chrono::milliseconds settle{300};
    std::chrono::milliseconds fallback{1500};
    bool learns = false;
    std::chrono::steady_clock::time_point last{};
    std::chrono::steady_clock::time_point changed{};
    std::string atClick = "-";
    std::string seen = "-";
    std::chrono::milliseconds slowest{0};
    bool awaiting = false;  // the last click's change has not shown yet
    bool Ready(CScreenManager& screens) {
        const auto now = std::chrono::steady_clock::now();
        const std::string shown = ShownSlots(screens);
        if (shown != seen) {
            seen = shown;
            changed = now;
            if (awaiting && learns)
                slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::milliseconds>(now - last));
            awaiting = false;
        }
        const bool tookEffect = shown != atClick && now - changed >= settle;
        if (!tookEffect && now - last < std::max(fallback, 3 * slowest))
            return false;
        last = now;
        atClick = shown;
        awaiting = true;
        return true;
    }
};

// Whether buttons the user pushed still wait in the window's event queue (the program has not pumped them).
inline bool ClicksQueued() {
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP) > 0;
}

// Clicks that toggle what they click (a list's ticks), paced by what the screen shows of them. A click whose
// change has not shown is clicked again only once the program has pumped it and it has had three times as
// long as the slowest click so far took to show (at least four seconds): under a slow build a tick took more
// than four seconds to show, and a click repeated then toggled it back after the first had shown. Settled
// says when no click can still land: the watched state has stood for twice the slowest click, and a click
// repeated over one that had not shown has had its own time to show.
struct SToggleClicks {
    using Clock = std::chrono::steady_clock;
    std::chrono::milliseconds slowest{1000};
    Clock::time_point firstUnshown{};  // the first click not yet shown
    Clock::time_point lastClick{};
    Clock::time_point changed{};
    std::string seen = "-";
    bool awaiting = false;  // a click whose change has not shown yet
    bool repeated = false;  // a click was pushed over one that had not shown

    std::chrono::milliseconds Gap() const { return std::max(std::chrono::milliseconds(4000), 3 * slowest); }
    // At each look: the toggles' state as the screen shows it.
    void Watch(const std::string& state) {
        if (state == seen)
            return;
        const auto now = Clock::now();
        seen = state;
        changed = now;
        if (awaiting)
            slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::milliseconds>(now - firstUnshown));
        awaiting = false;
    }
    bool MayClick() const { return !awaiting || (Clock::now() - lastClick > Gap() && !ClicksQueued()); }
    void Clicked() {
        const auto now = Clock::now();
        if (awaiting)
            repeated = true;
        else
            firstUnshown = now;
        awaiting = true;
        lastClick = now;
    }
    bool Settled() const {
        const auto now = Clock::now();
        return !awaiting && now - changed >= std::max(std::chrono::milliseconds(300), 2 * slowest) &&
               (!repeated || now - lastClick > Gap()) && !ClicksQueued();
    }
};

// Another ruler's envoy met in the human's land asks what to do with him: the user lets him be (the messenger
// and the transport pass, the letter is refused, a captured messenger is employed). True when such a dialog
// showed and was answered.
inline bool StepPastEnvoyEvent(CScreenManager& screens, uint32_t windowId) {
    static constexpr struct {
        int32_t slot;
        const char* pane;
    } kAnswers[] = {{LAYOUT_FOUND_MESSENGER, "BTN_PASS"},
                    {LAYOUT_FOUND_TRANSPORT, "BTN_PASS"},
                    {LAYOUT_SECRET_LETTER, "BTN_REFUSE"},
                    {LAYOUT_PRISONER, "BTN_EMPLOYORFREE"}};
    for (const auto& answer : kAnswers) {
        int32_t x = 0;
        int32_t y = 0;
        if (PaneCentre(screens, answer.slot, answer.pane, &x, &y)) {
            PushClick(windowId, x, y);
            return true;
        }
    }
    return false;
}

// A pane's text (up to 255 bytes) as last drawn; empty when the pane has none.
inline std::string PaneText(CScreenManager& screens, int32_t slot, const char* pane) {
    std::string text;
    if (!ShownPanes(screens).GetPaneText(slot, pane, &text))
        return {};
    return text;
}

// A computer ruler attacks a country of the human's who has an ally: the human is asked which ally to ask for
// help and which general rides to him. The user asks no one (Cancel, and Yes to the question whether to go
// without help). True when such a dialog or its question showed and was answered.
inline bool StepPastHelpRequest(CScreenManager& screens, uint32_t windowId) {
    static constexpr struct {
        int32_t slot;
        uint32_t messageLine;
    } kLists[] = {{LAYOUT_KUNSYU, 1899}, {LAYOUT_BUSYOU_02, 1808}};
    int32_t x = 0;
    int32_t y = 0;
    for (const auto& list : kLists) {
        if (Shown(screens, list.slot) && PaneText(screens, list.slot, "MSG_BOX_TXT") == GetMessageText(list.messageLine) &&
            PaneCentre(screens, list.slot, "BTN_CANCEL", &x, &y)) {
            PushClick(windowId, x, y);
            return true;
        }
    }
    if (PaneText(screens, CCommonYesNoSafeDialog::kSlot, "TEXT_COMMON") == GetMessageText(164) &&
        PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
        PushClick(windowId, x, y);
        return true;
    }
    return false;
}

// An item was found in the human's land: the wizard asks which country's general receives it. The user
// gives it to the first row each time (choosing a row goes on). True when the wizard showed.
inline bool StepPastFoundItem(CScreenManager& screens, uint32_t windowId) {
    static constexpr int32_t kPages[] = {LAYOUT_KUNI_02, LAYOUT_BUSYOU_02};
    static constexpr uint32_t kItemLine = 1892;
    static SClickPacer pacer;  // one program a process: a row click is given time to show the next page
    for (const int32_t page : kPages) {
        if (!Shown(screens, page) || PaneText(screens, page, "MSG_BOX_TXT") != GetMessageText(kItemLine))
            continue;
        int32_t x = 0;
        int32_t y = 0;
        if (pacer.Ready() && PaneCentre(screens, page, "NLIST_ROW_00_CELLS", &x, &y))
            PushClick(windowId, x, y);
        return true;
    }
    return false;
}

// A ruler of the human's died, or a country of his lost its governor (an envoy who governed rode out): he is
// asked who follows. The user takes the first row (choosing a row goes on). True when the prompt showed.
inline bool StepPastSuccessionPrompt(CScreenManager& screens, uint32_t windowId) {
    static constexpr uint32_t kQuestionLines[] = {232, 590};  // the heir, the governor
    if (!Shown(screens, LAYOUT_BUSYOU_02))
        return false;
    const std::string text = PaneText(screens, LAYOUT_BUSYOU_02, "MSG_BOX_TXT");
    for (const uint32_t line : kQuestionLines) {
        // The question names the ruler (and the country) first: its words after the last of them.
        const std::string question = GetMessageText(line);
        const size_t lastArgument = question.rfind('%');
        const std::string words = lastArgument == std::string::npos ? question : question.substr(lastArgument + 2);
        if (words.empty() || !text.ends_with(words))
            continue;
        static SClickPacer pacer;  // one program a process: a row click is given time to close the prompt
        int32_t x = 0;
        int32_t y = 0;
        if (pacer.Ready() && PaneCentre(screens, LAYOUT_BUSYOU_02, "NLIST_ROW_00_CELLS", &x, &y))
            PushClick(windowId, x, y);
        return true;
    }
    return false;
}

// The start of each of the user's looks, whatever he is about: true (the look is spent) while the window is
// not there yet, when another ruler's envoy was let pass, a help request declined, a found item given or a
// successor chosen, or while the opening stills are clicked away before the title; otherwise `id` is the
// window's. With KV_E2E_TRACE set the slots shown are printed after `trace`.
inline bool StepOpening(CScreenManager& screens, const WatchedShellScreens& shell, const std::string& trace, uint32_t& id) {
    id = shell.windowId.load();
    if (id == 0)
        return true;
    if (StepPastEnvoyEvent(screens, id) || StepPastHelpRequest(screens, id) || StepPastFoundItem(screens, id) ||
        StepPastSuccessionPrompt(screens, id))
        return true;
    TraceShownSlots(screens, trace);
    if (shell.titles.load() == 0) {
        PushClick(id, 8, 8);
        return true;
    }
    return false;
}


// One step of a new game from the title, on the first scenario with its first ruler: clicks whichever of the
// confirmation, the ruler list, the scenario list or the title menu's New game shows; false when none does.
// Every click is given time to take effect before the next, and the ruler's tick is checked both ways: on a
// slow machine the ruler list opens where the scenario list was and a scenario click still queued lands on
// its OK, and a row clicked again before the first click showed unticks the ruler. Either starts a game with
// no human ruler (the computer plays every country and no command menu ever shows), so the confirmation is
// taken only when it lists a ruler; otherwise the walk goes back to the ruler list.
struct SNewGameWalk {
    bool scenarioRow = false;  // the scenario's row and OK by turns: choosing the row again does no harm
    SClickPacer rulerClicks;
    SClickPacer rulerOk;
    std::string countAtClick;  // the ruler list's "n/max" when its row was last clicked; empty after OK
    int sameCountLooks = 0;    // looks since the row click that still show that count
    int oneLooks = 0;          // looks in a row that show one ruler ticked
    SClickPacer scenarioClicks;
    SClickPacer confirmClicks;
    SClickPacer titleClicks;
};
inline bool StepNewGame(CScreenManager& screens, uint32_t windowId, SNewGameWalk& walk) {
    using std::chrono::milliseconds;
    int32_t x = 0;
    int32_t y = 0;
    if (Shown(screens, LAYOUT_SCENARIO_CONFIRM)) {
        const bool ruled = !PaneText(screens, LAYOUT_SCENARIO_CONFIRM, "CGNLIST_ROW_000_TXT_0").empty();
        if (walk.confirmClicks.Ready(milliseconds(2000)) &&
            PaneCentre(screens, LAYOUT_SCENARIO_CONFIRM, ruled ? "BTN_OK" : "BTN_KUNSHOU", &x, &y))
            PushClick(windowId, x, y);
    } else if (Shown(screens, LAYOUT_SCENARIO_KUNSYU)) {
        // A row click ticks or unticks its ruler: the first row until exactly one ruler is chosen, then OK.
        // The row is clicked again only once the count has changed (or long after, should the click have come
        // before the list took input).
        const std::string count = PaneText(screens, LAYOUT_SCENARIO_KUNSYU, "SELECT_NUM_TXT");
        walk.oneLooks = count.starts_with("1/") ? walk.oneLooks + 1 : 0;
        const bool settled = walk.countAtClick.empty() || count != walk.countAtClick || ++walk.sameCountLooks > 60;
        if (settled && walk.rulerClicks.Ready()) {
            if (walk.oneLooks >= 3) {
                // After OK the list is left alone for longer: it is about to give way to the confirmation,
                // which a second OK would reach.
                if (walk.rulerOk.Ready(milliseconds(6000)) &&
                    PaneCentre(screens, LAYOUT_SCENARIO_KUNSYU, "BTN_OK", &x, &y))
                    PushClick(windowId, x, y);
                walk.countAtClick.clear();
            } else if (!count.empty() && !count.starts_with("1/") &&
                       PaneCentre(screens, LAYOUT_SCENARIO_KUNSYU, "NLIST_ROW_00_CELLS", &x, &y)) {
                PushClick(windowId, x, y);
                walk.countAtClick = count;
                walk.sameCountLooks = 0;
            }
        }
    } else if (Shown(screens, LAYOUT_SCENARIO_SELECT)) {
        // After OK the list is left alone for longer: it is about to give way to the ruler list.
        if (walk.scenarioClicks.Ready(milliseconds(walk.scenarioRow ? 800 : 6000)) &&
            PaneCentre(screens, LAYOUT_SCENARIO_SELECT, walk.scenarioRow ? "BTN_OK" : "NLIST_ROW_00_CELLS", &x, &y)) {
            PushClick(windowId, x, y);
            walk.scenarioRow = !walk.scenarioRow;
        }
    } else if (PaneCentre(screens, LAYOUT_TITLE_MENU, "BTN_TITLE_MENU_01", &x, &y)) {
        if (walk.titleClicks.Ready())
            PushClick(windowId, x, y);
    } else {
        return false;
    }
    return true;
}

// Yes on whichever question shows: the game's own placed one or the application's (the quit question).
inline bool ClickYes(CScreenManager& screens, uint32_t windowId) {
    int32_t x = 0;
    int32_t y = 0;
    if (!PaneCentre(screens, CCommonYesNoAppDialog::kAppSlot, "BTN_YES", &x, &y) &&
        !PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y))
        return false;
    PushClick(windowId, x, y);
    return true;
}

// One step from the command view back to the title: yes to the question, the misc menu's New, and once the
// title shows again (its `titles`-th time) the title menu's Exit.
enum class EBackToTitle { Nothing, Clicked, ExitClicked };
inline EBackToTitle StepBackToTitle(CScreenManager& screens, uint32_t windowId, int titles) {
    int32_t x = 0;
    int32_t y = 0;
    if (ClickYes(screens, windowId))
        return EBackToTitle::Clicked;
    if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW_MISC, "BTN_NEW", &x, &y)) {
        PushClick(windowId, x, y);
        return EBackToTitle::Clicked;
    }
    if (titles >= 2 && PaneCentre(screens, LAYOUT_TITLE_MENU, "BTN_TITLE_MENU_03", &x, &y)) {
        PushClick(windowId, x, y);
        return EBackToTitle::ExitClicked;
    }
    return EBackToTitle::Nothing;
}

// The whole way back, one step a look: as StepBackToTitle, and while nothing of that shows, the command menu's
// misc button (paced: a second click would close the menu the first opened). True once Exit was clicked.
inline bool StepLeaveToTitle(CScreenManager& screens, uint32_t windowId, int titles, SClickPacer& pacer) {
    switch (StepBackToTitle(screens, windowId, titles)) {
    case EBackToTitle::ExitClicked: return true;
    case EBackToTitle::Clicked: return false;
    case EBackToTitle::Nothing: break;
    }
    int32_t x = 0;
    int32_t y = 0;
    if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y) && pacer.Ready())
        PushClick(windowId, x, y);
    return false;
}

// One step of quitting from the title: yes to the quit question, a click away from anything over the title,
// else the title menu's Exit.
inline void StepExitFromTitle(CScreenManager& screens, uint32_t windowId) {
    int32_t x = 0;
    int32_t y = 0;
    if (ClickYes(screens, windowId))
        return;
    if (!Shown(screens, LAYOUT_TITLE_MENU))
        PushClick(windowId, 8, 8);
    else if (PaneCentre(screens, LAYOUT_TITLE_MENU, "BTN_TITLE_MENU_03", &x, &y))
        PushClick(windowId, x, y);
}

}  // namespace program_user
