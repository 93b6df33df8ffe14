#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/store.h"
#include "tests/engine/store/DurabilityValue.h"
#include "tests/engine/store/TempFolder.h"

extern char** environ;

namespace ph {
namespace {

// A writer process killed at a random moment, many times over: every write
// it reported as returned must be in the file when the store is reopened.
// This is the property the journal and sync settings exist for.
class KeyValueStoreDurability : public ::testing::Test {
protected:
    struct Round {
        std::vector<std::int32_t> reported;
        bool killed = false;
        int status = 0;
    };

    // Starts the writer, lets it write for `delay` after its first report,
    // kills it with SIGKILL, and collects every index it reported.
    Round RunAndKill(std::chrono::milliseconds delay) {
        Round round;
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return round;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        std::string program = PH_STORE_DURABILITY_WRITER;
        std::string target = file.string();
        char* argv[] = {program.data(), target.data(), nullptr};
        pid_t child = 0;
        const int spawned =
            ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
            ::close(pipeEnds[0]);
            return round;
        }

        std::string received;
        auto drain = [&] {
            char buffer[4096];
            const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
            return got > 0;
        };
        // Wait for the first report, so the kill lands among writes rather
        // than during start-up; a writer that fails exits and ends the wait.
        pollfd ready{pipeEnds[0], POLLIN, 0};
        if (::poll(&ready, 1, 10000) == 1) drain();
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        ::waitpid(child, &round.status, 0);
        round.killed = WIFSIGNALED(round.status) && WTERMSIG(round.status) == SIGKILL;
        while (drain()) {
        }
        ::close(pipeEnds[0]);

        EXPECT_EQ(received.size() % sizeof(std::int32_t), 0u);
        for (std::size_t at = 0; at + sizeof(std::int32_t) <= received.size();
             at += sizeof(std::int32_t)) {
            std::int32_t index = 0;
            std::memcpy(&index, received.data() + at, sizeof index);
            round.reported.push_back(index);
        }
        return round;
    }

    test::TempFolder folder;
    const std::filesystem::path file = folder / "prefs.db";
};

TEST_F(KeyValueStoreDurability, EveryReturnedWriteSurvivesSigkill) {
    constexpr int Rounds = 30;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(1, 30);

    std::vector<std::int32_t> reported;
    for (int r = 0; r < Rounds; ++r) {
        SCOPED_TRACE("round " + std::to_string(r));
        const Round round = RunAndKill(std::chrono::milliseconds(delayMs(random)));
        ASSERT_TRUE(round.killed) << "the writer stopped by itself, wait status " << round.status;
        ASSERT_FALSE(round.reported.empty()) << "the writer never reported a write";
        // Each writer carries on from the last value that reached the file.
        if (!reported.empty()) {
            EXPECT_GT(round.reported.front(), reported.back());
            EXPECT_LE(round.reported.front(), reported.back() + 2);
        }
        reported.insert(reported.end(), round.reported.begin(), round.reported.end());

        auto store = KeyValueStore::Open(file);
        ASSERT_TRUE(store.Ok()) << store.Error();
        const std::int32_t last = reported.back();
        // The kill may land after a write returned but before its report.
        const std::int32_t n = store->GetInt("n", -1);
        EXPECT_TRUE(n == last || n == last + 1) << "n " << n << ", last reported " << last;
        EXPECT_EQ(store->GetString(test::DurabilityKey(last), "lost"), test::DurabilityValue(last));
    }

    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store.Ok()) << store.Error();
    std::vector<std::int32_t> lost;
    for (const std::int32_t i : reported) {
        if (store->GetString(test::DurabilityKey(i), "lost") != test::DurabilityValue(i)) {
            lost.push_back(i);
        }
    }
    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << reported.size()
                              << " reported writes lost, first at step " << lost.front();
}

}  // namespace
}  // namespace ph
