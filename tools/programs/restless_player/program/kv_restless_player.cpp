// The restless player's long run: the whole program under a scratch home, given to a random user for a number
// of input frames (looks) drawn from a seed.
//   kv_restless_player [--frames N] [--seed S] [--look-ms M] [--stall-looks L] [--war-first] [--editor-first]
//                      [--looks-for-a-battle B] [--start-up-frames F] [--most-growth-mb M]
// Without --seed the seed comes from the clock; it is printed either way, so a failure can be replayed. With
// --war-first his first episode is a new game at war whatever his generator draws, and with --editor-first a
// short editor visit comes before it (as in the short run); with --looks-for-a-battle he goes on past his frames
// until he has entered a battle, up to B looks in all. With --start-up-frames the start-up waits on the content
// scan through F frames at least, as on a loaded machine (his walk from the title's menu on is the same however
// long the start-up took; a start-up that shows one screen through L looks fails as any screen does, so F stays
// under about five frames a look). --look-ms lets that much real time pass at each look (to watch a run; the program's
// clock moves with its frames whatever it is). The program's memory is printed once a game's first month has
// passed and when he leaves; its C++ heap in use may grow by --most-growth-mb M between the two (100 unless given,
// 0 to not check).
// Exit code 0 when the run passed, 1 when it failed (what happened is printed), 2 on a wrong argument.
#include "RestlessRun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace {

// What a long run's C++ heap in use may grow by after the first month, in MB: the screens he opens then (battles
// and a second game among them: some 50 to 85 MB) and the targets hidden screens keep, with room to spare.
constexpr double kMostGrowthMb = 100.0;

std::optional<long> Number(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0)
        return std::nullopt;
    return value;
}

// The run's home: a fresh folder under the system's temporary folder, removed afterwards unless asked to keep.
class CScratchHome {
public:
    CScratchHome() {
        std::error_code error;
        const auto base = std::filesystem::temp_directory_path(error);
        char name[64];
        std::snprintf(name, sizeof name, "kv_restless_%ld",
                      static_cast<long>(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000000));
        m_path = (error ? std::filesystem::path("/tmp") : base) / name;
        std::filesystem::create_directories(m_path / "config", error);
        setenv("HOME", m_path.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_path / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", m_path.c_str(), 1);
    }
    ~CScratchHome() {
        std::error_code error;
        if (std::getenv("KV_RESTLESS_KEEP_HOME") == nullptr)
            std::filesystem::remove_all(m_path, error);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace

int main(int argc, char** argv) {
    SRestlessOptions options;
    options.looks = 5000;
    options.mostGrowthMb = kMostGrowthMb;
    options.seed = static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const char* const usage =
        "usage: %s [--frames N] [--seed S] [--look-ms M] [--stall-looks L] [--war-first] [--editor-first] "
        "[--looks-for-a-battle B] [--start-up-frames F] [--most-growth-mb M] [--check-frames]\n";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--war-first") {
            options.warFirst = true;
            continue;
        }
        if (arg == "--editor-first") {
            options.editorFirst = true;
            continue;
        }
        if (arg == "--check-frames") {
            options.checkFrames = true;
            continue;
        }
        const std::optional<long> value = i + 1 < argc ? Number(argv[i + 1]) : std::nullopt;
        if (!value) {
            std::fprintf(stderr, usage, argv[0]);
            return 2;
        }
        if (arg == "--frames" || arg == "--looks")
            options.looks = static_cast<int>(*value);
        else if (arg == "--seed")
            options.seed = static_cast<uint32_t>(*value);
        else if (arg == "--look-ms")
            options.lookMs = static_cast<int>(*value);
        else if (arg == "--stall-looks")
            options.stallLooks = static_cast<int>(*value);
        else if (arg == "--looks-for-a-battle")
            options.looksForABattle = static_cast<int>(*value);
        else if (arg == "--start-up-frames")
            options.startUpFrames = static_cast<int>(*value);
        else if (arg == "--most-growth-mb")
            options.mostGrowthMb = static_cast<double>(*value);
        else {
            std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
            return 2;
        }
        ++i;
    }
    if (std::getenv("SDL_VIDEODRIVER") == nullptr)
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (std::getenv("SDL_AUDIODRIVER") == nullptr)
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    CScratchHome home;
    std::fprintf(stdout, "home: %s\n", home.Path().c_str());
    const SRestlessResult result = RunRestless(options, stdout);
    return result.passed ? 0 : 1;
}
