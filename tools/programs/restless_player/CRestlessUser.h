#pragma once
#include "app/screen/CShownPanes.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

class CScreenManager;

// A restless user of the whole program: each look he reads what the screen shows (the shown slots and their
// panes, as the screen manager publishes them for other threads) and does one thing drawn from his seeded
// generator: a click on a button, a list row, a header, a tab or a map state that shows, a right click, a
// key, a keypad digit, a wheel turn, a drag or a bit of typed text, into the program's window. While a battle
// waits for his army to take the field (numbered marks on the free entry hexes), he often clicks a marked hex,
// leaving too. He leaves the program alone only rarely (its Exit buttons weigh little, and the quit question
// is answered No), until he is told to leave. He plays in episodes, each started through one of the title's doors drawn from his
// generator (most often a new game, else the editor or a saved game) with random input between, since a
// random walk seldom gets through the new game's screens; once an episode has had its looks he makes for the
// title again. Most game episodes (drawn from his generator as they begin) are war episodes: the war command
// weighs most in the command view while nothing is open over it and the other commands little, the war's
// wizard draws his clicks and its going-on buttons and rows weigh more than its ways back, its keypad's Max
// weighs as a going-on button and its OK little while the amount shown is under half the most (an army sent
// with a few digits' rice starves at the end of the battle's first day), and he seldom opens the overlay's
// windows. In other game episodes war and waiting out the month weigh alike. A run may be told to go to war
// first: its first door is a new game and its first game a war episode whatever his generator draws, and the
// title's other doors weigh little until then; told to see the editor first, it goes there for a short visit
// before. Until the run's first game an editor visit is short and the next door a new game, and a run that
// roams the title's screens makes for a door soon: the command screens are what most looks are for. Until one
// of the overlay's windows has shown, its button draws him outside a game. In a battle its own menus weigh more and its
// hexes together about as much as one of them (little while a window over the map holds the input), its ways out before
// the end (a unit's retreat, the function menu's return to the title and quitting) weigh little, an overlay window
// opened there is soon closed, and he mostly clicks what shows rather than keys. The buttons that go on with a
// wizard keep their weight however often they were clicked. Given the program's frames, he acts only once it
// has run a few since his last action, and not while the buttons that show still move; his input goes in a
// frame at a time (a click pressed in one frame and let go two later), and he does not look while some is
// still to go. So that a seed replays as far as it can, the start-up's looks draw from a generator of their
// own and take no picture (it would outlast them), his walk is timed from the frame the title's menu first shows, and the way to an episode is paced by
// what the screen shows, not by the clock.
// The whole run (RunRestless) is driven frame by frame from the program's main thread: he looks and his input
// goes in between two of its frames, its clock moves a frame's step with each frame (and a millisecond with
// each slice its own waits give up), the pane animations step with its frames, and the render thread draws
// only the frames the main thread lets through (one a frame, and one whenever a redraw waits on it). Two runs
// of one seed so agree from the title's menu on, through the short run's looks, on a quiet and on a loaded
// machine, and in two processes (the clock starts at a fixed reading and the calendar at a fixed date); the
// start-up's loading still takes the machine's time (his looks before the title's menu differ, and his walk's
// looks are counted from there). A battle is reached within a few hundred looks of a run that
// goes to war first, but not by every seed (a stray right click or Escape still backs out of the war's wizard
// now and then).
// From the title's menu on he keeps watch for a screen that no input changes: the same slots, panes and texts
// for `stallLooks` looks, the second half of them spent on Escape, right clicks and the Cancel-like buttons.
class CRestlessUser {
public:
    // `warFirst`: his first episode is a new game, and a war episode, whatever his generator draws; a short run
    // spends its few looks where the battles are rather than roaming the title's screens first.
    // `editorFirst`: his first episode is a short editor visit (before the war, with `warFirst`), so that a short
    // run sees the editor too.
    CRestlessUser(CScreenManager& screens, uint32_t seed, int stallLooks, bool warFirst = false,
                  bool editorFirst = false);
    ~CRestlessUser();
    CRestlessUser(const CRestlessUser&) = delete;
    CRestlessUser& operator=(const CRestlessUser&) = delete;

