#pragma once
#include <array>
#include <cstdint>

// The rules of the tweet button's overlay that do not need its panes: which of its buttons show, which
// small menu it offers on which view, and what each entry does there.

// The game views the overlay follows: 0 none, 1 the command view, 2 the hex battle, 3 the wandering view.
inline constexpr int kTweetViewNone = 0;
inline constexpr int kTweetViewCommand = 1;
inline constexpr int kTweetViewHexBattle = 2;
inline constexpr int kTweetViewWander = 3;
inline constexpr int kTweetHelpTopicCount = 11;  // help pictures 0-10; -1 none

struct STweetOverlayContext {
    bool allComputer = false;  // the computer plays every ruler
    bool gameRunning = false;
    int viewKind = kTweetViewNone;
    int helpTopic = -1;
    bool tipsOn = false;
};

struct STweetButtons {
    bool config = false;  // the small menu
    bool help = false;
    bool pop = true;      // tips on / off
    uint32_t popSkinRow = 53;
};
inline constexpr uint32_t kTweetPopSkinOn = 52;
inline constexpr uint32_t kTweetPopSkinOff = 53;

// While the computer plays every ruler on a game view only the menu shows; otherwise help (when the screen
// has a topic) and the tips switch.
STweetButtons ComputeTweetButtons(const STweetOverlayContext& context);

// The view kind and help topic of a main-frame view type (EViewType): -1 / 0 for screens that have none.
int TweetViewKindOfView(int32_t viewType);
int TweetHelpTopicOfView(int32_t viewType);

// The small menu: kind 4 (two entries) on the hex battle, else kind 3 (four).
int TweetMenuKind(int viewKind);
// The message lines of the menu's entries (0 where the kind has no entry).
std::array<uint32_t, 4> TweetMenuLines(int menuKind, bool fastMode);

enum class ETweetMenuAction {
    kNone,
    kToggleFastMode,
    kBackToTitle,          // the command and wandering views: back to the title after confirmation
    kExitWithDelegation,   // the command view: hand the countries to the computer and leave
    kDelegateToComputer,   // the wandering view
    kAppExit,              // the command view
    kWanderQuit,           // the wandering view asks to quit
    kBattleReturnToTitle,  // the hex battle asks to return to the title
    kBattleQuit,           // the hex battle asks to quit
};
ETweetMenuAction TweetMenuAction(int viewKind, int entry);
