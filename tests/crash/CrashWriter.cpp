// crash_writer: plays the part of the game saving progress, through the same
// persisted handles the game uses (PlayerData over the SQLite store), as
// fast as it can until it is killed. After each write has returned it
// reports the write on standard output, one line each:
//
//   int <key> <value>          an IntData handle now holds <value>
//   dict <key> <entry> <value> a DictionaryData entry now holds <value>
//   text <key> level <n>       a StringData handle now holds "level <n>"
//
// It goes on from the level already saved, so runs after a kill continue the
// same save.
//
//   crash_writer <store file>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "game/data/PersistedStore.h"
#include "game/data/PlayerData.h"
#include "game/data/StringData.h"

namespace {

// Reports with one write(2) per line, so a kill never leaves half a line
// that could be mistaken for a whole one, and nothing waits in a buffer.
void Report(const std::string& line) {
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) std::_Exit(3);
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: crash_writer <store file>\n");
        return 2;
    }
    try {
        PersistedStore::OpenAt(argv[1]);
        for (int level = PlayerData::CurLevel().Value() + 1;; ++level) {
            PlayerData::CurLevel().SetValue(level);
            Report("int CurLevel " + std::to_string(level));
            PlayerData::CoinCount().SetValue(level * 10);
            Report("int CoinCount " + std::to_string(level * 10));
            const int entry = level % 20;
            PlayerData::FailedCountDic().Set(entry, level);
            Report("dict FailedCountDic " + std::to_string(entry) + " " + std::to_string(level));
            // A few hundred keys written over and over, as a save's slots are.
            const std::string key = "Progress_" + std::to_string(level % 500);
            StringData(key, "").SetValue("level " + std::to_string(level));
            Report("text " + key + " level " + std::to_string(level));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "crash_writer: %s\n", e.what());
        return 1;
    }
}
