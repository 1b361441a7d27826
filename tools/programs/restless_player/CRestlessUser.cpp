#include "CRestlessUser.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "e2e/ProgramUser.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <regex>
#include <set>

namespace {

constexpr int32_t kWindowWidth = 1280;
constexpr int32_t kWindowHeight = 720;
constexpr size_t kRecentActions = 40;
// The looks a click on the way to an episode is given to show before the next: a page usually answers by the
// next look, and a click that came before it took input is made again.
constexpr int kWalkPatience = 8;

// What a user clicks: buttons, list rows, their check boxes and headers, scroll arrows, tabs, radio buttons,
// edits, battle map and editor chips, and the main map's states.
const std::regex& ClickableName() {
    static const std::regex pattern(
        "^(BTN_[A-Z0-9_]*[A-Z0-9]|(CG)?NLIST_ROW_[A-Z_]*[0-9]+(_CHK|_CHECK|_PLAY)?|NLIST_HEAD_[0-9]+|NLIST_(UP|DOWN|"
        "CKBOX)|TAB_[0-9]+|RB_?[A-Z0-9_]*|EDIT_?[A-Z0-9_]*|ED_[A-Z0-9_]*|CHIP_[0-9]+|AreaID[0-9]+|SCROLL_[A-Z]+_STEP_[0-9]+)$");
    return pattern;
}

// A list row's own name at the start of its pane's and its cells' names.
const std::regex& RowName() {
    static const std::regex pattern("^(CG)?NLIST_ROW_[A-Z_]*[0-9]+");
    return pattern;
}

// A numbered mark on a battle map hex (its digits are panes of their own).
const std::regex& MarkName() {
    static const std::regex pattern("^PNT_[0-9]+$");
    return pattern;
}

bool EndsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// The buttons that leave a screen without doing anything.
bool IsCancelLike(const std::string& name) {
    static const char* const kNames[] = {"BTN_CANCEL", "BTN_NO", "BTN_MODORU", "BTN_BACK", "BTN_CLOSE", "BTN_RETURN",
                                         "BTN_OK",     "BTN_END", "BTN_EXIT_EDIT", "BTN_WIZ_BACK"};
    for (const char* n : kNames)
        if (name == n)
            return true;
    return name.find("CANCEL") != std::string::npos || name.find("BACK") != std::string::npos ||
           name.find("CLOSE") != std::string::npos;
}

// The buttons that go on with what a screen is about.
bool IsGoingOn(const std::string& name) {
    return name == "BTN_OK" || name == "BTN_YES" || name == "BTN_WIZ_NEXT" || name == "BTN_WIZ_FINISH" ||
           name == "BTN_DECIDE" || name == "BTN_NEXT";
}

// The commands that move a game on towards its battles: war, and waiting out the month (the computer's rulers
// then march, on him too).
bool IsFlowCommand(int32_t slot, const std::string& name) {
    return slot == LAYOUT_MAINCOMMAND_NEW && (name == "BTN_SENSOU" || name == "BTN_TAIKI");
}

// The war's wizard: the target, the marching generals, their commander, the gold and rice keypad, and the
// army's muster that asks whether it goes.
bool IsWarWizard(int32_t slot) {
    return slot == LAYOUT_MOVE_SHEET || slot == LAYOUT_MOVE_KUNI || slot == LAYOUT_MOVE_BUSYOU ||
           slot == LAYOUT_MOVE_BUSYOU_MUL || slot == LAYOUT_NUMKEYBOARD || slot == LAYOUT_GOTO_BATTLE;
}

// What shows over the battle map while its hexes still take his clicks: the headers and message lines, the
// menus beside a unit, the overlay's button. Anything else (a general's information, a list, a question)
// holds the input.
bool LeavesBattleMapFree(int32_t slot) {
    return slot == LAYOUT_MAININFO_MSG_LINE_01 || slot == LAYOUT_BTLINFO || slot == LAYOUT_BTLINFO2 ||
           slot == LAYOUT_BTLMAP || slot == LAYOUT_BTLMAP_RAIN || slot == LAYOUT_BTLBG ||
           (slot >= LAYOUT_BTLMENUMAIN && slot <= LAYOUT_BTLMENUSUB_04) || slot == LAYOUT_NOTIFY_MSG_LINE_01 ||
           slot == LAYOUT_TWITTER_BUTTON || slot == LAYOUT_TWITTER_NOTIFY_MSG_LINE || slot == LAYOUT_FADE_SCREENSHOT;
}

// The battle's ways out before its end: a unit's retreat, and the function menu (it holds only the return to
// the title and quitting); taken, they end the battle (or the game) at once.
bool IsLeavingBattle(int32_t slot, const std::string& name) {
    return (slot == LAYOUT_BTLMENUMAIN && (name == "BTN_RETREAT" || name == "BTN_FUNC")) ||
           (slot == LAYOUT_BTLMENUSUB_04 && (name == "BTN_FUNC_RESTART" || name == "BTN_FUNC_EXIT"));
}

// A battle's own screens: its information, menus, duels and result.
bool IsBattleScreen(int32_t slot) {
    return (slot >= LAYOUT_BTLINFO && slot <= LAYOUT_BTLMENUSUB_04) || slot == LAYOUT_SUBBATTLE_6;
}

// The overlay's windows that hold the input while they show (what its tweet button opens, the help).
bool IsOverlayWindow(int32_t slot) {
    return slot >= LAYOUT_TWITTER_POST && slot <= LAYOUT_GAME_HELP && slot != LAYOUT_TWITTER_NOTIFY_MSG_LINE &&
           slot != LAYOUT_TITLE && slot != LAYOUT_EDIT_TITLE_DISPLAY && slot != LAYOUT_FADE_SCREENSHOT;
}

// The buttons that end the program (after the quit question).
bool IsProgramExit(int32_t slot, const std::string& name) {
    return (slot == LAYOUT_TITLE_MENU && name == "BTN_TITLE_MENU_03") || name == "BTN_EXIT";
}

struct SKey {
    SDL_Scancode scancode;
    SDL_Keycode key;
};

constexpr SKey kKeys[] = {
    {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},     {SDL_SCANCODE_RETURN, SDLK_RETURN},   {SDL_SCANCODE_SPACE, SDLK_SPACE},
    {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE}, {SDL_SCANCODE_TAB, SDLK_TAB},     {SDL_SCANCODE_UP, SDLK_UP},
    {SDL_SCANCODE_DOWN, SDLK_DOWN},         {SDL_SCANCODE_LEFT, SDLK_LEFT},       {SDL_SCANCODE_RIGHT, SDLK_RIGHT},
    {SDL_SCANCODE_DELETE, SDLK_DELETE},     {SDL_SCANCODE_HOME, SDLK_HOME},       {SDL_SCANCODE_END, SDLK_END},
    {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP},     {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN}, {SDL_SCANCODE_A, SDLK_a},
    {SDL_SCANCODE_Z, SDLK_z},               {SDL_SCANCODE_0, SDLK_0},             {SDL_SCANCODE_5, SDLK_5},
    {SDL_SCANCODE_F1, SDLK_F1},             {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN},
};

constexpr SKey kKeypad[] = {
    {SDL_SCANCODE_KP_0, SDLK_KP_0},         {SDL_SCANCODE_KP_1, SDLK_KP_1},         {SDL_SCANCODE_KP_2, SDLK_KP_2},
    {SDL_SCANCODE_KP_3, SDLK_KP_3},         {SDL_SCANCODE_KP_4, SDLK_KP_4},         {SDL_SCANCODE_KP_5, SDLK_KP_5},
    {SDL_SCANCODE_KP_6, SDLK_KP_6},         {SDL_SCANCODE_KP_7, SDLK_KP_7},         {SDL_SCANCODE_KP_8, SDLK_KP_8},
    {SDL_SCANCODE_KP_9, SDLK_KP_9},         {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER}, {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS},
    {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS}, {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD},
};

const char* const kTexts[] = {"a", "Kav", "7", "\xe3\x81\x82", "\xe5\xb0\x86\xe8\xbb\x8d", " ", "%s%d"};

SDL_Event Motion(uint32_t windowId, int32_t x, int32_t y, uint32_t buttons) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = windowId;
    motion.motion.state = buttons;
    motion.motion.x = x;
    motion.motion.y = y;
    return motion;
}

