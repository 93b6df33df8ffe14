// WindowParameter: each view reads back exactly the type boxed, a view of
// another type is a type error (ph::Error), and an empty content gives
// nothing for the reference views.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Error.h"
#include "game/ui/WindowParameter.h"

namespace {

// Boxes values in a WindowParameter and reads them back through its typed views, without the
// engine or the UI fixture. The number and bool views throw ph::Error on another type. StringValue
// and GetContent throw on another type too, but give an empty string or null when nothing is
// boxed. ChestLike plays a caller's own record type.
struct ChestLike {
    int coins = 0;
};

TEST(WindowParameterTest, EachViewReadsItsOwnTypeAndRefusesTheOthers) {
    // 200 does not fit a signed byte, and 1 << 40 below does not fit 32 bits, so a view that
    // narrowed the value would show up.
    const WindowParameter byte(std::uint8_t{200});
    const WindowParameter flag(true);
    const WindowParameter whole(std::int32_t{-7});
    const WindowParameter real(2.5f);
    const WindowParameter wide(std::int64_t{1} << 40);
    const WindowParameter text("hello");
    EXPECT_EQ(byte.ByteValue(), 200);
    EXPECT_TRUE(flag.BoolValue());
    EXPECT_EQ(whole.IntValue(), -7);
    EXPECT_FLOAT_EQ(real.FloatValue(), 2.5f);
    EXPECT_EQ(wide.LongValue(), std::int64_t{1} << 40);
    EXPECT_EQ(text.StringValue(), "hello") << "a literal is boxed as a std::string";

    // Even conversions that would lose nothing are refused, such as byte to int or int to long.
    // The last case reads a number from an empty parameter, which has no fallback value.
    const std::function<void()> wrong[] = {[&] { (void)whole.LongValue(); },
                                           [&] { (void)wide.IntValue(); },
                                           [&] { (void)real.IntValue(); },
                                           [&] { (void)byte.IntValue(); },
                                           [&] { (void)flag.ByteValue(); },
                                           [&] { (void)text.BoolValue(); },
                                           [&] { (void)whole.StringValue(); },
                                           [&] { (void)whole.GetContent<ChestLike>(); },
                                           [&] { (void)WindowParameter().IntValue(); }};
    for (std::size_t i = 0; i < std::size(wrong); ++i)
        EXPECT_THROW(wrong[i](), ph::Error) << "case " << i;
}

TEST(WindowParameterTest, RecordsComeBackAsTheBoxedValueAndEmptyGivesNothing) {
    const WindowParameter chest("chest", ChestLike{50});
    EXPECT_EQ(chest.Name(), "chest");
    ASSERT_NE(chest.GetContent<ChestLike>(), nullptr);
    EXPECT_EQ(chest.GetContent<ChestLike>()->coins, 50);
    EXPECT_TRUE(chest.Is<ChestLike>());

    const WindowParameter empty;
    EXPECT_EQ(empty.Name(), "defaultWindowParameter");
    // A parameter made from a value alone gets the same default name as an empty one.
    EXPECT_EQ(WindowParameter(3).Name(), "defaultWindowParameter");
    EXPECT_EQ(empty.GetContent<ChestLike>(), nullptr);
    EXPECT_EQ(empty.StringValue(), "");
    EXPECT_FALSE(empty.HasContent());
}

TEST(WindowParameterTest, TheErrorNamesBothTypes) {
    try {
        (void)WindowParameter(std::int32_t{1}).FloatValue();
        // Reached only when FloatValue returns without throwing.
        FAIL() << "no error";
    } catch (const ph::Error& e) {
        // The text names the parameter, the view used, the type it reads and the type boxed.
        EXPECT_EQ(std::string(e.what()),
                  "WindowParameter 'defaultWindowParameter': FloatValue reads float but the "
                  "content is int");
    }
}

}  // namespace
