#pragma once
#include <string_view>

// The status a tweet may carry: 1 to 140 counted characters, a Shift-JIS double-byte character counting
// one, and the pictures counting 24 together while any are attached.
inline constexpr int kTweetMinLength = 1;
inline constexpr int kTweetMaxLength = 140;
inline constexpr int kTweetPicturesLength = 24;
// The status entry holds at most this many bytes of Shift-JIS text.
inline constexpr size_t kTweetTextMaxBytes = 1000;

int TweetTextLength(std::string_view shiftJis, bool withPictures);
bool IsTweetLengthAllowed(std::string_view shiftJis, bool withPictures);
