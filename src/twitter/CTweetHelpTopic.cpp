#include "twitter/CTweetHelpTopic.h"

#include "twitter/TweetOverlayRules.h"

void CTweetHelpTopic::Set(int32_t viewType, int topic) {
    m_view = viewType;
    m_topic = topic >= -1 && topic < kTweetHelpTopicCount ? topic : -1;
}

int CTweetHelpTopic::For(int32_t viewType) {
    // Another view came since: its type decides until it names one itself.
    if (viewType != m_view)
        m_view = kNoView;
    return m_view == kNoView ? TweetHelpTopicOfView(viewType) : m_topic;
}