SDL_Event Button(uint32_t windowId, int32_t x, int32_t y, uint8_t button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = windowId;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event Key(uint32_t windowId, SDL_Scancode scancode, SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = windowId;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event Wheel(uint32_t windowId, int32_t amount) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = windowId;
    event.wheel.y = amount;
    return event;
}

SDL_Event TextInput(uint32_t windowId, const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = windowId;
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    return event;
}

SDL_Event Close(uint32_t windowId) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    return event;
}

bool SamePlace(const SPaneRect& a, const SPaneRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const char* what, int32_t x, int32_t y) {
    return std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y);
}

}  // namespace

CRestlessUser::CRestlessUser(CScreenManager& screens, uint32_t seed, int stallLooks, bool warFirst, bool editorFirst)
    : m_screens(screens), m_startRandom(seed ^ 0x5bd1e995u), m_random(seed), m_stallLooks(std::max(stallLooks, 2)),
      m_trace(std::getenv("KV_RESTLESS_TRACE") != nullptr), m_warFirst(warFirst) {
    // Most runs make for a new game first (its screens are deep for a random walk); the rest roam. A run told
    // to go to war first makes for a new game whatever the draw, after the editor when told to see it first.
    m_wantsGame = m_random() % 4 != 0 || warFirst || editorFirst;
    m_door = editorFirst ? 1 : m_wantsGame ? 0 : 1 + static_cast<int>(m_random() % 2);
}

CRestlessUser::~CRestlessUser() = default;

size_t CRestlessUser::ReadScreen() {
    const CShownPanes& shown = program_user::ShownPanes(m_screens);
    m_shown.clear();
    m_panes.clear();
    m_moving = false;
    std::map<std::pair<int32_t, std::string>, SPaneRect> places;
    size_t signature = 0;
    const auto mix = [&signature](size_t h) { signature ^= h + 0x9e3779b97f4a7c15ull + (signature << 6) + (signature >> 2); };
    for (int32_t slot = 0; slot < LAYOUT_ROOT_LAYOUT; ++slot) {
        if (!shown.IsShown(slot))
            continue;
        m_shown.push_back(slot);
        mix(static_cast<size_t>(slot) + 1);
        std::vector<CShownPanes::SPane> panes = shown.GetPanes(slot);
        // The main map's clouds and the battle's rain come and go with the render thread's frames, not the
        // program's: a screen that changed only there has not answered him (and a replay of the seed would see
        // it change at other looks).
        const bool drifting = slot == LAYOUT_MAINMAP_CLOUD || slot == LAYOUT_BTLMAP_RAIN;
        for (const CShownPanes::SPane& pane : panes)
            if (pane.visible) {
                if (!drifting) {
                    mix(std::hash<std::string>{}(pane.name));
                    mix(std::hash<std::string>{}(pane.text));
                }
                // What he clicks by name: the map's drifting clouds and a battle's moving units hold nothing up.
                if (pane.name.starts_with("CHIP_") || pane.name.starts_with("AreaID") ||
                    !std::regex_match(pane.name, ClickableName()))
                    continue;
                const auto key = std::make_pair(slot, pane.name);
                const auto before = m_places.find(key);
                m_moving = m_moving || (before != m_places.end() && !SamePlace(before->second, pane.rect));
                places.emplace(key, pane.rect);
            }
        m_panes.emplace_back(slot, std::move(panes));
    }
    m_places = std::move(places);
    return signature;
}

