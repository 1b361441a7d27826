#pragma once
#include <cstdint>

// Sharing's own texts, which no data set gives (Shift-JIS): labels and notices beside the message lines.
enum ETwitterText : uint32_t {
    TWITTER_TEXT_TIPS_ON,  // the tips button while tips are on
    TWITTER_TEXT_TIPS_OFF,  // the tips button while tips are off
    TWITTER_TEXT_NOT_CONFIGURED,  // posting without a consumer key pair in the settings
    TWITTER_TEXT_STATUS_LENGTH,  // the status entry's counter
    TWITTER_TEXT_PICTURES,  // the status entry's count of attached pictures
    TWITTER_TEXT_UNREACHABLE,  // the service could not be reached or did not answer: the network, not the account
    TWITTER_TEXT_BUSY,  // shown while a request waits; a click leaves it
    TWITTER_TEXT_CANCELLED,  // after the user left a request
    TWITTER_TEXT_NO_BROWSER,  // the authorise page could not be opened: no browser could be started
    TWITTER_TEXT_REQUEST_REFUSED,  // the service refused the request token: the consumer pair in the settings
    TWITTER_TEXT_LINK_UNDONE,  // the service refused the stored pair: the link was undone, sign in again
    TWITTER_TEXT_CERTIFICATE_REFUSED,  // the server's certificate was refused: nothing was sent
    TWITTER_TEXT_COUNT
};

// The text; "" for a value out of range.
const char* GetTwitterText(ETwitterText text);
