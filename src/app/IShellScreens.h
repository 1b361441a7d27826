#pragma once

class CBaseView;

// The shell's own screens that come with the start-up and title flow: the start/end view, the title view,
// the start-up frame and the messenger horse. The program's are CProgramShellScreens; CPlaceholderShellScreens
// keeps the window open without them (tests of the shell).
class IShellScreens {
public:
    virtual ~IShellScreens() = default;
    // VIEW_START_END, VIEW_TITLE or VIEW_STARTUP; null when that view cannot be made.
    virtual CBaseView* CreateShellView(int viewType) = 0;
    virtual void ResetHorse() = 0;
};

// Placeholders for the start-up frame and the start/end view that keep the window open and let the user
// close it; there is no title view.
class CPlaceholderShellScreens : public IShellScreens {
public:
    CBaseView* CreateShellView(int viewType) override;
    void ResetHorse() override;
};
