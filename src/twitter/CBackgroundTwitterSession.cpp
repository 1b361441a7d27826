#include "twitter/CBackgroundTwitterSession.h"

#include <atomic>
#include <thread>
#include <utility>

CBackgroundTwitterSession::CBackgroundTwitterSession(ITwitterSession& inner, Wait wait)
    : m_inner(inner), m_wait(std::move(wait)) {}

int CBackgroundTwitterSession::Run(const std::function<int()>& work) {
    m_left = false;
    if (!m_wait)
        return work();
    std::atomic<bool> done{false};
    int result = 0;
    std::thread worker([&] {
        result = work();
        done.store(true);
    });
    bool finished = false;
    try {
        finished = m_wait([&done] { return done.load(); });
    } catch (...) {
        // The program unwinds out of the wait (the window closed, back to the title): the request is
        // cancelled and its worker joined before the unwinding goes on, as a thread left running would end
        // the program.
        m_inner.Cancel();
        worker.join();
        throw;
    }
    if (!finished && !done.load()) {
        // The transfer ends at libcurl's next progress call; the worker is then joined at once.
        m_inner.Cancel();
        m_left = true;
    }
    worker.join();
    return result;
}

int CBackgroundTwitterSession::SignIn() {
    return Run([this] { return m_inner.SignIn(); });
}

bool CBackgroundTwitterSession::RequestAccessToken() {
    return Run([this] { return m_inner.RequestAccessToken() ? 1 : 0; }) != 0;
}

int CBackgroundTwitterSession::PostText(const char* text) {
    return Run([this, text] { return m_inner.PostText(text); });
}

int CBackgroundTwitterSession::PostWithPictures(const char* text, const std::string names[], const uint64_t sizes[],
                                                int count) {
    return Run([=, this] { return m_inner.PostWithPictures(text, names, sizes, count); });
}

ITwitterSession::EFailure CBackgroundTwitterSession::LastFailure() const {
    return m_left ? EFailure::kCancelled : m_inner.LastFailure();
}
