#pragma once

class CBaseView;

// The shell's own screens that come with the start-up and title flow: the start/end view, the title view,
// the start-up frame and the messenger horse. CPlaceholderShellScreens stands in until they land.
class IShellScreens {
public:
    virtual ~IShellScreens() = default;
    // VIEW_START_END, VIEW_TITLE or VIEW_STARTUP; null when that view cannot be made.
    virtual CBaseView* CreateShellView(int viewType) = 0;
    virtual void ResetHorse() = 0;
};

// Until the start-up and title screens land: the start-up frame and the start/end view are placeholders
// that keep the window open and let the user close it; there is no title view.
class CPlaceholderShellScreens : public IShellScreens {
public:
    CBaseView* CreateShellView(int viewType) override;
    void ResetHorse() override;
};