    // One look and one action on the window `windowId`. Leaving, the user closes the window and says Yes to
    // the quit question, and otherwise tries to get out of whatever shows. False when he waited for the
    // program instead (see SetMainFrames): no look was spent.
    bool Look(uint32_t windowId, bool leaving);
    // The main thread's frames so far, read between two of them; nothing while it cannot be read now. With it
    // he acts only once the program has run a few frames since his last action, as a user waits for a screen
    // to answer: clicked faster than it runs, a slow program is clicked on screens it has already left. His
    // input then waits to be fed a frame at a time (FeedInput); without it, it goes at once.
    void SetMainFrames(std::function<std::optional<uint64_t>()> mainFrames) { m_mainFrames = std::move(mainFrames); }
    // The main thread's frames he lets pass between two actions: a click is held and let go over about five
    // frames of a brisk program, and a slow one reads it in one or two; a few frames more let the screen answer.
    static constexpr uint64_t kFramesPerAction = 5;
    // While the buttons, rows and tabs that show move (a menu sliding in), he waits until they have stood still
    // through this many frames as far as his looks saw, but no more than kMostStillFrames past his time: a
    // button clicked on the way is missed in one run and hit in another of the same seed, and the looks spent
    // on its way are as many as the machine's speed makes them.
    static constexpr uint64_t kStillFrames = 2;
    static constexpr uint64_t kMostStillFrames = 20;

    // His input goes to the program's window a frame at a time (a click is pressed, held and let go over a few
    // frames): the events of the next frame go now. False when none are left. While some are, he does not look.
    bool FeedInput();
    bool InputPending() const { return !m_input.empty(); }

    // True once the screen stayed the same through `stallLooks` looks of input.
    bool Stalled() const { return m_stalled; }
    // The slots shown at the last look, as "3 5 36".
    std::string ShownSlots() const;
    // The last actions, oldest first, one a line.
    std::string RecentActions() const;
    // Every action of the run so far, oldest first (what two runs of one seed are compared by).
    const std::vector<std::string>& Actions() const { return m_actions; }
    // His walk from the title's menu on as one number: each look's screen (its slots, panes and texts) and each
    // action. Two runs of one seed that walked alike print the same, in one process or in two.
    uint64_t WalkDigest() const { return m_walkDigest; }
    // Each slot seen shown, with the number of looks it was.
    const std::map<int32_t, int>& SlotsSeen() const { return m_slotsSeen; }
    int Looks() const { return m_looks; }
    // His looks from the one that saw the title's menu first on (none before): the walk's length, the same in
    // two runs of one seed however many looks the start-up took.
    int WalkLooks() const { return m_started ? m_looks - m_walkStart : 0; }
    // The title's menu has shown at one of his looks: his walk is under way.
    bool Walking() const { return m_started; }
    // Battles he met on the battle map (the editor's previews aside), and the looks he spent in them.
    int BattlesEntered() const { return m_battles; }
    int BattleLooks() const { return m_battleLooks; }
    // The battle days he saw begin (the header's day changed, or a battle's first day showed).
    int BattleTurns() const { return m_battleTurns; }
    // Times he went through each of the title's doors: a new game, the editor, a saved game.
    int GamesStarted() const { return m_gamesStarted; }
    int EditorVisits() const { return m_editorVisits; }

private:
    struct STarget {
        int32_t slot;
        CShownPanes::SPane pane;
        double weight;
    };
    // What the screen shows now, into m_shown and m_panes; its signature.
    size_t ReadScreen();
    // A look's account of the screen read: the slots seen, and whether it stood still through his input.
    void CountScreen(size_t signature);
    // A click on the way between the title and an episode, given until the screen answers (or a few looks)
    // before the next: true when it was clicked or is awaited, false when the pane does not show.
    bool WalkClick(uint32_t windowId, int32_t slot, const char* pane);
    // One step of the way into a new game: the title's New Game, the scenario, the rulers, the confirmation.
    bool StepNewGame(uint32_t windowId);
    bool IsShown(int32_t slot) const;
    // `walked`: what he did, in the walk's digest; a traced reading of the screen is not (a run traced and
    // one not walk alike).
    void Note(const std::string& action, bool walked = true);
    void PushPress(uint32_t windowId, int32_t x, int32_t y, uint8_t button);
    void PushKey(uint32_t windowId, SDL_Scancode scancode, SDL_Keycode key);
    void PushDrag(uint32_t windowId, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void ClickTarget(uint32_t windowId, const STarget& target, bool right);
    bool ClickNamed(uint32_t windowId, int32_t slot, const char* pane);
    // The text of a pane of a shown slot as last read; empty when none.
    std::string PaneText(int32_t slot, const char* pane) const;
    // One step of the way into a new game on whatever ruler list shows; false when it is not his to take.
    bool StepRulerList(uint32_t windowId);
    // The title's door for the next episode, drawn from his generator; a step towards it, false when none.
    bool StepFromTitle(uint32_t windowId);
    // One step back towards the title from a game or the editor once the episode is over; false when none.
    bool StepBackToTitle(uint32_t windowId);
    void CountEpisodes();
    // With KV_RESTLESS_TRACE set: the messages shown, noted as they change.
    void TraceMessages();
    // A click on one of the battle map's numbered entry marks; false when none shows.
    bool ClickEntryMark(uint32_t windowId);
    void Escape(uint32_t windowId);
    // At the title's menu, where his walk begins: what the start-up's looks left behind goes.
    void ForgetStartUp(uint32_t windowId);
    void Act(uint32_t windowId);
    void Leave(uint32_t windowId);
    std::vector<STarget> Targets(bool escapeOnly) const;
    // His draws: from the start-up generator until the title's menu first shows, then from the walk's.
    std::mt19937& Random() { return m_started ? m_random : m_startRandom; }
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(Random()); }

