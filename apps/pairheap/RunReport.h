// RunReport: what a run of the game executable measured, written as JSON by
// --report: levels passed and failed, frames run, the CPU time of each frame
// (percentiles and maximum, in milliseconds), the most draw calls of one
// frame (0 headless), the peak resident memory, the level the save holds at
// the end and, when the run signed in, the account as the game last knew it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

class RunReport {
public:
    std::int32_t levelsPassed = 0;
    std::int32_t levelsFailed = 0;
    std::int32_t drawCalls = 0;
    double peakRssMB = 0;
    // The level the player's save holds when the run ends.
    std::int32_t savedLevel = 0;

    // The account of a run with a game server, as the game holds it at the
    // end: the id the registration gave, the mode ("N1"), the server's level
    // count, cash in cents, strength and the reward coins.
    struct Account {
        std::string userId;
        std::int32_t mode = 0;
        std::int32_t serverLevel = 0;
        std::int32_t usd = 0;
        std::int32_t strength = 0;
        std::int32_t coins = 0;
    };
    // None for a run without a server (plain).
    std::optional<Account> account;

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