void CRestlessUser::CountScreen(size_t signature) {
    for (int32_t slot : m_shown) {
        ++m_slotsSeen[slot];
        m_overlaySeen = m_overlaySeen || IsOverlayWindow(slot);
    }
    if (signature == m_signature) {
        ++m_sameLooks;
    } else {
        m_signature = signature;
        m_sameLooks = 0;
    }
    // A start-up's still stands for as many looks as its loading takes on the machine: it has its own bound
    // (the title's menu must show within it). The stall watch is the walk's.
    if (m_started && m_sameLooks >= m_stallLooks)
        m_stalled = true;
}

std::string CRestlessUser::ShownSlots() const {
    std::string out;
    for (int32_t slot : m_shown)
        out += (out.empty() ? "" : " ") + std::to_string(slot);
    return out;
}

std::string CRestlessUser::RecentActions() const {
    std::string out;
    for (const std::string& action : m_recent)
        out += action + "\n";
    return out;
}

void CRestlessUser::PushPress(uint32_t windowId, int32_t x, int32_t y, uint8_t button) {
    // Held through a frame between, as a hand holds a click, and let go a frame before the next input.
    m_input.push_back({Motion(windowId, x, y, 0), Button(windowId, x, y, button, true)});
    m_input.emplace_back();
    m_input.push_back({Button(windowId, x, y, button, false)});
    m_input.emplace_back();
}

void CRestlessUser::PushKey(uint32_t windowId, SDL_Scancode scancode, SDL_Keycode key) {
    // Held through a frame between, for a key poll to see it down.
    m_input.push_back({Key(windowId, scancode, key, true)});
    m_input.emplace_back();
    m_input.push_back({Key(windowId, scancode, key, false)});
}

void CRestlessUser::PushDrag(uint32_t windowId, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    m_input.push_back({Motion(windowId, x0, y0, 0), Button(windowId, x0, y0, SDL_BUTTON_LEFT, true)});
    for (int step = 1; step <= 4; ++step)
        m_input.push_back({Motion(windowId, x0 + (x1 - x0) * step / 4, y0 + (y1 - y0) * step / 4, SDL_BUTTON_LMASK)});
    m_input.push_back({Button(windowId, x1, y1, SDL_BUTTON_LEFT, false)});
    m_input.emplace_back();
}

bool CRestlessUser::FeedInput() {
    if (m_input.empty())
        return false;
    for (SDL_Event& event : m_input.front())
        SDL_PushEvent(&event);
    m_input.pop_front();
    return true;
}

void CRestlessUser::AddToDigest(const void* bytes, size_t size) {
    const auto* byte = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i)
        m_walkDigest = (m_walkDigest ^ byte[i]) * 1099511628211ull;
}

void CRestlessUser::Note(const std::string& action, bool walked) {
    // The look's number counts the start-up's looks too, which a replay need not repeat: the digest leaves it.
    const std::string seen = "[" + ShownSlots() + "]: " + action;
    if (m_started && walked)
        AddToDigest(seen.data(), seen.size());
    m_recent.push_back("look " + std::to_string(m_looks) + " " + seen);
    m_actions.push_back(m_recent.back());
    while (m_recent.size() > kRecentActions)
        m_recent.pop_front();
    if (m_trace)
        std::fprintf(stderr, "frame %llu %s\n", static_cast<unsigned long long>(m_lookFrame), m_recent.back().c_str());
}

