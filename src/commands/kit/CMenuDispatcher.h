#pragma once
#include <cstdint>

namespace commands {

// The state both map views share around their menus: the guard against running the dispatch again from
// inside a command (every dialog pumps frames, and the pump calls the view's frame step), and the sub-menu
// a command asked to reopen on the next frame.
class CMenuDispatcher {
public:
    static constexpr int32_t kNoSubMenu = 173;

    // Held for one pass of the dispatch; a second guard while one is held does not enter. The busy flag is
    // cleared on every way out, the unwinding of the frame pump's exception included.
    class CGuard {
    public:
        explicit CGuard(CMenuDispatcher& dispatcher) : m_dispatcher(dispatcher), m_entered(!dispatcher.m_busy) {
            if (m_entered)
                m_dispatcher.m_busy = true;
        }
        ~CGuard() {
            if (m_entered)
                m_dispatcher.m_busy = false;
        }
        CGuard(const CGuard&) = delete;
        CGuard& operator=(const CGuard&) = delete;
        explicit operator bool() const { return m_entered; }

    private:
        CMenuDispatcher& m_dispatcher;
        bool m_entered;
    };

    bool IsBusy() const { return m_busy; }
    bool HasPendingSubMenu() const { return m_pendingSubMenu != kNoSubMenu; }
    void SetPendingSubMenu(int32_t slot) { m_pendingSubMenu = slot; }
    // The pending sub-menu's slot, reset to none.
    int32_t TakePendingSubMenu() {
        const int32_t slot = m_pendingSubMenu;
        m_pendingSubMenu = kNoSubMenu;
        return slot;
    }

private:
    bool m_busy = false;
    int32_t m_pendingSubMenu = kNoSubMenu;
};

}  // namespace commands
