// Dbg: the game's one logging front. Every line is stamped with the local
// date and time and handed to the platform log (ph::Log), filtered by one
// global level. A released game runs at NOLOG, so these lines cost nothing
// there; messages that must always appear go to ph::Log directly instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/util/CompositeFormat.h"
#include "game/util/DateTime.h"

// How much Dbg lets through: a line is written when DebugLevel is at most the
// line's own level. ASSERTION and EXCEPTION have no operation of their own; a
// level between them and ERROR lets only the error operations through.
enum class DEBUGLEVEL : std::int32_t {
    DEBUG = 0,
    WARNING = 1,
    ASSERTION = 2,
    EXCEPTION = 3,
    ERROR = 4,
    NOLOG = 5,
};

// The log front. A message is any value with a text form (see
// CompositeFormat::ToText); only the *Format operations read braces in it.
class Dbg {
public:
    // The current filter level; DEBUG at start, set by the boot.
    static inline DEBUGLEVEL DebugLevel = DEBUGLEVEL::DEBUG;

    // Set-only switch kept for the boot, which turns it off; nothing reads it.
    static void EnableProfile(bool enable) { enableProfile_ = enable; }

    // Information line "head + message" when DebugLevel is DEBUG.
    template <typename T>
    static void Log(const T& message) {
        if (DebugLevel <= DEBUGLEVEL::DEBUG)
            Write(ph::LogSeverity::Information, CompositeFormat::ToText(message));
    }
    // Information line "head + formatted text" when DebugLevel is DEBUG.
    template <typename... Args>
    static void LogFormat(std::string_view format, const Args&... args) {
        if (DebugLevel <= DEBUGLEVEL::DEBUG)
            Write(ph::LogSeverity::Information, CompositeFormat::Format(format, args...));
    }
    // Information line "head + message" when DebugLevel is at most WARNING.
    template <typename T>
    static void LogWarning(const T& message) {
        if (DebugLevel <= DEBUGLEVEL::WARNING)
            Write(ph::LogSeverity::Information, CompositeFormat::ToText(message));
    }
    // Error line "head + message" when DebugLevel is at most ERROR.
    template <typename T>
    static void LogError(const T& message) {
        if (DebugLevel <= DEBUGLEVEL::ERROR)
            Write(ph::LogSeverity::Error, CompositeFormat::ToText(message));
    }
    // Error line "head + formatted text" when DebugLevel is at most ERROR.
    template <typename... Args>
    static void LogErrorFormat(std::string_view format, const Args&... args) {
        if (DebugLevel <= DEBUGLEVEL::ERROR)
            Write(ph::LogSeverity::Error, CompositeFormat::Format(format, args...));
    }

    // "[yyyy-MM-dd HH:mm:ss fff] " for the clock's current local date and time.
    static std::string GetHead();

    // Where GetHead reads the local date and time; null goes back to the wall
    // clock. Tests set a fixed moment to check the head.
    using Clock = DateTime (*)();
    static void SetClock(Clock clock) { clock_ = clock; }

private:
    static void Write(ph::LogSeverity severity, const std::string& text);

    static inline bool enableProfile_ = true;
    static inline Clock clock_ = nullptr;
};