std::vector<CRestlessUser::STarget> CRestlessUser::Targets(bool escapeOnly) const {
    std::vector<STarget> targets;
    // The command menu takes clicks while nothing but the main view's own slots shows with it.
    const bool commandMenuFree = std::all_of(m_shown.begin(), m_shown.end(), [](int32_t slot) {
        return slot <= LAYOUT_INFO_LETTER || slot == LAYOUT_MAINCOMMAND_NEW || slot == LAYOUT_NOTIFY_MSG_LINE_01 ||
               slot == LAYOUT_COMMON_TUTORIAL || slot == LAYOUT_TWITTER_BUTTON || slot == LAYOUT_TWITTER_NOTIFY_MSG_LINE;
    });
    const bool overlayOpen = std::any_of(m_shown.begin(), m_shown.end(), IsOverlayWindow);
    const bool warWizard = std::any_of(m_shown.begin(), m_shown.end(), IsWarWizard);
    const bool battleMapHeld = m_inBattle && !std::all_of(m_shown.begin(), m_shown.end(), LeavesBattleMapFree);
    // The amount a war's keypad shows against the most it takes: below half of it, he seldom sends the army.
    bool warAmountLow = false;
    if (m_inGame && m_warEpisode && warWizard) {
        const std::string amount = PaneText(LAYOUT_NUMKEYBOARD, "COUNT_TXT");
        const std::string most = PaneText(LAYOUT_NUMKEYBOARD, "BTN_MAX_TXT");
        warAmountLow = !amount.empty() && !most.empty() &&
                       std::strtoull(amount.c_str(), nullptr, 10) * 2 < std::strtoull(most.c_str(), nullptr, 10);
    }
    for (const auto& [slot, panes] : m_panes) {
        // The list rows that show something: an empty row is there to click too, but a user seldom does.
        std::set<std::string> filledRows;
        for (const CShownPanes::SPane& pane : panes) {
            std::smatch row;
            if (pane.visible && !pane.text.empty() && std::regex_search(pane.name, row, RowName()))
                filledRows.insert(row.str(0));
        }
        for (const CShownPanes::SPane& pane : panes) {
            if (!pane.visible || pane.rect.right <= pane.rect.left || pane.rect.bottom <= pane.rect.top ||
                !std::regex_match(pane.name, ClickableName()) || EndsWith(pane.name, "_TXT") ||
                EndsWith(pane.name, "_LABEL") || EndsWith(pane.name, "_USED"))
                continue;
            const bool cancel = IsCancelLike(pane.name);
            // The quit question is answered on purpose only (No while playing, Yes when leaving).
            if (escapeOnly && (!cancel || slot == LAYOUT_COMMON_YESNO_APP))
                continue;
            double weight = pane.name.starts_with("BTN_") ? 3.0 : 1.0;
            // Going on weighs more than going back, so that the walk gets deep into the flows, and it keeps
            // its weight however often it was clicked: a wizard's pages are gone through one Next at a time.
            const bool flowCommand = IsFlowCommand(slot, pane.name);
            // A war's keypad asks for the gold and the rice the army takes. Most often he sends it with its
            // fill: Max goes on as OK does, his digits and Min weigh less, and OK weighs little while the amount
            // shown is under half the most (a few digits are a day's rice, and an army out of rice retreats at
            // the end of the battle's first day).
            const bool warKeypad = m_inGame && m_warEpisode && warWizard && slot == LAYOUT_NUMKEYBOARD;
            const bool fill = warKeypad && pane.name == "BTN_MAX";
            const bool sendsShort = warKeypad && pane.name == "BTN_OK" && warAmountLow;
            const bool goingOn = (IsGoingOn(pane.name) || flowCommand || fill) && !sendsShort;
            if (goingOn && !flowCommand)
                weight = 6.0;
            if (warKeypad && (pane.name.starts_with("BTN_NUM") || pane.name == "BTN_MIN"))
                weight *= 0.3;
            // A new game with no human ruler is the computer's alone: its confirmation is seldom taken. The
            // buttons that leave a screen weigh 1.5, and OK counts among them, so it weighs less than Next.
            if (slot == LAYOUT_SCENARIO_CONFIRM && pane.name == "BTN_OK" &&
                PaneText(LAYOUT_SCENARIO_CONFIRM, "CGNLIST_ROW_000_TXT_0").empty())
                weight = 0.3;
            else if (cancel)
                weight = 1.5;
            if (warKeypad && pane.name == "BTN_OK")
                weight = sendsShort ? 0.5 : 6.0;
            if (flowCommand)
                // In a war episode war weighs most; waiting out the month brings the computer's wars to him. A
                // sub-menu, wizard or question over the command menu holds the input: then they weigh as any.
                weight = !commandMenuFree ? 3.0 : !m_warEpisode ? 8.0 : pane.name == "BTN_SENSOU" ? 30.0 : 5.0;
            else if (slot == LAYOUT_MAINCOMMAND_NEW && commandMenuFree && m_inGame && m_warEpisode)
                // The other commands' screens are deep too (lists, keypads): in a war episode he seldom opens one.
                weight *= 0.15;
            // He seldom leaves a battle before its end: its days are what he is there for.
            if (m_inBattle && IsLeavingBattle(slot, pane.name))
                weight = 0.1;
            // The map's 41 states and the battlefield's chips are many panes of one picture. In a battle the
            // hexes are where his units go and whom they attack: together they weigh about as much as the
            // battle's menu, and little while a window over the map holds the input (clicked there, they
            // would keep him from its way back).
            if (pane.name.starts_with("AreaID") || pane.name.starts_with("CHIP_"))
                weight = !m_inBattle || (slot != LAYOUT_BTLMAP && slot != LAYOUT_BTLMAP_RAIN) ? 0.05
                         : battleMapHeld                                                  ? 0.004
                                                                                          : 0.04;
            if (IsProgramExit(slot, pane.name))
                weight = 0.05;
            // A run told to go to war first seldom takes the title's other doors before its first game.
            if (m_warFirst && slot == LAYOUT_TITLE_MENU && pane.name != "BTN_TITLE_MENU_01")
                weight = std::min(weight, 0.05);
            // Until one of the overlay's windows has shown, its button draws him on the title's screens and in
            // the editor: a short run sees the overlay too.
            if (!m_overlaySeen && !m_inGame && slot == LAYOUT_TWITTER_BUTTON)
                weight *= 8.0;
            // A filled row is what a list page is about: choosing one goes on (a target, a general, a ruler).
            std::smatch row;
            if (std::regex_search(pane.name, row, RowName()))
                weight = filledRows.contains(row.str(0)) ? 3.0 : 0.1;
            // A battle draws him to its own menus and map over the overlay's windows: he seldom opens one there
            // (or in a war episode), and one open is soon closed, the screens under it taking no input.
            const bool drawn = m_inBattle || (m_inGame && m_warEpisode);
            if (m_inBattle && IsBattleScreen(slot))
                weight *= 3.0;
            if (drawn && slot == LAYOUT_TWITTER_BUTTON)
                weight *= 0.1;
            if (drawn && overlayOpen)
                weight *= !IsOverlayWindow(slot) ? 0.1 : cancel ? 8.0 : 0.5;
            // The wizard holds the input: the map and the menus under it take no clicks.
            if (m_inGame && m_warEpisode && warWizard)
                weight *= !IsWarWizard(slot) && slot != LAYOUT_COMMON_YESNO_SAFE ? 0.1
                          : goingOn || std::regex_search(pane.name, row, RowName()) ? 3.0
                          : cancel ? 0.3
                                   : 1.0;
            // What was clicked less draws him more: the walk goes on into screens not seen yet.
            const auto clicked = m_clicked.find({slot, pane.name});
            if (goingOn)
                weight *= 2.0;
            else if (clicked != m_clicked.end())
                weight *= 2.0 / (1.0 + clicked->second);
            else
                weight *= 2.0;
            targets.push_back({slot, pane, weight});
        }
    }
    return targets;
}

