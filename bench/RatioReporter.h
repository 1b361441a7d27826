#pragma once
// A console reporter that also keeps each benchmark's real time per iteration (every repetition's), so that a
// program can print how two ways of doing the same work compare in one run: the ratio of the medians, which
// repetitions interleaved at random (--benchmark_enable_random_interleaving) keep apart from changes in the
// machine's load.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "label: ratio" for the time of `measured` over the time of `reference` (full benchmark names,
    // e.g. "BM_Read/real_time"), when both ran.
    void PrintRatio(const std::string& label, const std::string& measured, const std::string& reference) const {
        const auto m = m_times.find(measured);
        const auto r = m_times.find(reference);
        if (m == m_times.end() || r == m_times.end())
            return;
        const double base = Median(r->second);
        if (base > 0)
            std::printf("%s: %.3f\n", label.c_str(), Median(m->second) / base);
    }

private:
    static double Median(std::vector<double> times) {
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2.0;
    }

    std::map<std::string, std::vector<double>> m_times;
};
