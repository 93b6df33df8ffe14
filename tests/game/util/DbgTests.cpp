// The log front: level filter, severities, the head, and the text form and
// composite formatting of what is logged.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/util/CompositeFormat.h"
#include "game/util/Dbg.h"
#include "tests/game/util/LogCapture.h"

namespace {

// Checks the level filter, severity and head of written log lines, then how values become text and
// how composite formats are filled. The DbgTest fixture installs a fixed clock and captures the
// lines, so whole lines can be compared literally, head included. The clock and the debug level
// are shared by the whole process, which is why the fixture puts both back after each test. The
// plain tests need neither and call the enum or CompositeFormat directly.
DateTime FixedMoment() {
    return DateTime{2024, 3, 3, 14, 5, 9, 42};
}

class DbgTest : public ::testing::Test {
protected:
    void SetUp() override { Dbg::SetClock(&FixedMoment); }
    // A null clock means the wall clock again. The level has to go back too: the level test ends
    // on NOLOG, which would silence every later test in the same process.
    void TearDown() override {
        Dbg::SetClock(nullptr);
        Dbg::DebugLevel = DEBUGLEVEL::DEBUG;
    }
    LogCapture log;
};

TEST(DbgLevels, HaveTheirFixedValues) {
    EXPECT_EQ(static_cast<int>(DEBUGLEVEL::DEBUG), 0);
    EXPECT_EQ(static_cast<int>(DEBUGLEVEL::WARNING), 1);
    EXPECT_EQ(static_cast<int>(DEBUGLEVEL::ASSERTION), 2);
    EXPECT_EQ(static_cast<int>(DEBUGLEVEL::EXCEPTION), 3);
    EXPECT_EQ(static_cast<int>(DEBUGLEVEL::ERROR), 4);
    EXPECT_EQ(static_cast<int>(DEBUGLEVEL::NOLOG), 5);
}

TEST_F(DbgTest, EachLevelLetsThroughItsOperations) {
    using S = ph::LogSeverity;
    // Which of Log, LogFormat, LogWarning, LogError, LogErrorFormat write, and
    // at what severity, for each level.
    struct Case {
        DEBUGLEVEL level;
        std::vector<LoggedLine> expected;
    };
    const std::string head = "[2024-03-03 14:05:09 042] ";
    // Listed in the order of the calls in the loop below. A warning is written with Information
    // severity; the two error operations alone use Error.
    const std::vector<LoggedLine> all = {{S::Information, head + "log"},
                                         {S::Information, head + "format 1"},
                                         {S::Information, head + "warning"},
                                         {S::Error, head + "error"},
                                         {S::Error, head + "error format 2"}};
    // Slices by position: skipping 2 drops the two plain logs, skipping 3 drops the warning as
    // well, so reordering the list above breaks both.
    const std::vector<LoggedLine> fromWarning(all.begin() + 2, all.end());
    const std::vector<LoggedLine> errorsOnly(all.begin() + 3, all.end());
    const Case cases[] = {
        {DEBUGLEVEL::DEBUG, all},
        {DEBUGLEVEL::WARNING, fromWarning},
        {DEBUGLEVEL::ASSERTION, errorsOnly},
        {DEBUGLEVEL::EXCEPTION, errorsOnly},
        {DEBUGLEVEL::ERROR, errorsOnly},
        {DEBUGLEVEL::NOLOG, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        // The capture keeps growing through the loop; without this the second case would still
        // hold the five lines of the first.
        log.lines.clear();
        Dbg::DebugLevel = c.level;
        Dbg::Log("log");
        Dbg::LogFormat("format {0}", 1);
        Dbg::LogWarning("warning");
        Dbg::LogError("error");
        Dbg::LogErrorFormat("error format {0}", 2);
        EXPECT_EQ(log.lines, c.expected);
    }
}

TEST_F(DbgTest, StartsAtDebug) {
    // A fresh process: nothing has set the level yet.
    EXPECT_EQ(Dbg::DebugLevel, DEBUGLEVEL::DEBUG);
}

TEST_F(DbgTest, HeadPadsEveryField) {
    struct Case {
        DateTime moment;
        const char* head;
    };
    const Case cases[] = {
        {{2024, 3, 3, 14, 5, 9, 42}, "[2024-03-03 14:05:09 042] "},
        {{2024, 12, 31, 23, 59, 59, 999}, "[2024-12-31 23:59:59 999] "},
        {{999, 1, 1, 0, 0, 0, 0}, "[0999-01-01 00:00:00 000] "},
        {{2030, 7, 4, 9, 0, 1, 5}, "[2030-07-04 09:00:01 005] "},
    };
    // Static, so that the clock lambda can read it without a capture and stay as plain a function
    // as FixedMoment. It must be set before GetHead runs the clock, as the loop does.
    static std::optional<DateTime> current;
    Dbg::SetClock([] { return *current; });
    for (const Case& c : cases) {
        current = c.moment;
        EXPECT_EQ(Dbg::GetHead(), c.head);
    }
}

TEST_F(DbgTest, HeadFollowsTheWallClockByDefault) {
    Dbg::SetClock(nullptr);
    const std::string head = Dbg::GetHead();
    // The moment is unknown here, so only the shape and the year are compared. The size is
    // asserted first because the substr below needs at least two characters.
    ASSERT_EQ(head.size(), std::string("[2024-03-03 14:05:09 042] ").size());
    EXPECT_EQ(head.front(), '[');
    EXPECT_EQ(head.substr(head.size() - 2), "] ");
    EXPECT_EQ(head.substr(1, 4), std::to_string(DateTime::Now().year));
}

TEST_F(DbgTest, OnlyTheFormatOperationsReadBraces) {
    Dbg::LogWarning("a {0} and {{x}}");
    Dbg::Log("{1}");
    Dbg::LogError(std::string("{0}}"));
    Dbg::LogFormat("a {0} and {{x}}", "b");
    EXPECT_EQ(log.Bodies(),
              (std::vector<std::string>{"a {0} and {{x}}", "{1}", "{0}}", "a b and {x}"}));
}

// A type with its own ToString is logged through it, so Point{3, 4} becomes "3,4".
TEST_F(DbgTest, MessagesOfAnyKind) {
    struct Point {
        int x, y;
        std::string ToString() const { return std::to_string(x) + "," + std::to_string(y); }
    };
    Dbg::Log(42);
    Dbg::Log(1.5f);
    Dbg::Log(true);
    Dbg::Log(Point{3, 4});
    Dbg::Log(std::string_view("view"));
    EXPECT_EQ(log.Bodies(), (std::vector<std::string>{"42", "1.5", "true", "3,4", "view"}));
}

// What cannot be read as a placeholder is copied through unchanged instead of failing. Doubled
// braces are taken in pairs from the left: in "{{{0}}}" the first two give "{", then {0} gives
// "a", and the last two give "}".
TEST(CompositeFormat, FillsPlaceholdersAndKeepsWhatItCannotRead) {
    struct Case {
        const char* format;
        const char* expected;
    };
    // Arguments: "a", 7, 2.25
    const Case cases[] = {
        {"{0}{1}{2}", "a72.25"},
        {"{2} {0} {2}", "2.25 a 2.25"},
        {"{{0}}", "{0}"},
        {"{{{0}}}", "{a}"},
        {"}}{{", "}{"},
        {"{3}", "{3}"},        // past the last argument
        {"{-1}", "{-1}"},      // not an index
        {"{0,5}", "{0,5}"},    // alignment is not read
        {"{0:D2}", "{0:D2}"},  // nor format parts
        {"{}", "{}"},          // empty
        {"{0", "{0"},          // never closed
        {"x}y", "x}y"},        // a lone closing brace
        {"{x{0}", "{xa"},      // the first brace opened nothing
        {"", ""},
        {"no braces", "no braces"},
        {"{00}", "a"},  // leading zeros still name argument 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(CompositeFormat::Format(c.format, "a", 7, 2.25), c.expected);
    }
}

// Widening 0.1f to double first would print digits such as 0.10000000149. A null C string gives
// empty text, and an enum value gives its number.
TEST(CompositeFormat, TextForms) {
    EXPECT_EQ(CompositeFormat::ToText(0.1f), "0.1");  // judged as a float, not a double
    EXPECT_EQ(CompositeFormat::ToText(0.1), "0.1");
    EXPECT_EQ(CompositeFormat::ToText(-3), "-3");
    EXPECT_EQ(CompositeFormat::ToText(1e20f), "1e+20");
    EXPECT_EQ(CompositeFormat::ToText('c'), "c");
    EXPECT_EQ(CompositeFormat::ToText(false), "false");
    const char* none = nullptr;
    EXPECT_EQ(CompositeFormat::ToText(none), "");
    EXPECT_EQ(CompositeFormat::ToText(DEBUGLEVEL::NOLOG), "5");
}

}  // namespace
