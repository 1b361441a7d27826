#include "orvik_plume/TweetHelpTopic.h"

#include <utility>

namespace orvik_plume {

namespace {

// Main thread only, like the screens that name the topic.
TweetHelpTopicReceiver& Receiver() {
    static TweetHelpTopicReceiver receiver;
    return receiver;
}

}  // namespace

void SetTweetHelpTopic(int32_t topic) {
    if (Receiver())
        Receiver()(topic);
}

TweetHelpTopicReceiver SetTweetHelpTopicReceiver(TweetHelpTopicReceiver receiver) {
    return std::exchange(Receiver(), std::move(receiver));
}

}  // namespace orvik_plume
