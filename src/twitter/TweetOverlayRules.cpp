/*
 * Decides from plain values what the overlay offers, without touching a pane or a view. A
 * main-frame view type becomes a view kind, which picks the menu kind and so its message lines,
 * and later turns the chosen position into an action. Only the position links a line to its
 * action, so TweetMenuLines and the tables in TweetMenuAction must keep the same order.
 */
#include "twitter/TweetOverlayRules.h"

#include "app/util/AppTypes.h"

STweetButtons ComputeTweetButtons(const STweetOverlayContext& context) {
    // The range test relies on the three game views having adjacent kinds, 1 to 3. With all rulers
    // played by the computer in a running game on kind 1, config shows and help and pop are
    // hidden, even if there is a help topic.
    const bool watching = context.allComputer && context.gameRunning && context.viewKind >= kTweetViewCommand &&
                          context.viewKind <= kTweetViewWander;
    STweetButtons buttons;
    buttons.config = watching;
    buttons.help = context.helpTopic != -1 && !watching;
    buttons.pop = !watching;
    buttons.popSkinRow = context.tipsOn ? kTweetPopSkinOn : kTweetPopSkinOff;
    return buttons;
}

int TweetViewKindOfView(int32_t viewType) {
    switch (viewType) {
    case VIEW_COMMAND: return kTweetViewCommand;
    case VIEW_HEX_WAR: return kTweetViewHexBattle;
    case VIEW_WANDER: return kTweetViewWander;
    default: return kTweetViewNone;
    }
}

// Topic 0 is a real topic, so "none" has to be -1 here, whereas 0 means none among the view kinds.
// No view type leads to topic 9.
int TweetHelpTopicOfView(int32_t viewType) {
    switch (viewType) {
    case VIEW_COMMAND:
    case VIEW_WANDER: return 0;
    case VIEW_HEX_WAR: return 1;
    case VIEW_EDIT_NEW_GENERAL: return 2;
    case VIEW_EDIT_BATTLEFIELD: return 3;
    case VIEW_EDIT_SCENARIO_MENU: return 4;
    case VIEW_EDIT_SCENARIO_CONFIG: return 5;
    case VIEW_EDIT_INFLUENCE: return 6;
    case VIEW_EDIT_COUNTRY: return 7;
    case VIEW_EDIT_GENERAL: return 8;
    case VIEW_EDIT_ITEM: return 10;
    default: return -1;
    }
}

int TweetMenuKind(int viewKind) {
    return viewKind == kTweetViewHexBattle ? 4 : 3;
}

std::array<uint32_t, 4> TweetMenuLines(int menuKind, bool fastMode) {
    if (menuKind == 4)
        return {1731, 1733, 0, 0};
    // Only the first line depends on the mode: 6 while fast mode is on, 2582 while it is off.
    return {fastMode ? 6u : 2582u, 1731, 1732, 1733};
}

ETweetMenuAction TweetMenuAction(int viewKind, int entry) {
    static constexpr ETweetMenuAction kCommand[4] = {ETweetMenuAction::kToggleFastMode, ETweetMenuAction::kBackToTitle,
                                                     ETweetMenuAction::kExitWithDelegation, ETweetMenuAction::kAppExit};
    static constexpr ETweetMenuAction kWander[4] = {ETweetMenuAction::kToggleFastMode, ETweetMenuAction::kBackToTitle,
                                                    ETweetMenuAction::kDelegateToComputer, ETweetMenuAction::kWanderQuit};
    static constexpr ETweetMenuAction kBattle[2] = {ETweetMenuAction::kBattleReturnToTitle,
                                                    ETweetMenuAction::kBattleQuit};
    // Keeps a negative position from indexing the tables; the upper bound is tested per view, as
    // entry 2 exists on the command view but not on the hex battle.
    if (entry < 0)
        return ETweetMenuAction::kNone;
    switch (viewKind) {
    case kTweetViewCommand: return entry < 4 ? kCommand[entry] : ETweetMenuAction::kNone;
    case kTweetViewWander: return entry < 4 ? kWander[entry] : ETweetMenuAction::kNone;
    case kTweetViewHexBattle: return entry < 2 ? kBattle[entry] : ETweetMenuAction::kNone;
    default: return ETweetMenuAction::kNone;
    }
}
