#include "app/program/CMainThreadTurn.h"

#include <chrono>

namespace {

// How long the main thread waits, at most, for a watcher to come in before it takes its turn back: a few
// frames, so that a watcher that never gets going cannot stall the program.
constexpr auto kWatcherGrace = std::chrono::milliseconds(100);

}  // namespace

void CMainThreadTurn::CWatch::lock() {
    m_turn.m_watchersWaiting.fetch_add(1);
    m_turn.m_lock.lock();
    m_turn.m_watchersWaiting.fetch_sub(1);
}

void CMainThreadTurn::Take() {
    m_lock.lock();
    m_holder.store(std::this_thread::get_id());
}

void CMainThreadTurn::TakeBack() {
    const auto until = std::chrono::steady_clock::now() + kWatcherGrace;
    while (m_watchersWaiting.load() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    Take();
}

void CMainThreadTurn::GiveUp() {
    m_holder.store(std::thread::id{});
    m_lock.unlock();
}

CMainThreadTurn::CHeld::CHeld(CMainThreadTurn* turn) : m_turn(turn) {
    if (m_turn != nullptr)
        m_turn->Take();
}

CMainThreadTurn::CHeld::~CHeld() {
    if (m_turn != nullptr && m_turn->HeldHere())
        m_turn->GiveUp();
}

CMainThreadTurn::COpen::COpen(CMainThreadTurn* turn) {
    if (turn != nullptr && turn->HeldHere()) {
        m_turn = turn;
        m_turn->GiveUp();
    }
}

CMainThreadTurn::COpen::~COpen() {
    if (m_turn != nullptr)
        m_turn->TakeBack();
}
