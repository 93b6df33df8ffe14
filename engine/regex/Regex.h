#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ph {

// A compiled regular expression that runs in time linear in the input (no
// backtracking), so no text can make a search slow or exhaust the stack.
// The syntax is RE2's, which covers the usual character classes, groups,
// repeats with counts and the escapes "\." and "\@". Thread-compatible:
// one Regex may be searched from several threads.
class Regex {
public:
    // Compiles `pattern`; Ok() is false (with Error()) when it is malformed.
    explicit Regex(std::string_view pattern);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    bool Ok() const;
    const std::string& Error() const { return error_; }

    // True when `text` holds a match anywhere (not anchored). False for a
    // pattern that did not compile.
    bool Search(std::string_view text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

}  // namespace ph
