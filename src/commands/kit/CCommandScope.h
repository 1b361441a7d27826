#pragma once
#include <cstdint>

class IScreenManager;

namespace commands {

// How a command clears the screen for its dialogs, undone on every way out of the handler, the unwinding of
// a load or a return to the title included.
enum class EScopeKind : uint8_t {
    // The command menu, the full country panel and the message line give way to the compact panel.
    Panels,
    // A command that only asks yes/no: the command menu (36) and the message line (6) are hidden.
    MenuAndLine,
};

class CCommandScope {
public:
    // Plays nothing: the handler plays its own opening sound before it opens the scope.
    CCommandScope(IScreenManager& screens, EScopeKind kind);
    ~CCommandScope();
    CCommandScope(const CCommandScope&) = delete;
    CCommandScope& operator=(const CCommandScope&) = delete;

    // Gives the screen back now (a handler that shows its report over the full panels); the destructor then
    // does nothing more.
    void Restore();

private:
    IScreenManager& m_screens;
    EScopeKind m_kind;
    bool m_open = true;
};

}  // namespace commands
