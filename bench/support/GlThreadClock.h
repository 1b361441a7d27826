#pragma once
#include <string>

namespace bench {

// CPU time of the process's thread named "GL" (the one that makes every OpenGL call, and on a software
// renderer without worker threads also rasterises), from the kernel's scheduler record; negative when
// there is no such thread.
class GlThreadClock {
public:
    GlThreadClock();
    bool Found() const { return !m_path.empty(); }
    double Seconds() const;

private:
    std::string m_path;
};

}  // namespace bench