    CScreenManager& m_screens;
    // The program's start-up takes a time of the machine's: the looks spent on it, and so the draws, differ
    // between two runs of one seed. They draw from a generator of their own, so that the walk from the
    // title on draws the same whatever the start-up took.
    std::mt19937 m_startRandom;
    std::mt19937 m_random;
    bool m_started = false;  // the title's menu has shown at one of his looks
    bool m_titleShown = false;  // ...at one of the frames he watched
    int m_stallLooks;
    int m_looks = 0;
    int m_walkStart = 0;  // his looks before the walk's first
    std::vector<int32_t> m_shown;
    std::vector<std::pair<int32_t, std::vector<CShownPanes::SPane>>> m_panes;
    size_t m_signature = 0;
    int m_sameLooks = 0;
    bool m_stalled = false;
    std::map<std::pair<int32_t, std::string>, int> m_clicked;
    std::map<int32_t, int> m_slotsSeen;
    std::deque<std::string> m_recent;
    std::vector<std::string> m_actions;
    // The input still to go, a frame's events each.
    std::deque<std::vector<SDL_Event>> m_input;
    int m_closeWait = 0;
    const bool m_trace;  // KV_RESTLESS_TRACE set: every action and the messages read go to the error stream
    bool m_wantsGame = false;
    // Where the next episode starts: 0 a new game, 1 the editor, 2 a saved game.
    int m_door = 0;
    // The looks left to the episode under way before he makes for the title again; below 0 when none is on.
    int m_episodeLooks = -1;
    int m_battles = 0;
    int m_battleLooks = 0;
    int m_battleTurns = 0;
    std::string m_battleDay;  // the battle header's day as last read; empty outside a battle
    int m_gamesStarted = 0;
    int m_editorVisits = 0;
    std::string m_lastMessages;
    bool m_inBattle = false;
    bool m_inGame = false;
    bool m_warEpisode = false;  // the game episode under way is one where war weighs most
    bool m_warFirst;            // the first game episode is a war episode whatever the draw
    bool m_inEditor = false;
    bool m_overlaySeen = false;  // one of the overlay's windows has shown
    // The walk's last click: the screen it was made on and the looks he still gives it to answer.
    size_t m_walkSignature = 0;
    int m_walkWait = 0;
    bool m_scenarioRow = false;  // the scenario list's row was clicked last (its OK is next)
    std::function<std::optional<uint64_t>()> m_mainFrames;
    uint64_t m_nextActionFrame = 0;
    uint64_t m_lookFrame = 0;  // the main thread's frame at his last look (for the trace)
    uint64_t m_walkDigest = 14695981039346656037ull;  // FNV-1a's offset basis
    void AddToDigest(const void* bytes, size_t size);
    // Where each visible button, row or tab was at the last read, whether one has moved since the read before, and
    // the frame at which he last saw one move.
    std::map<std::pair<int32_t, std::string>, SPaneRect> m_places;
    bool m_moving = false;
    std::optional<uint64_t> m_movedAt;
};
