/*
 * Formats numbers and times for display, measures and cuts UTF-8 text, and edits node placements.
 * The float time functions first go through WholeSeconds, and the clock-like texts share TwoDigits
 * for padding. Both text width functions step through their input with DecodeAt, but they weigh
 * characters differently, so their widths are not interchangeable. The single-axis setters read
 * the whole vector, change one component and write it back. The class keeps no state of its own;
 * only the jitter functions draw from the shared random generator.
 */
#include "game/util/Extensions.h"

#include <cmath>
#include <limits>

#include "game/util/CompositeFormat.h"

namespace {

// "D2": at least two digits after the sign.
std::string TwoDigits(std::int64_t value) {
    const bool negative = value < 0;
    // Through unsigned so the most negative value has a magnitude too.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    // The sign is added after padding, so -5 gives "-05"; longer numbers are not cut, and 123
    // stays "123".
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

// Seconds truncated toward zero. Values beyond the int range (and NaN) have
// no whole-second count in it; they are held at its ends (NaN: 0) instead of
// being converted, which would be undefined.
int WholeSeconds(float seconds) {
    if (std::isnan(seconds)) return 0;
    // The bound is 2^31, which a float holds exactly; the int maximum itself has no exact float
    // form. Values equal to the bound must be caught too, as they no longer fit an int.
    if (seconds >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (seconds <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(seconds);
}

// One UTF-8 sequence at `pos`: its code point and length. A byte that does
// not start a well-formed sequence is taken alone as U+FFFD.
std::pair<char32_t, std::size_t> DecodeAt(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return {lead, 1};
    std::size_t length;
    char32_t cp;
    char32_t minimum;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms, and leads above
    // 0xF4 would pass U+10FFFF. Stray continuation bytes also end up in the last branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return {U'\uFFFD', 1};
    }
    // Checked before the loop, which would otherwise read past the end of a text cut in
    // mid-sequence.
    if (pos + length > text.size()) return {U'\uFFFD', 1};
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        // Only the lead byte is consumed, so decoding resumes at the very next byte: E2 41 gives
        // U+FFFD and then "A".
        if ((next & 0xC0u) != 0x80u) return {U'\uFFFD', 1};
        // Each continuation byte adds six bits: C3 A9 starts with 0x03 and becomes 0xE9.
        cp = (cp << 6) | (next & 0x3Fu);
    }
    // Refuses overlong forms, surrogates and values past the Unicode range. E0 80 80, for example,
    // decodes to 0, below the three-byte minimum 0x800.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {U'\uFFFD', 1};
    return {cp, length};
}

std::string HoursMinutesSeconds(int s, std::string_view separator) {
    const std::string sep(separator);
    // The separator is argument 3 and goes on both sides of each colon. Hours are not wrapped at a
    // day: 90000 seconds start with "25".
    return CompositeFormat::Format("{0}{3}:{3}{1}{3}:{3}{2}", s / 3600, TwoDigits((s / 60) % 60),
                                   TwoDigits(s % 60), sep);
}

}  // namespace

// --- cash, time and count texts ---------------------------------------------

std::string Extensions::ToCashString(int cash, bool includeUint) {
    // The cents need the padding: 105 splits into 1 and 5 and must read "1.05", not "1.5".
    std::string text = std::to_string(cash / 100) + "." + TwoDigits(cash % 100);
    return includeUint ? "$" + text : text;
}

std::string Extensions::ToShortTimeString(float seconds) {
    return SecondsToShortTimeString(WholeSeconds(seconds));
}

std::string Extensions::SecondsToShortTimeString(int seconds) {
    // Minutes wrap at 60, so 3600 seconds read "00:00", just like 0.
    return TwoDigits((seconds / 60) % 60) + ":" + TwoDigits(seconds % 60);
}

std::string Extensions::ToTimeString(float seconds) {
    const int s = WholeSeconds(seconds);
    return std::to_string(s / 3600) + ":" + TwoDigits((s / 60) % 60) + ":" + TwoDigits(s % 60);
}

std::string Extensions::SecondsToTimeString(int seconds, std::string_view separator) {
    return HoursMinutesSeconds(seconds, separator);
}

std::string Extensions::MillisecondToTimeString(int milliseconds, std::string_view separator) {
    return SecondsToTimeString(milliseconds / 1000, separator);
}

std::string Extensions::ToPriceString(std::int64_t num) {
    const auto scaled = [num](std::int64_t unit, const char* letter) {
        // Dividing by a tenth of the unit leaves the first decimal as the last digit: for 1250000,
        // 1250000 / 100000 is 12, and 12 % 10 gives the 2 of "1.2m". Nothing is rounded, so 1999
        // gives "1.9k".
        return std::to_string(num / unit) + "." + std::to_string((num / (unit / 10)) % 10) + letter;
    };
    // The comparisons are strict, so exactly 1000000 falls through to the next line but one and
    // gives "1000.0k". Negative numbers pass none of them and are written in full.
    if (num > 1000000000) return scaled(1000000000, "g");
    if (num > 1000000) return scaled(1000000, "m");
    if (num > 1000) return scaled(1000, "k");
    return std::to_string(num);
}

std::string Extensions::ToCoinPrice(std::int64_t price) {
    return "c   " + std::to_string(price);
}

std::string Extensions::ToJapanTime(std::string_view text) {
    const std::optional<DateTime> date = DateTime::Parse(text);
    if (!date) {
        Dbg::LogErrorFormat("ToJapanTime: \"{0}\" is not a date", text);
        return {};
    }
    // The parts are passed as ints and so lose their leading zeros: "2024-01-05" gives
    // "2024年1月5日".
    return CompositeFormat::Format("{0}年{1}月{2}日", date->year, date->month, date->day);
}

// --- day and month counters --------------------------------------------------

int Extensions::MonthSince1970(const DateTime& dateTime) {
    // 23640 is 1970 * 12. As months count from 1, this counter starts at 1, while DaySince1970
    // starts at 0.
    return dateTime.year * 12 + dateTime.month - 23640;
}

int Extensions::DaySince1970(const DateTime& dateTime) {
    // Integer division truncates toward zero, as the count asks, also before
    // 1970.
    return static_cast<int>(dateTime.MillisecondsSince1970() / 86400000);
}

// --- text width ----------------------------------------------------------------

int Extensions::LengthASCIIEncoding(std::string_view text) {
    int width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto [cp, length] = DecodeAt(text, pos);
        // DecodeAt returns a length of at least 1, even for a malformed byte, so the loop always
        // moves on.
        pos += length;
        // Non-ASCII characters and "?" both stand for a replaced character,
        // which takes three cells in the fixed-width labels.
        width += (cp >= 0x80 || cp == U'?') ? 3 : 1;
    }
    return width;
}

