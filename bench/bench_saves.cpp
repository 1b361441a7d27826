// Saving and loading a game of the demo world through the save-data manager, its worker and the file jobs,
// against writing and reading the same file's bytes with plain write, fsync and rename. Prints the save's time
// over the plain write's and the median time of one load (goals: under 1.5, and under 20 ms).
#include "util/AppStrings.h"
#include "data/CFileJobManager.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/CSaveDataManager.h"
#include "data/CSaveLoadWorker.h"
#include "data/SOptionData.h"
#include "data/UserDocuments.h"
#include "game/CRunningGame.h"
#include "game/CRunningGameSaveSide.h"
#include "game/GameImages.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/ReadWholeFile.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A demo game with its save side, in a scratch home whose Documents folder takes the saves.
struct SSaveBench {
    // Every member is already constructed when this body runs, so only work done from here on sees
    // the scratch HOME. The two variables are set before the strings are loaded and the first slot
    // header is written, so that the paths built from them lie in the scratch folder.
    SSaveBench() {
        char pattern[] = "/tmp/kv_bench_saves_XXXXXX";
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // array; afterwards it holds the real folder name, which home and HOME both take.
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        home = pattern;
        setenv("HOME", pattern, 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        if (!LoadAppStrings())
            std::abort();
        std::vector<uint8_t> text;
        if (!kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + "/assets/world.txt", text))
            std::abort();
        const std::vector<uint8_t> bytes =
            kvtools::BuildDemoScenario(kvtools::ParseDemoWorld(std::string(text.begin(), text.end())));
        auto image = std::make_unique<CScenarioImage>();
        // The copy is capped at the image's size, so a longer scenario cannot write past the end
        // of bytes.
        std::memcpy(image->bytes, bytes.data(), std::min<size_t>(bytes.size(), CScenarioImage::SIZE));
        if (UnpackIntoRunningGame(*image, game, true) != EImageFault::None)
            std::abort();
        manager.SetRunningGameSide(&side);
        SSaveSlotHeader header{};
        // Slot 4 has to agree in three places: this header, SetSlotNumber below, and the name
        // PlayData04.dat that the plain benchmarks read.
        header.slot = 4;
        std::strcpy(header.comment, "bench");
        std::strcpy(header.date, "200/1");
        std::strcpy(header.rulerName, "ruler");
        std::strcpy(header.savedTime, "2026/12/15 10:00");
        uint32_t error = 0;
        if (!manager.SetSlotHeader(header, error))
            std::abort();
        manager.SetSlotNumber(4);
        fs::create_directories(home / "plain");
    }
    ~SSaveBench() {
        // With an error_code, remove_all reports a failed clean-up instead of throwing out of the
        // destructor.
        std::error_code error;
        fs::remove_all(home, error);
    }

    // Runs one file job from start to end on the calling thread's clock: a job that cannot start
    // gives false at once, otherwise the thread yields until the job is no longer busy and returns
    // its result.
    bool Run(int32_t op) {
        if (!jobs.Start(op, SAVE_DATA_GAME_SLOT))
            return false;
        while (jobs.IsBusy())
            std::this_thread::yield();
        return jobs.GetResult();
    }

    fs::path home;
    CRunningGame game;
    // Declaration order matters from here: side refers to game, manager to options and store,
    // worker and jobs to manager. Members are built top down and destroyed bottom up, so whatever
    // is referred to outlives its user.
    CRunningGameSaveSide side{game};
    SOptionData options{};
    CRegisteredGeneralStore store;
    CSaveDataManager manager{options, store};
    CSaveLoadWorker worker{manager};
    CFileJobManager jobs{manager, worker, 99};
};

// Built on the first call and shared by all the benchmarks and the median, so the demo world is
// unpacked once; the scratch folder is removed when statics are destroyed after main.
SSaveBench& Bench() {
    static SSaveBench bench;
    return bench;
}

