// The program's memory figures: the line the long runs print, and the growth check they end with.
#include "app/program/ProgramHeap.h"

#include <gtest/gtest.h>

#include <string>

TEST(ProgramHeap, MeasuresTheProcessAndPrintsOneLine) {
    const SProgramHeap heap = MeasureProgramHeap(nullptr);
    EXPECT_GT(heap.residentMb, 0.0);
    EXPECT_GE(heap.peakResidentMb, heap.residentMb);
    EXPECT_EQ(heap.engineMb, 0.0);
    const SProgramHeap figures{410.25, 530.5, 400.0, 30.0};
    EXPECT_EQ(FormatProgramHeap("heap at the end", figures),
              "heap at the end: 410.2 (peak 530.5, C++ heap 400.0, engine allocator 30.0)");
}

TEST(ProgramHeap, HeapGrowthPastTheBoundIsNamed) {
    const SProgramHeap first{400.0, 400.0, 300.0, 30.0};
    const struct {
        double resident;
        double heap;
        bool past;
    } cases[] = {
        {400.0, 300.0, false}, {440.0, 330.0, false}, {448.0, 348.0, false},  // within 48 MB
        {400.0, 349.0, true},                                                  // the heap past it
        {560.0, 340.0, false},  // the resident pages alone: the program's regions touched, freed pages kept
        {350.0, 250.0, false},  // shrunk
    };
    for (const auto& c : cases) {
        const std::string growth = HeapGrowthPast(first, SProgramHeap{c.resident, c.resident, c.heap, 30.0}, 48.0);
        EXPECT_EQ(!growth.empty(), c.past) << c.resident << " / " << c.heap << ": " << growth;
    }
    EXPECT_EQ(HeapGrowthPast(first, SProgramHeap{460.0, 460.0, 360.0, 30.0}, 48.0),
              "the C++ heap in use grew by 60.0 MB, past 48 MB (resident: 60.0 MB more)");
}