std::string Extensions::SubASCIIEncodingString(std::string_view text, int len) {
    if (text.empty()) return {};
    // In well-formed UTF-8 a character is never wider here than its byte count, so a text that
    // fits in bytes also fits in width. A negative `len` skips this test and ends in an empty
    // result, as the first character already exceeds it.
    if (len >= 0 && text.size() <= static_cast<std::size_t>(len)) return std::string(text);
    int width = 0;
    std::size_t end = 0;
    while (end < text.size()) {
        const auto [cp, length] = DecodeAt(text, end);
        const int w = cp < 256 ? 1 : 2;
        // A wide character that would cross the limit is dropped whole, so the result may be
        // narrower than `len`: "日本" with 3 gives "日", of width 2.
        if (width + w > len) break;
        width += w;
        end += length;
    }
    return std::string(text.substr(0, end));
}

// --- lists and numbers ------------------------------------------------------------

std::vector<std::string> Extensions::SplitChar(std::string_view text, char c) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // `start` may equal the size after a trailing separator; that last round finds an empty piece,
    // drops it and stops. "a,,b," split at "," gives "a" and "b".
    while (start <= text.size()) {
        const std::size_t at = text.find(c, start);
        const std::size_t end = at == std::string_view::npos ? text.size() : at;
        if (end > start) pieces.emplace_back(text.substr(start, end - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return pieces;
}

float Extensions::GetAngleBelow180(float angle) {
    // Subtracts one turn at most: 270 gives -90, 180 stays, and 600 gives 240, still above 180.
    return angle > 180 ? angle - 360 : angle;
}

float Extensions::Delta(float number, float delta) {
    // The range runs from -delta to delta whichever sign delta has.
    return number + ph::Random::Range(std::min(-delta, delta), std::max(-delta, delta));
}

float Extensions::DeltaPercent(float number, float percent) {
    // `percent` is a fraction, not a number of hundredths: 200 with 0.1 varies by up to 20 either
    // way. A negative product is put in order by min and max below.
    const float spread = number * percent;
    return number + ph::Random::Range(std::min(-spread, spread), std::max(-spread, spread));
}

// --- scene conveniences -----------------------------------------------------------

namespace {
// In this and the three helpers below, `axis` is 0 for x, 1 for y and 2 for z; other values are
// not checked.
void SetWorldAxis(ph::Node& node, int axis, float value) {
    ph::Vec3 p = node.Position();
    p[axis] = value;
    node.SetPosition(p);
}
void SetLocalAxis(ph::Node& node, int axis, float value) {
    ph::Vec3 p = node.LocalPosition();
    p[axis] = value;
    node.SetLocalPosition(p);
}
void SetScaleAxis(ph::Node& node, int axis, float value) {
    ph::Vec3 s = node.LocalScale();
    s[axis] = value;
    node.SetLocalScale(s);
}
void SetEulerAxis(ph::Node& node, int axis, float degrees) {
    ph::Vec3 e = node.LocalEulerAngles();
    e[axis] = degrees;
    node.SetLocalEulerAngles(e);
}
}  // namespace

void Extensions::SetX(ph::Node& node, float x) {
    SetWorldAxis(node, 0, x);
}
void Extensions::SetY(ph::Node& node, float y) {
    SetWorldAxis(node, 1, y);
}
void Extensions::SetZ(ph::Node& node, float z) {
    SetWorldAxis(node, 2, z);
}

void Extensions::SetPosition2D(ph::Node& node, const ph::Node& target) {
    const ph::Vec3 t = target.Position();
    // The target's z is ignored, so the node keeps its own depth.
    node.SetPosition({t.x, t.y, node.Position().z});
}

void Extensions::SetLocalX(ph::Node& node, float x) {
    SetLocalAxis(node, 0, x);
}
void Extensions::SetLocalY(ph::Node& node, float y) {
    SetLocalAxis(node, 1, y);
}
void Extensions::SetLocalZ(ph::Node& node, float z) {
    SetLocalAxis(node, 2, z);
}

void Extensions::MoveLocalX(ph::Node& node, float dx) {
    MoveLocalXYZ(node, {dx, 0, 0});
}
void Extensions::MoveLocalY(ph::Node& node, float dy) {
    MoveLocalXYZ(node, {0, dy, 0});
}
void Extensions::MoveLocalZ(ph::Node& node, float dz) {
    MoveLocalXYZ(node, {0, 0, dz});
}
// The three single-axis moves pass through here with zeros for the other two coordinates.
void Extensions::MoveLocalXYZ(ph::Node& node, const ph::Vec3& delta) {
    node.SetLocalPosition(node.LocalPosition() + delta);
}

void Extensions::SetLocalScaleX(ph::Node& node, float x) {
    SetScaleAxis(node, 0, x);
}
void Extensions::SetLocalScaleY(ph::Node& node, float y) {
    SetScaleAxis(node, 1, y);
}
void Extensions::SetLocalScaleZ(ph::Node& node, float z) {
    SetScaleAxis(node, 2, z);
}

void Extensions::SetLocalEulerAngleX(ph::Node& node, float degrees) {
    SetEulerAxis(node, 0, degrees);
}
void Extensions::SetLocalEulerAngleY(ph::Node& node, float degrees) {
    SetEulerAxis(node, 1, degrees);
}
void Extensions::SetLocalEulerAngleZ(ph::Node& node, float degrees) {
    SetEulerAxis(node, 2, degrees);
}

void Extensions::LookAt2D(ph::Node& node, const ph::Vec3& target, float angle) {
    const ph::Vec3 from = node.Position();
    // The constant is 180 / pi, turning radians into degrees.
    const float degrees = std::atan2(target.y - from.y, target.x - from.x) * 57.29577951308232f;
    ph::Vec3 e = node.EulerAngles();
    // The -90 makes the node's own up direction the one that points at the target when `angle` is
    // 0: a target straight above gives 90 - 90 = 0, one to the right gives -90.
    e.z = degrees + angle - 90;
    node.SetEulerAngles(e);
}

void Extensions::LookAt2D(ph::Node& node, const ph::Node& target, float angle) {
    LookAt2D(node, target.Position(), angle);
}

void Extensions::ResetParent(ph::Node& child, ph::Node* parent, bool normalize) {
    child.SetParent(parent, !normalize);
    // Must follow SetParent, since these local values are relative to the new parent.
    if (normalize) child.SetLocalPlacement({0, 0, 0}, ph::IdentityQuat(), {1, 1, 1});
}

ph::Node* Extensions::FindChildRecursive(const ph::Node& parent, std::string_view childName) {
    // A direct match wins over anything deeper. Below that the search is depth first, so a hit far
    // down in the first child comes before a shallower one in the second. A path is tried afresh
    // from each node visited.
    if (ph::Node* direct = parent.Find(childName)) return direct;
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
        if (ph::Node* hit = FindChildRecursive(*parent.Child(i), childName)) return hit;
    return nullptr;
}

bool Extensions::HasParameter(const ph::Animator& animator, std::string_view name,
                              ph::AnimatorParameterType type) {
    return animator.HasParameter(name, type);
}

float Extensions::GetAnimationClipLength(const ph::Animator& animator, std::string_view clipName) {
    return animator.GetClipLength(clipName);
}

float Extensions::GetCurAnimationClipLength(const ph::Animator& animator) {
    return animator.GetCurrentStateLength();
}

// Returns a length in seconds taken from the next state, not a clip description.
float Extensions::GetNextAnimatorClipInfo(const ph::Animator& animator) {
    return animator.GetNextStateLength();
}
