// A failure the restless player finds is replayed in a new process from the seed it printed
// (kv_restless_player --seed S ...): two processes of one seed, started at other moments of the machine's
// clocks and calendar, with other scratch homes and addresses, walk alike however long their start-ups took.
// Here the player's program runs twice side by side, the second held in its start-up (the content scan
// answers busy) for more frames than the first's whole walk takes looks, as a loaded machine holds it, and the
// walks' digests (each look's screen and each action from the title's menu on) must agree; the seed's short
// editor visit takes a screenshot and its war shows the map's flares, what the machine's calendar and its
// clock's own reading would part.
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct SProcessRun {
    int status = -1;
    std::string log;     // what it printed: the seed, and the summary with the walk's digest
    std::string trace;   // every action, each with its frame
    std::string digest;  // empty when the summary did not print one
};

// The walk's actions from the title's menu on, without their frames and looks (which count the start-up's).
std::vector<std::string> WalkLines(const std::string& trace) {
    std::vector<std::string> walk;
    std::istringstream lines(trace);
    bool begun = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("frame "))
            continue;
        begun = begun || line.find("his walk begins") != std::string::npos;
        const size_t slots = line.find('[');
        if (begun && slots != std::string::npos)
            walk.push_back(line.substr(slots));
    }
    return walk;
}

TEST(RestlessProcessReplay, TwoProcessesOfOneSeedWalkAlike) {
    test_support::TempFolder folder;
    constexpr int kLooks = 120;
    const std::string arguments = " --seed 20261216 --frames " + std::to_string(kLooks) + " --war-first --editor-first";
    // The held start-up's looks (about five frames each) outnumber the walk's: its looks must not be taken
    // from the walk's.
    const std::string startUps[2] = {"", " --start-up-frames " + std::to_string(6 * kLooks)};
    SProcessRun runs[2];
    std::vector<std::thread> processes;
    for (int i = 0; i < 2; ++i) {
        // The second starts a second later: its clocks read otherwise than the first's all along (the map's
        // flares go through a cycle of about two seconds).
        if (i == 1)
            std::this_thread::sleep_for(std::chrono::seconds(1));
        processes.emplace_back([&, i] {
            const std::filesystem::path out = folder.Path() / ("run" + std::to_string(i) + ".log");
            const std::filesystem::path err = folder.Path() / ("run" + std::to_string(i) + ".trace");
            const std::string command = "KV_RESTLESS_TRACE=1 '" + std::string(KV_RESTLESS_PLAYER) + "'" + arguments +
                                        startUps[i] + " >'" + out.string() + "' 2>'" + err.string() + "'";
            runs[i].status = std::system(command.c_str());
            runs[i].log = ReadText(out);
            runs[i].trace = ReadText(err);
        });
    }
    for (std::thread& process : processes)
        process.join();
    const std::regex digest("walk digest ([0-9a-f]{16})");
    for (SProcessRun& run : runs) {
        ASSERT_EQ(run.status, 0) << run.log;
        std::smatch found;
        ASSERT_TRUE(std::regex_search(run.log, found, digest)) << run.log;
        run.digest = found.str(1);
        // It reached a game's command view and went on in it, and drew no frame the run did not ask for.
        EXPECT_NE(run.log.find(":MAINCOMMAND_NEW("), std::string::npos) << run.log;
        EXPECT_NE(run.log.find(" 0 frames drawn unasked"), std::string::npos) << run.log;
    }
    // The held start-up looked more often than the walk does.
    std::smatch begun;
    const std::regex walkBegins("look ([0-9]+) [^\n]*his walk begins");
    ASSERT_TRUE(std::regex_search(runs[1].trace, begun, walkBegins));
    EXPECT_GT(std::stoi(begun.str(1)), kLooks);
    if (runs[0].digest == runs[1].digest)
        return;
    // Where they parted, with what led to it.
    const std::vector<std::string> first = WalkLines(runs[0].trace);
    const std::vector<std::string> second = WalkLines(runs[1].trace);
    const size_t common = std::min(first.size(), second.size());
    size_t parted = 0;
    while (parted < common && first[parted] == second[parted])
        ++parted;
    std::string context;
    for (size_t i = parted >= 5 ? parted - 5 : 0; i < std::min(parted + 3, common); ++i)
        context += "  first:  " + first[i] + "\n  second: " + second[i] + "\n";
    ADD_FAILURE() << "the walks' digests differ (" << runs[0].digest << ", " << runs[1].digest
                  << "); the actions part at " << parted << " of " << first.size() << " and " << second.size()
                  << (parted == common && first.size() == second.size() ? " (only the screens differ)" : "")
                  << ":\n"
                  << context;
}

}  // namespace
