#pragma once
#include <cstdint>
#include <functional>

namespace orvik_plume {

// The help picture the tweet overlay's help button shows for what the current view shows now (0-10, -1
// none). Screens that show different things name each; the program hands the topic to its sharing services,
// and without a receiver it goes nowhere.
void SetTweetHelpTopic(int32_t topic);

using TweetHelpTopicReceiver = std::function<void(int32_t topic)>;
// Installs the receiver and gives back the one it replaces.
TweetHelpTopicReceiver SetTweetHelpTopicReceiver(TweetHelpTopicReceiver receiver);

}  // namespace orvik_plume
