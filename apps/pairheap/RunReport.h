// RunReport: what a run of the game executable measured, written as JSON by
// --report: levels passed and failed, frames run, the CPU time of each frame
// (percentiles and maximum, in milliseconds), the most draw calls of one
// frame (0 headless) and the peak resident memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Result.h"

class RunReport {
public:
    std::int32_t levelsPassed = 0;
    std::int32_t levelsFailed = 0;
    std::int32_t drawCalls = 0;
    double peakRssMB = 0;

    // One frame's CPU time in milliseconds.
    void AddFrame(double milliseconds) { frameMs.push_back(milliseconds); }
    std::int64_t Frames() const { return static_cast<std::int64_t>(frameMs.size()); }
    // The nearest-rank percentile (0 to 100) of the frame times; 0 without frames.
    double Percentile(double percent) const;
    double MaxFrameMs() const;

    // The report as JSON text.
    std::string ToJson() const;
    // Writes ToJson() to `path`; a failure names the file.
    ph::Result<void> Write(const std::string& path) const;

    // This thread's CPU time in milliseconds (a clock for frame costs).
    static double ThreadCpuMs();
    // The process's peak resident memory in MB.
    static double PeakRssMB();

private:
    std::vector<double> frameMs;
};
