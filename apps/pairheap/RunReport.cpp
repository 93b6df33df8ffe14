/*
 * Turns the frame times of a run into percentiles and a maximum, renders them with the run's
 * counters as indented JSON, and writes that text to a file. Callers take ThreadCpuMs before and
 * after a frame and add the difference. The counters and the account are read when the text is
 * made, so they must be filled in before Write.
 */
#include "apps/pairheap/RunReport.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

double RunReport::Percentile(double percent) const {
    if (frameMs.empty()) return 0;
    // Sorting a copy keeps frameMs in run order; each call sorts again.
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    // Ranks count from 1: with 10 frames, p50 gives 5 and p95 gives ceil(9.5) = 10, the largest.
    // The clamp lifts the rank 0 of percent 0 to 1, so index - 1 cannot wrap.
    const double rank = std::ceil(percent / 100.0 * static_cast<double>(sorted.size()));
    const auto index =
        static_cast<std::size_t>(std::clamp(rank, 1.0, static_cast<double>(sorted.size())));
    return sorted[index - 1];
}

double RunReport::MaxFrameMs() const {
    return frameMs.empty() ? 0 : *std::max_element(frameMs.begin(), frameMs.end());
}

std::string RunReport::ToJson() const {
    auto round3 = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    nlohmann::json json{
        {"levelsPassed", levelsPassed},
        {"levelsFailed", levelsFailed},
        {"frames", Frames()},
        {"frameMs",
         {{"p50", round3(Percentile(50))},
          {"p95", round3(Percentile(95))},
          {"p99", round3(Percentile(99))},
          {"max", round3(MaxFrameMs())}}},
        {"drawCalls", drawCalls},
        {"peakRssMB", std::round(peakRssMB * 10.0) / 10.0},
        {"savedLevel", savedLevel},
    };
    if (account)
        json["account"] = {{"userId", account->userId},           {"mode", account->mode},
                           {"serverLevel", account->serverLevel}, {"usd", account->usd},
                           {"strength", account->strength},       {"coins", account->coins}};
    else
        json["account"] = nullptr;
    return json.dump(2) + "\n";
}

ph::Result<void> RunReport::Write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return ph::Fail("cannot write the report to " + path);
    out << ToJson();
    // Closing flushes the buffer, so a write error that shows only then reaches the check below.
    out.close();
    if (!out) return ph::Fail("cannot write the report to " + path);
    return {};
}

double RunReport::ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

double RunReport::PeakRssMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}