void CRestlessUser::ClickTarget(uint32_t windowId, const STarget& target, bool right) {
    const SPaneRect& r = target.pane.rect;
    // Somewhere inside the pane, kept off its very edge.
    const int32_t w = r.right - r.left;
    const int32_t h = r.bottom - r.top;
    const int32_t x = std::clamp(r.left + w / 4 + Pick(std::max(w / 2, 1)), 0, kWindowWidth - 1);
    const int32_t y = std::clamp(r.top + h / 4 + Pick(std::max(h / 2, 1)), 0, kWindowHeight - 1);
    ++m_clicked[{target.slot, target.pane.name}];
    // The pane's place and text go with the action when it is traced: what a replay needs to tell a click
    // that missed from one that was refused.
    std::string detail;
    if (m_trace)
        detail = " (pane " + std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
                 std::to_string(r.bottom) + " \"" + target.pane.text.substr(0, 24) + "\")";
    Note(std::string(right ? "right click " : "click ") + std::to_string(target.slot) + "/" + target.pane.name +
         Describe("", x, y) + detail);
    PushPress(windowId, x, y, right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
}

bool CRestlessUser::ClickNamed(uint32_t windowId, int32_t slot, const char* pane) {
    for (const auto& [shownSlot, panes] : m_panes) {
        if (shownSlot != slot)
            continue;
        for (const CShownPanes::SPane& p : panes)
            if (p.visible && p.name == pane && p.rect.right > p.rect.left) {
                const int32_t x = (p.rect.left + p.rect.right) / 2;
                const int32_t y = (p.rect.top + p.rect.bottom) / 2;
                Note("click " + std::to_string(slot) + "/" + pane + Describe("", x, y));
                PushPress(windowId, x, y, SDL_BUTTON_LEFT);
                return true;
            }
    }
    return false;
}

std::string CRestlessUser::PaneText(int32_t slot, const char* pane) const {
    for (const auto& [shownSlot, panes] : m_panes)
        if (shownSlot == slot)
            for (const CShownPanes::SPane& p : panes)
                if (p.name == pane)
                    return p.text;
    return {};
}

bool CRestlessUser::WalkClick(uint32_t windowId, int32_t slot, const char* pane) {
    // Paced by what the screen shows rather than by the machine's clock: a run of the same seed on a slower
    // machine makes the same clicks.
    if (m_walkWait > 0 && m_signature == m_walkSignature) {
        --m_walkWait;
        Note(std::string("await ") + std::to_string(slot) + "/" + pane);
        return true;
    }
    if (!ClickNamed(windowId, slot, pane))
        return false;
    m_walkSignature = m_signature;
    m_walkWait = kWalkPatience;
    return true;
}

bool CRestlessUser::StepRulerList(uint32_t windowId) {
    if (!IsShown(LAYOUT_SCENARIO_KUNSYU))
        return false;
    // Any number of human rulers makes a game he can play; none makes the computer play alone, so then he
    // ticks a ruler of his choosing first.
    const std::string count = PaneText(LAYOUT_SCENARIO_KUNSYU, "SELECT_NUM_TXT");
    if (count.empty())
        return true;
    if (!count.starts_with("0/"))
        return WalkClick(windowId, LAYOUT_SCENARIO_KUNSYU, "BTN_OK");
    std::vector<std::string> rows;
    for (const auto& [slot, panes] : m_panes)
        if (slot == LAYOUT_SCENARIO_KUNSYU)
            for (const CShownPanes::SPane& pane : panes) {
                std::smatch row;
                if (pane.visible && !pane.text.empty() && std::regex_search(pane.name, row, RowName()) &&
                    std::find(rows.begin(), rows.end(), row.str(0)) == rows.end())
                    rows.push_back(row.str(0));
            }
    if (rows.empty())
        return WalkClick(windowId, LAYOUT_SCENARIO_KUNSYU, "NLIST_ROW_00");
    const std::string row = rows[static_cast<size_t>(Pick(static_cast<int>(rows.size())))];
    return WalkClick(windowId, LAYOUT_SCENARIO_KUNSYU, row.c_str());
}

bool CRestlessUser::StepNewGame(uint32_t windowId) {
    if (IsShown(LAYOUT_SCENARIO_CONFIRM)) {
        // Without a human ruler the confirmation's ruler button leads back to the rulers.
        const bool ruled = !PaneText(LAYOUT_SCENARIO_CONFIRM, "CGNLIST_ROW_000_TXT_0").empty();
        return WalkClick(windowId, LAYOUT_SCENARIO_CONFIRM, ruled ? "BTN_OK" : "BTN_KUNSHOU");
    }
    if (StepRulerList(windowId))
        return true;
    if (IsShown(LAYOUT_SCENARIO_SELECT)) {
        // The first scenario's row and OK by turns: choosing the row again does no harm.
        const char* pane = m_scenarioRow ? "BTN_OK" : "NLIST_ROW_00_CELLS";
        const bool awaited = m_walkWait > 0 && m_signature == m_walkSignature;
        if (!WalkClick(windowId, LAYOUT_SCENARIO_SELECT, pane))
            return false;
        if (!awaited)
            m_scenarioRow = !m_scenarioRow;
        return true;
    }
    if (IsShown(LAYOUT_TITLE_MENU) && !IsShown(LAYOUT_COMMON_YESNO_SAFE) && !IsShown(LAYOUT_COMMON_YESNO_APP))
        return WalkClick(windowId, LAYOUT_TITLE_MENU, "BTN_TITLE_MENU_01");
    return false;
}

bool CRestlessUser::StepFromTitle(uint32_t windowId) {
    // The overlay's windows and the help hold the input while they show: they are his to close at random first.
    for (int32_t slot = LAYOUT_TWITTER_POST; slot <= LAYOUT_GAME_HELP; ++slot)
        if (slot != LAYOUT_TITLE && slot != LAYOUT_EDIT_TITLE_DISPLAY && IsShown(slot))
            return false;
    if (m_door == 0)
        return StepNewGame(windowId);
    if (!IsShown(LAYOUT_TITLE_MENU) || IsShown(LAYOUT_COMMON_YESNO_SAFE) || IsShown(LAYOUT_COMMON_YESNO_APP))
        return false;
    // The saved game's door opens only once a game was saved; until then he takes the new game's.
    const bool awaited = m_walkWait > 0 && m_signature == m_walkSignature;
    const bool opened = WalkClick(windowId, LAYOUT_TITLE_MENU, m_door == 1 ? "BTN_TITLE_MENU_02" : "BTN_TITLE_MENU_00");
    if (opened && !awaited && m_door == 2 && Pick(3) == 0)
        m_door = 0;
    return opened;
}

bool CRestlessUser::StepBackToTitle(uint32_t windowId) {
    // While his last click is awaited the look is left to random input.
    if (m_walkWait > 0 && m_signature == m_walkSignature) {
        --m_walkWait;
        return false;
    }
    const auto step = [&](int32_t slot, const char* pane) { return IsShown(slot) && WalkClick(windowId, slot, pane); };
    if (m_inGame)
        return step(LAYOUT_COMMON_YESNO_SAFE, "BTN_YES") || step(LAYOUT_MAINCOMMAND_NEW_MISC, "BTN_NEW") ||
               step(LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU");
    if (m_inEditor) {
        if (step(LAYOUT_COMMON_YESNO_SAFE, "BTN_YES"))
            return true;
        for (const auto& [slot, panes] : m_panes)
            for (const CShownPanes::SPane& pane : panes)
                if (pane.visible && pane.name == "BTN_EXIT_EDIT" && step(slot, "BTN_EXIT_EDIT"))
                    return true;
    }
    return false;
}

void CRestlessUser::CountEpisodes() {
    // The editor's battlefield previews and the information command's map show the battle map too.
    const bool battle = (IsShown(LAYOUT_BTLMAP) || IsShown(LAYOUT_BTLMAP_RAIN)) && !IsShown(LAYOUT_EDIT_BG) &&
                        !IsShown(LAYOUT_INFO_MAP);
    if (battle && !m_inBattle)
        ++m_battles;
    m_inBattle = battle;
    if (battle)
        ++m_battleLooks;
    // The day shows in the battle's header, and in its second header while that shows over the first.
    const std::string day = !battle                    ? std::string()
                            : IsShown(LAYOUT_BTLINFO2) ? PaneText(LAYOUT_BTLINFO2, "ST_NITI1")
                                                       : PaneText(LAYOUT_BTLINFO, "ST_NITI1");
    if (!day.empty() && day != m_battleDay)
        ++m_battleTurns;
    if (!battle || !day.empty())
        m_battleDay = day;
    const bool game = IsShown(LAYOUT_MAINCOMMAND_NEW) || IsShown(LAYOUT_WANDER_COMMAND);
    const bool editor = IsShown(LAYOUT_EDIT_BG);
    const bool title = IsShown(LAYOUT_TITLE_MENU);
    if (game && !m_inGame) {
        ++m_gamesStarted;
        // Most game episodes are war episodes: war weighs most in them (always in the first of a run told to
        // go to war first).
        m_warEpisode = Pick(4) != 0 || m_warFirst;
        m_warFirst = false;
        Note(m_warEpisode ? "a game, a war episode" : "a game");
        m_inGame = true;
        m_inEditor = false;
        m_wantsGame = false;
    }
    if (editor && !m_inEditor) {
        ++m_editorVisits;
        m_inEditor = true;
        m_inGame = false;
    }
    if ((m_inGame || m_inEditor) && m_episodeLooks < 0)
        // A game's months and battles take long; the editor's screens are many but quickly seen. Before the
        // run's first game an editor visit is short: the command screens are what most of his looks are for.
        m_episodeLooks = m_inGame ? 1500 + Pick(2000) : m_gamesStarted == 0 ? 20 + Pick(30) : 300 + Pick(500);
    if (title && !game && !editor && (m_inGame || m_inEditor)) {
        // Back at the title: the next episode's door, drawn now.
        m_inGame = false;
        m_inEditor = false;
        m_warEpisode = false;
        m_episodeLooks = -1;
        // Until the run's first game, that is the next door.
        const int door = Pick(10);
        m_door = door < 6 || m_gamesStarted == 0 ? 0 : door < 9 ? 1 : 2;
        m_wantsGame = true;
        m_scenarioRow = false;
    }
    if (m_episodeLooks > 0)
        --m_episodeLooks;
}

bool CRestlessUser::ClickEntryMark(uint32_t windowId) {
    // The editor's battlefield previews and the information command's map number their entry hexes too; only
    // a battle waits for a click on one.
    if (IsShown(LAYOUT_EDIT_BG) || IsShown(LAYOUT_INFO_MAP))
        return false;
    std::vector<CShownPanes::SPane> marks;
    for (const auto& [slot, panes] : m_panes)
        if (slot == LAYOUT_BTLMAP || slot == LAYOUT_BTLMAP_RAIN)
            for (const CShownPanes::SPane& pane : panes)
                if (pane.visible && pane.rect.right > pane.rect.left && std::regex_match(pane.name, MarkName()))
                    marks.push_back(pane);
    if (marks.empty())
        return false;
    // The mark sits on its hex, a little right of the hex's centre: its middle is on the hex. A mark of
    // another country's entry is refused by the battle and another click awaited.
    const CShownPanes::SPane& mark = marks[static_cast<size_t>(Pick(static_cast<int>(marks.size())))];
    const int32_t x = std::clamp((mark.rect.left + mark.rect.right) / 2, 0, kWindowWidth - 1);
    const int32_t y = std::clamp((mark.rect.top + mark.rect.bottom) / 2, 0, kWindowHeight - 1);
    Note("click entry mark " + mark.name + Describe("", x, y));
    PushPress(windowId, x, y, SDL_BUTTON_LEFT);
    return true;
}

void CRestlessUser::Escape(uint32_t windowId) {
    switch (Pick(3)) {
    case 0:
        Note("key Escape");
        PushKey(windowId, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
        return;
    case 1: {
        const int32_t x = Pick(kWindowWidth);
        const int32_t y = Pick(kWindowHeight);
        Note(Describe("right click", x, y));
        PushPress(windowId, x, y, SDL_BUTTON_RIGHT);
        return;
    }
    default: {
        const std::vector<STarget> targets = Targets(true);
        if (!targets.empty()) {
            ClickTarget(windowId, targets[static_cast<size_t>(Pick(static_cast<int>(targets.size())))], false);
            return;
        }
        const int32_t x = Pick(kWindowWidth);
        const int32_t y = Pick(kWindowHeight);
        Note(Describe("click", x, y));
        PushPress(windowId, x, y, SDL_BUTTON_LEFT);
        return;
    }
    }
}

void CRestlessUser::Act(uint32_t windowId) {
    // The quit question (the window's, or the title's Exit) is answered No: the run ends only when the user is
    // told to leave. While No does not take (something opened over the question holds the input), he does other
    // things between.
    if (m_sameLooks % 3 == 0 && IsShown(LAYOUT_COMMON_YESNO_APP) && ClickNamed(windowId, LAYOUT_COMMON_YESNO_APP, "BTN_NO"))
        return;
    if (m_sameLooks % 3 == 0 && IsShown(LAYOUT_TITLE_MENU) && IsShown(LAYOUT_COMMON_YESNO_SAFE) &&
        ClickNamed(windowId, LAYOUT_COMMON_YESNO_SAFE, "BTN_NO"))
        return;
    // Between episodes he makes for one of the title's doors (a new game, the editor, a saved game), with
    // random input between; a game or the editor on, he plays freely until the episode is over, then makes
    // for the title again. A run that started roaming roams the title's screens until it comes back there.
    if (!m_wantsGame && IsShown(LAYOUT_TITLE_MENU) && !m_inGame && !m_inEditor && Pick(15) == 0)
        m_wantsGame = true;
    if (m_wantsGame && !m_inGame && !m_inEditor && m_sameLooks * 2 < m_stallLooks && Pick(10) != 0 &&
        StepFromTitle(windowId)) {
        Note("to the title's door " + std::to_string(m_door));
        return;
    }
    if (m_episodeLooks == 0 && m_sameLooks * 2 < m_stallLooks && Pick(3) != 0) {
        if (StepBackToTitle(windowId)) {
            Note("back to the title");
            return;
        }
        // Deeper in (a keypad or a list over the editor, a wizard over the command view) the ways back come
        // first: else he could roam an editor's inner screens for hundreds of looks.
        if (Pick(2) == 0) {
            Escape(windowId);
            return;
        }
    }
    // A battle waits for his army to take the field: a click on a free entry hex is the only way on, and
    // a random click seldom finds one.
    if (Pick(2) == 0 && ClickEntryMark(windowId))
        return;
    // Past half the stall budget only the ways out are tried.
    if (m_sameLooks * 2 >= m_stallLooks) {
        Escape(windowId);
        return;
    }
    // In a battle, and in a war episode's wizard, he mostly clicks what shows: keys and stray clicks there
    // mostly back out of the way to the field.
    bool warWizard = false;
    for (int32_t slot : m_shown)
        warWizard = warWizard || IsWarWizard(slot);
    const bool focused = m_inBattle || (m_inGame && m_warEpisode && warWizard);
    const int roll = focused && Pick(10) != 0 ? 0 : Pick(100);
    if (roll < 62) {
        const std::vector<STarget> targets = Targets(false);
        if (!targets.empty()) {
            std::vector<double> weights;
            for (const STarget& t : targets)
                weights.push_back(t.weight);
            std::discrete_distribution<size_t> choose(weights.begin(), weights.end());
            ClickTarget(windowId, targets[choose(Random())], false);
            return;
        }
    }
    if (roll < 70) {
        const int32_t x = Pick(kWindowWidth);
        const int32_t y = Pick(kWindowHeight);
        const bool right = roll >= 66;
        Note(Describe(right ? "right click" : "click", x, y));
        PushPress(windowId, x, y, right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
    } else if (roll < 80) {
        const SKey& key = kKeys[static_cast<size_t>(Pick(static_cast<int>(std::size(kKeys))))];
        // A picture taken in the start-up outlasts it (the overlay's picture list shows it): his walk would see
        // it after a start-up of many looks and not after one of few.
        if (!m_started && key.scancode == SDL_SCANCODE_PRINTSCREEN) {
            Note("wait");
            return;
        }
        Note(std::string("key ") + SDL_GetScancodeName(key.scancode));
        PushKey(windowId, key.scancode, key.key);
    } else if (roll < 88) {
        const SKey& key = kKeypad[static_cast<size_t>(Pick(static_cast<int>(std::size(kKeypad))))];
        Note(std::string("key ") + SDL_GetScancodeName(key.scancode));
        PushKey(windowId, key.scancode, key.key);
    } else if (roll < 91) {
        const char* text = kTexts[static_cast<size_t>(Pick(static_cast<int>(std::size(kTexts))))];
        Note(std::string("text \"") + text + "\"");
        m_input.push_back({TextInput(windowId, text)});
    } else if (roll < 94) {
        const int amount = Pick(2) == 0 ? -1 : 1;
        Note("wheel " + std::to_string(amount));
        m_input.push_back({Wheel(windowId, amount)});
    } else if (roll < 96) {
        const int32_t x0 = Pick(kWindowWidth);
        const int32_t y0 = Pick(kWindowHeight);
        const int32_t x1 = Pick(kWindowWidth);
        const int32_t y1 = Pick(kWindowHeight);
        Note(Describe("drag", x0, y0) + " to " + std::to_string(x1) + "," + std::to_string(y1));
        PushDrag(windowId, x0, y0, x1, y1);
    } else {
        Note("wait");
    }
}

void CRestlessUser::Leave(uint32_t windowId) {
    if (m_sameLooks % 3 == 0 && IsShown(LAYOUT_COMMON_YESNO_APP) && ClickNamed(windowId, LAYOUT_COMMON_YESNO_APP, "BTN_YES"))
        return;
    // From a game he goes back to the title (the misc menu's New, Yes), and from the title through its Exit
    // (Yes): the quit question met inside a game's turn does not end the program.
    if (Pick(2) == 0) {
        if (IsShown(LAYOUT_COMMON_YESNO_SAFE) && ClickNamed(windowId, LAYOUT_COMMON_YESNO_SAFE, "BTN_YES"))
            return;
        if (IsShown(LAYOUT_MAINCOMMAND_NEW_MISC) && ClickNamed(windowId, LAYOUT_MAINCOMMAND_NEW_MISC, "BTN_NEW"))
            return;
        if (IsShown(LAYOUT_MAINCOMMAND_NEW) && ClickNamed(windowId, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU"))
            return;
        if (IsShown(LAYOUT_TITLE_MENU) && ClickNamed(windowId, LAYOUT_TITLE_MENU, "BTN_TITLE_MENU_03"))
            return;
    }
    // A battle's placement holds the program until the army is on the field.
    if (Pick(2) == 0 && ClickEntryMark(windowId))
        return;
    // The window is closed as the desktop closes it, now and then; between, the user backs out of what shows.
    if (m_closeWait-- <= 0) {
        m_closeWait = 20;
        Note("close the window");
        m_input.push_back({Close(windowId)});
        return;
    }
    Escape(windowId);
}

void CRestlessUser::TraceMessages() {
    if (!m_trace)
        return;
    // The notices, questions and wizard prompts he reads, each once as it changes: what a replay needs to
    // tell why a command went nowhere.
    std::string text;
    for (const auto& [slot, panes] : m_panes)
        for (const CShownPanes::SPane& pane : panes)
            if (pane.visible && !pane.text.empty() &&
                (pane.name == "MSG_BOX_TXT" || pane.name == "TEXT_COMMON" || pane.name == "TEXT_BATTLE"))
                text += std::to_string(slot) + ": " + pane.text + "; ";
    if (text != m_lastMessages && !text.empty())
        Note("reads " + text, false);
    m_lastMessages = text;
}

bool CRestlessUser::IsShown(int32_t slot) const {
    return std::find(m_shown.begin(), m_shown.end(), slot) != m_shown.end();
}

void CRestlessUser::ForgetStartUp(uint32_t windowId) {
    // As many start-up looks as its loading took left their marks: where the pointer rests (what it hovers
    // shows), what he clicked how often, how long the screen stood or last moved, when he next closes the
    // window. The walk begins without them, the pointer in the screen's corner.
    SDL_Event corner = Motion(windowId, 0, 0, 0);
    SDL_PushEvent(&corner);
    m_signature = 0;
    m_sameLooks = 0;
    m_clicked.clear();
    m_closeWait = 0;
    m_walkSignature = 0;
    m_walkWait = 0;
    m_scenarioRow = false;
    m_places.clear();
    m_moving = false;
    m_movedAt.reset();
}

bool CRestlessUser::Look(uint32_t windowId, bool leaving) {
    size_t signature = 0;
    if (m_mainFrames) {
        const std::optional<uint64_t> frames = m_mainFrames();
        if (!frames)
            return false;
        // Until his walk begins he watches for the title's menu every frame: the walk is timed from the frame
        // it first shows, not from where his start-up's actions (as many as the start-up's loading took) left
        // his pace, and what his hand still had to do there it only lets go at once (a press or a key begun
        // on the title's menu would land in one run and not in another).
        if (!m_titleShown && program_user::Shown(m_screens, LAYOUT_TITLE_MENU)) {
            m_titleShown = true;
            m_nextActionFrame = *frames;
            for (std::vector<SDL_Event>& events : m_input)
                for (SDL_Event& event : events)
                    if (event.type == SDL_MOUSEBUTTONUP || event.type == SDL_KEYUP)
                        SDL_PushEvent(&event);
            m_input.clear();
            ForgetStartUp(windowId);
        }
        // His hand is still on the last action.
        if (!m_input.empty() || *frames < m_nextActionFrame)
            return false;
        signature = ReadScreen();
        if (m_moving)
            m_movedAt = *frames;
        if (m_movedAt && *frames < *m_movedAt + kStillFrames && *frames < m_nextActionFrame + kMostStillFrames) {
            if (m_trace)
                std::fprintf(stderr, "frame %llu: the screen moves\n", static_cast<unsigned long long>(*frames));
            return false;
        }
        m_nextActionFrame = *frames + kFramesPerAction;
        m_lookFrame = *frames;
    } else {
        if (!m_input.empty())
            return false;
        signature = ReadScreen();
    }
    ++m_looks;
    CountScreen(signature);
    if (!m_started && IsShown(LAYOUT_TITLE_MENU)) {
        m_started = true;
        m_walkStart = m_looks - 1;
        Note("the title's menu: his walk begins");
    }
    if (m_started) {
        AddToDigest(&signature, sizeof signature);
        if (m_trace)
            std::fprintf(stderr, "frame %llu look %d [%s]: screen %016llx\n",
                         static_cast<unsigned long long>(m_lookFrame), m_looks, ShownSlots().c_str(),
                         static_cast<unsigned long long>(signature));
    }
    CountEpisodes();
    TraceMessages();
    if (leaving)
        Leave(windowId);
    else
        Act(windowId);
    // Without the program's frames nobody feeds his input frame by frame: it goes at once.
    if (!m_mainFrames)
        while (FeedInput()) {
        }
    return true;
}
