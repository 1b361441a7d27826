#include "app/program/CMainThreadTurn.h"

void CMainThreadTurn::Take() {
    m_lock.lock();
    m_holder.store(std::this_thread::get_id());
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
        m_turn->Take();
}
