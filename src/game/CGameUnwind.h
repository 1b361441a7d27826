#pragma once
#include <exception>

// The unwind that the headless frame pump and game flow throw where the program's frame pump throws the
// application's own exception: it leaves the rules mid-step, as a load or a return to the title does.
class CGameUnwind : public std::exception {
public:
    const char* what() const noexcept override { return "game unwound"; }
};
