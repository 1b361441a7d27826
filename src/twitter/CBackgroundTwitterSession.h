#pragma once
#include "twitter/ITwitterSession.h"

#include <functional>

// Runs each request-making call of a session on a thread of its own, so that the thread that draws the
// frames and takes the clicks never waits on the network. Meanwhile the caller's wait runs on the calling
// thread (the program's: a notice that says a request is under way, with frames pumped, which a click
// leaves); when the user leaves it, the request is cancelled and the call fails with kCancelled.
//
// The calls that touch only the disk or the keyring run where they are called.
class CBackgroundTwitterSession : public ITwitterSession {
public:
    // Called on the calling thread while a request runs: keeps going until finished() turns true (then it
    // returns true) or the user leaves (false).
    using Wait = std::function<bool(const std::function<bool()>& finished)>;

    CBackgroundTwitterSession(ITwitterSession& inner, Wait wait);

    bool ReadTokenFile() override { return m_inner.ReadTokenFile(); }
    void CreateClient() override { m_inner.CreateClient(); }
    void DestroyClient() override { m_inner.DestroyClient(); }
    bool OpenAuthorizePage() override { return m_inner.OpenAuthorizePage(); }
    bool SetPin(const char* pin) override { return m_inner.SetPin(pin); }
    void DeleteTokenFile() override { m_inner.DeleteTokenFile(); }

    int SignIn() override;
    bool RequestAccessToken() override;
    int PostText(const char* text) override;
    int PostWithPictures(const char* text, const std::string names[], const uint64_t sizes[], int count) override;

    EFailure LastFailure() const override;
    void Cancel() override { m_inner.Cancel(); }

private:
    // Runs work on a worker thread and waits as above; the worker is always joined before it returns or
    // lets an exception of the wait pass on.
    int Run(const std::function<int()>& work);

    ITwitterSession& m_inner;
    Wait m_wait;
    bool m_left = false;
};
