#pragma once
#include <string>

// The dialogs of the posting flow, each run modally over the screen cover: the sign-in question, the PIN
// entry, the status entry and the notices. The program's are CProgramTweetFlowScreens; tests script them.
class ITweetFlowScreens {
public:
    virtual ~ITweetFlowScreens() = default;
    // The question whether to open the browser's authorise page; true only for yes.
    virtual bool AskToAuthorise(const std::string& question) = 0;
    // The PIN the page showed; false when the entry was cancelled.
    virtual bool EnterPin(const std::string& caption, std::string* pin) = 0;
    // The status, with the pictures of the catalogue's selection, which the entry may change; false when it
    // was cancelled. A status it returns is 1 to 140 counted characters (TweetText.h).
    virtual bool EnterStatus(const std::string& caption, const std::string& initialText, std::string* text) = 0;
    // A notice that closes by itself after the message wait (or on a click).
    virtual void ShowNotice(const std::string& text) = 0;
    // A notice of something the user has to act on (the settings, the network, the sign-in): it stays until
    // the user closes it.
    virtual void ShowLastingNotice(const std::string& text) { ShowNotice(text); }
};
