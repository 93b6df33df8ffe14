/*
 * Holds the non-template parts of WindowParameter: the text view and the mismatch message its
 * typed views throw.
 */
#include "game/ui/WindowParameter.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace {
// A readable type name for the error text ("int", "ChestInfo").
std::string Readable(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free. If
    // demangling fails, the raw type name is used.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}
}  // namespace

std::string WindowParameter::StringValue() const {
    if (!content.has_value()) return {};
    // The pointer form of any_cast returns null on a type mismatch instead of throwing
    // std::bad_any_cast.
    if (const std::string* text = std::any_cast<std::string>(&content)) return *text;
    throw ph::Error(Mismatch("StringValue", typeid(std::string)));
}

std::string WindowParameter::Mismatch(const char* view, const std::type_info& wanted) const {
    const std::string held = content.has_value() ? Readable(content.type()) : "empty";
    return "WindowParameter '" + name + "': " + view + " reads " + Readable(wanted) +
           " but the content is " + held;
}
