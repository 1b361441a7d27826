#pragma once
// A console reporter that also keeps each benchmark's real time per iteration, so that a program can print
// how two ways of doing the same work compare in one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "label: ratio" for the time of `measured` over the time of `reference` (full benchmark names,
    // e.g. "BM_Read/real_time"), when both ran.
    void PrintRatio(const std::string& label, const std::string& measured, const std::string& reference) const {
        const auto m = m_times.find(measured);
        const auto r = m_times.find(reference);
        if (m != m_times.end() && r != m_times.end() && r->second > 0)
            std::printf("%s: %.3f\n", label.c_str(), m->second / r->second);
    }

private:
    std::map<std::string, double> m_times;
};
