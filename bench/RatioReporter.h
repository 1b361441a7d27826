#pragma once
// A console reporter that also keeps each benchmark's time per iteration (every repetition's), so that a
// program can print how two ways of doing the same work compare in one run. By default the ratio is of the
// median real times, which repetitions interleaved at random (--benchmark_enable_random_interleaving) keep
// apart from changes in the machine's load. Work that runs on the measuring thread alone can instead compare
// the least processor time of that thread: a loaded machine takes the processor away (not counted) and
// spoils caches (some repetitions run slower, the fastest does not), so that figure holds still under load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    enum class Measure {
        MedianRealTime,   // the middle wall-clock time of the repetitions
        LeastThreadTime,  // the smallest processor time of the benchmark's thread
    };

    explicit RatioReporter(Measure measure = Measure::MedianRealTime) : m_measure(measure) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times[run.benchmark_name()].push_back(m_measure == Measure::LeastThreadTime
                                                             ? run.GetAdjustedCPUTime()
                                                             : run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "label: ratio" for the time of `measured` over the time of `reference` (full benchmark names,
    // e.g. "BM_Read/real_time"), when both ran.
    void PrintRatio(const std::string& label, const std::string& measured, const std::string& reference) const {
        const auto m = m_times.find(measured);
        const auto r = m_times.find(reference);
        if (m == m_times.end() || r == m_times.end())
            return;
        const double base = Pick(r->second);
        if (base > 0)
            std::printf("%s: %.3f\n", label.c_str(), Pick(m->second) / base);
    }

private:
    double Pick(std::vector<double> times) const {
        std::sort(times.begin(), times.end());
        if (m_measure == Measure::LeastThreadTime)
            return times.front();
        const size_t n = times.size();
        return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2.0;
    }

    Measure m_measure;
    std::map<std::string, std::vector<double>> m_times;
};
