#include <gtest/gtest.h>

#include <algorithm>

#include "engine/crypto/crypto.h"

namespace ph {
namespace {

TEST(RandomBytes, GivesTheAskedLengthAndDifferentBytesEachTime) {
    for (std::size_t size : {0u, 1u, 12u, 32u, 4096u}) {
        SCOPED_TRACE(size);
        const auto bytes = RandomBytes(size);
        ASSERT_TRUE(bytes.Ok()) << bytes.Error();
        EXPECT_EQ(bytes->size(), size);
    }
    // A source stuck on a constant, or handing back an untouched buffer,
    // fails these with odds of one in 2^256.
    const auto first = RandomBytes(32);
    const auto second = RandomBytes(32);
    ASSERT_TRUE(first.Ok() && second.Ok());
    EXPECT_NE(*first, *second);
    EXPECT_FALSE(std::all_of(first->begin(), first->end(),
                             [&](std::uint8_t b) { return b == first->front(); }));
}

}  // namespace
}  // namespace ph
