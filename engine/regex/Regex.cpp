/*
 * Hides RE2 behind Impl, so users of the header do not depend on it.
 */
#include "engine/regex/Regex.h"

#include <re2/re2.h>

namespace ph {

struct Regex::Impl {
    explicit Impl(std::string_view pattern)
        : re(re2::StringPiece(pattern.data(), pattern.size()), Options()) {}
    static RE2::Options Options() {
        RE2::Options o;
        // A bad pattern is reported through Error() instead of RE2's log.
        o.set_log_errors(false);
        return o;
    }
    RE2 re;
};

Regex::Regex(std::string_view pattern) : impl_(std::make_unique<Impl>(pattern)) {
    if (!impl_->re.ok()) error_ = impl_->re.error();
}

// Defaulted here, where Impl is complete, as unique_ptr needs to delete it.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::Ok() const {
    // impl_ is null after a move, so a moved-from Regex matches nothing.
    return impl_ && impl_->re.ok();
}

bool Regex::Search(std::string_view text) const {
    if (!Ok()) return false;
    return RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), impl_->re);
}

}  // namespace ph
