#include "twitter/TweetText.h"

#include "orvik_plume/ShiftJis.h"

int TweetTextLength(std::string_view shiftJis, bool withPictures) {
    int length = withPictures ? kTweetPicturesLength : 0;
    for (size_t i = 0; i < shiftJis.size(); ++i) {
        // A lead byte with its trail byte is one character; a lead byte cut off at the end still counts.
        if (orvik_plume::IsShiftJisLeadByte(static_cast<uint8_t>(shiftJis[i])) && i + 1 < shiftJis.size())
            ++i;
        ++length;
    }
    return length;
}

bool IsTweetLengthAllowed(std::string_view shiftJis, bool withPictures) {
    // The pictures alone make no status: the text itself must hold a character.
    if (shiftJis.empty() || shiftJis.size() > kTweetTextMaxBytes)
        return false;
    const int length = TweetTextLength(shiftJis, withPictures);
    return length >= kTweetMinLength && length <= kTweetMaxLength;
}
