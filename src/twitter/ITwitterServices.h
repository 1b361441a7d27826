#pragma once

// What the application shell uses of Twitter sharing: the tweet-button manager with its overlay and the
// session. The program's are CProgramTwitterServices; CUnavailableTwitterServices stands in where a shell
// runs without sharing (tests): there is no manager and no overlay.
class ITwitterServices {
public:
    virtual ~ITwitterServices() = default;
    virtual void CreateTweetButtonManager() = 0;
    virtual void DestroyTweetButtonManager() = 0;
    virtual bool HasTweetButtonManager() = 0;
    // Creates the overlay dialog hidden, when the manager has one.
    virtual void CreateOverlay() = 0;
    // Closes the overlay dialog at once, when there is one.
    virtual void CloseOverlay() = 0;
    // One input pass of the overlay while the button is shown.
    virtual void StepOverlay() = 0;
    virtual void CreateTwitterSession() = 0;
    virtual void DestroyTwitterSession() = 0;
    virtual void ClearTwitterSession() = 0;
    // Shows or hides the tweet button's overlay (no change when already so; nothing without a manager).
    virtual void ShowTweetButton(bool show) = 0;
    // Whether the overlay shows its button (the capture-and-tweet key works only then).
    virtual bool IsTweetButtonShown() { return false; }
};

class CUnavailableTwitterServices : public ITwitterServices {
public:
    void CreateTweetButtonManager() override {}
    void DestroyTweetButtonManager() override {}
    bool HasTweetButtonManager() override { return false; }
    void CreateOverlay() override {}
    void CloseOverlay() override {}
    void StepOverlay() override {}
    void CreateTwitterSession() override {}
    void DestroyTwitterSession() override {}
    void ClearTwitterSession() override {}
    void ShowTweetButton(bool) override {}
};
