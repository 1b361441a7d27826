#pragma once

namespace orvik_plume {

class CException {
public:
    virtual ~CException() = default;
};

// Unwinds nested waits (dialogs, turn loops, timed pauses) back to the main loop. It carries nothing: it
// is thrown as a null pointer of its type and catchers only test the type. Only the main loop catches it.
class CUserException : public CException {};

[[noreturn]] inline void ThrowUserException() { throw static_cast<CUserException*>(nullptr); }

}  // namespace orvik_plume
