// Helper for the durability test: writes to the store in a loop and, after
// each write call has returned, reports its index on standard output (four
// bytes, so a report is never split by a kill). It runs until it is killed.
//
//   engine_store_durability_writer <store file>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/store/store.h"
#include "tests/engine/store/DurabilityValue.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <store file>\n", argv[0]);
        return 2;
    }
    auto store = ph::KeyValueStore::Open(argv[1]);
    if (!store) {
        std::fprintf(stderr, "%s\n", store.Error().c_str());
        return 3;
    }
    // Carry on from where the last killed writer got to.
    for (std::int32_t i = store->GetInt("n", -1) + 1;; ++i) {
        if (auto s = store->SetString(ph::test::DurabilityKey(i), ph::test::DurabilityValue(i));
            !s) {
            std::fprintf(stderr, "%s\n", s.Error().c_str());
            return 4;
        }
        if (auto n = store->SetInt("n", i); !n) {
            std::fprintf(stderr, "%s\n", n.Error().c_str());
            return 4;
        }
        if (::write(STDOUT_FILENO, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) return 5;
    }
}