// The saved file's bytes, written the plain way: a temporary file, fsync, rename over the old one; with
// syncFolder, the folder is synced after the rename too (what makes the rename itself durable).
bool PlainWrite(const fs::path& folder, const std::vector<uint8_t>& bytes, bool syncFolder = false) {
    // The temporary file lies in the target's own folder because rename replaces a file atomically
    // only within one file system.
    const fs::path temporary = folder / "plain.tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from what was taken: of 10000
    // bytes, after a first 4096 the next call asks for 5904. An error or zero leaves written
    // short, which makes ok false.
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    // fsync runs only when every byte was taken, and the descriptor is closed on either outcome
    // before the rename.
    const bool ok = written == bytes.size() && fsync(fd) == 0;
    close(fd);
    if (!ok || rename(temporary.c_str(), (folder / "plain.dat").c_str()) != 0)
        return false;
    if (!syncFolder)
        return true;
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd < 0)
        return false;
    const bool synced = fsync(folderFd) == 0;
    close(folderFd);
    return synced;
}

// Needs a finished save, which callers get through SavedOnce; a file that cannot be read ends the
// program.
std::vector<uint8_t> SavedFile() {
    std::vector<uint8_t> bytes;
    const fs::path file = GetSaveFolderPath() / GetAppString(APP_STRING_PLAY_FOLDER) / "PlayData04.dat";
    if (!kvtools::ReadWholeFile(file.string(), bytes))
        std::abort();
    return bytes;
}

void BM_SaveGame(benchmark::State& state) {
    SSaveBench& bench = Bench();
    for (auto _ : state)
        if (!bench.Run(FILE_JOB_FILL_AND_WRITE))
            state.SkipWithError("the save failed");
}
// Real time, since the calling thread only waits while the job runs. It also adds "/real_time" to
// the benchmark's name, which main's ratios look up.
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game saved once, so that its file is there to compare with; false (and the benchmark skipped) if not.
bool SavedOnce(benchmark::State& state) {
    if (Bench().Run(FILE_JOB_FILL_AND_WRITE))
        return true;
    state.SkipWithError("the save failed");
    return false;
}

void TimePlainWrites(benchmark::State& state, bool syncFolder) {
    if (!SavedOnce(state))
        return;
    // Read before the loop, so that only the writing is timed.
    const std::vector<uint8_t> bytes = SavedFile();
    for (auto _ : state)
        if (!PlainWrite(Bench().home / "plain", bytes, syncFolder))
            state.SkipWithError("the plain write failed");
}

void BM_PlainWrite(benchmark::State& state) { TimePlainWrites(state, false); }
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainWriteSyncedFolder(benchmark::State& state) { TimePlainWrites(state, true); }
BENCHMARK(BM_PlainWriteSyncedFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadGame(benchmark::State& state) {
    SSaveBench& bench = Bench();
    if (!SavedOnce(state))
        return;
    for (auto _ : state)
        if (!bench.Run(FILE_JOB_READ_SAVE))
            state.SkipWithError("the load failed");
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainRead(benchmark::State& state) {
    if (!SavedOnce(state))
        return;
    const fs::path file = GetSaveFolderPath() / GetAppString(APP_STRING_PLAY_FOLDER) / "PlayData04.dat";
    for (auto _ : state) {
        // A fresh vector in each pass, so its allocation counts as part of the plain read.
        std::vector<uint8_t> bytes;
        if (!kvtools::ReadWholeFile(file.string(), bytes))
            state.SkipWithError("the plain read failed");
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// The median of single loads, in milliseconds.
double MedianLoadMs() {
    // Saves first so that there is a file to load, then times each load separately. A failed save
    // or load gives -1, which main prints as the result.
    SSaveBench& bench = Bench();
    if (!bench.Run(FILE_JOB_FILL_AND_WRITE))
        return -1;
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!bench.Run(FILE_JOB_READ_SAVE))
            return -1;
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // With 21 sorted times this is index 10, with ten times on either side, so a few slow loads do
    // not shift the result.
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These names must match the registered ones, suffix included; a renamed benchmark or a
    // dropped UseRealTime needs the same change here.
    reporter.PrintRatio("save / plain write time", "BM_SaveGame/real_time", "BM_PlainWrite/real_time");
    reporter.PrintRatio("save / plain write with the folder synced, time", "BM_SaveGame/real_time",
                        "BM_PlainWriteSyncedFolder/real_time");
    std::printf("load game: %.2f\n", MedianLoadMs());
    benchmark::Shutdown();
    return 0;
}
