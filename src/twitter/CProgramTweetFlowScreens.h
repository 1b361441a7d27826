#pragma once
#include "twitter/ITweetFlowScreens.h"

#include <functional>

class CScreenManager;
class CScreenshotCatalog;

// The posting flow's dialogs on the program's screens: the yes/no box (slot 166), the PIN entry (165),
// the status entry (162) and the notices (167), each over the screen cover.
class CProgramTweetFlowScreens : public ITweetFlowScreens {
public:
    // choosePictures runs the picture list for the tweet (none: the status entry offers no pictures).
    CProgramTweetFlowScreens(CScreenManager& screens, CScreenshotCatalog& catalogue,
                             std::function<void()> choosePictures);

    bool AskToAuthorise(const std::string& question) override;
    bool EnterPin(const std::string& caption, std::string* pin) override;
    bool EnterStatus(const std::string& caption, const std::string& initialText, std::string* text) override;
    void ShowNotice(const std::string& text) override;
    void ShowLastingNotice(const std::string& text) override;

private:
    CScreenManager& m_screens;
    CScreenshotCatalog& m_catalogue;
    std::function<void()> m_choosePictures;
};
