#include "GlThreadClock.h"

#include <filesystem>
#include <fstream>

namespace bench {

GlThreadClock::GlThreadClock() {
    // The thread names itself when it starts, before the graphics report that they started.
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "GL") {
            m_path = (task.path() / "schedstat").string();
            return;
        }
    }
}

double GlThreadClock::Seconds() const {
    std::ifstream schedstat(m_path);
    // The first field is the time the thread ran, in nanoseconds.
    double nanoseconds = -1.0;
    if (!m_path.empty() && schedstat >> nanoseconds)
        return nanoseconds / 1e9;
    return -1.0;
}

}  // namespace bench
