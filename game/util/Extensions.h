// Extensions: display-text helpers (cash, times, prices, dates), day and
// month counters, text width for fixed-width labels, list shuffling and
// sorting, small random jitters, and conveniences for placing and finding
// nodes in the scene.
//
// Sections: cash, time and count texts; day and month counters; text width;
// lists and numbers; scene conveniences.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/util/DateTime.h"
#include "game/util/Dbg.h"

// Static helpers. Numbers are written in the plain invariant form: decimal
// digits, a leading "-" when negative, no group separators; "two digits"
// pads with zeros to at least two digits, after the sign. Texts are UTF-8.
class Extensions {
public:
    // --- cash, time and count texts ----------------------------------------

    // Cents as "units.cc", with a leading "$" when `includeUint`: 150 gives
    // "$1.50" or "1.50", 123456 gives "$1234.56".
    static std::string ToCashString(int cash, bool includeUint);
    // "mm:ss" of the whole seconds (truncated toward zero); hours are dropped:
    // 59.9 gives "00:59", 3725 gives "02:05".
    static std::string ToShortTimeString(float seconds);
    // ToShortTimeString for whole seconds.
    static std::string SecondsToShortTimeString(int seconds);
    // "h:mm:ss" of the whole seconds (truncated toward zero): 3725 gives
    // "1:02:05".
    static std::string ToTimeString(float seconds);
    // "h" sep ":" sep "mm" sep ":" sep "ss": with " " 3725 gives "1 : 02 : 05".
    static std::string SecondsToTimeString(int seconds, std::string_view separator);
    // SecondsToTimeString of the whole seconds in `milliseconds`.
    static std::string MillisecondToTimeString(int milliseconds, std::string_view separator);
    // Above 10^9 "b.dg", above 10^6 "m.dm", above 1000 "k.dk" (whole part and
    // first decimal, truncated), else the number: 1000 gives "1000", 1001
    // gives "1.0k", 1250000 gives "1.2m".
    static std::string ToPriceString(std::int64_t num);
    // "c   " followed by the number.
    static std::string ToCoinPrice(std::int64_t price);
    // "{year}年{month}月{day}日" (unpadded) of a date-time text read by
    // DateTime::Parse. A text that is no date logs an error and gives "".
    static std::string ToJapanTime(std::string_view text);

    // --- day and month counters --------------------------------------------

    // year * 12 + month - 23640: January 1970 is 1, January 2024 is 649.
    static int MonthSince1970(const DateTime& dateTime);
    // Whole days from 1970-01-01 00:00 to `dateTime`, truncated toward zero,
    // on its own calendar value (a local date-time steps at local midnight).
    static int DaySince1970(const DateTime& dateTime);

    // --- text width ----------------------------------------------------------

    // Display width in ASCII cells: 0 for "", each character outside ASCII 3
    // (one code point, even above U+FFFF, is one character), "?" also 3, any
    // other ASCII character 1. A byte that is not valid UTF-8 counts as one
    // character outside ASCII.
    static int LengthASCIIEncoding(std::string_view text);
    // `text` itself when its UTF-8 length in bytes is at most `len`, else its
    // longest prefix whose width is at most `len`, a code point below 256
    // being 1 wide and any other 2. Never cuts inside a code point.
    static std::string SubASCIIEncodingString(std::string_view text, int len);

    // --- lists and numbers ----------------------------------------------------

    // Fisher-Yates from the end, in place, with a generator of its own: seeded
    // with `seed` when given (the same seed, the same order), else from the
    // clock. A list of fewer than two elements draws nothing.
    template <typename T>
    static void Shuffle(std::vector<T>& list, std::optional<std::int32_t> seed = std::nullopt) {
        ph::RandomGenerator generator = seed
                                            ? ph::RandomGenerator(static_cast<std::uint32_t>(*seed))
                                            : ph::RandomGenerator::FromClock();
        Shuffle(list, generator);
    }
    // The same shuffle drawing from the caller's generator.
    template <typename T>
    static void Shuffle(std::vector<T>& list, ph::RandomGenerator& generator) {
        std::size_t n = list.size();
        while (n > 1) {
            const int k = generator.Range(0, static_cast<int>(n));
            --n;
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[n]);
        }
    }
    // The pieces of `text` between occurrences of `c`, empty pieces dropped.
    static std::vector<std::string> SplitChar(std::string_view text, char c);
    // Sorts greatest first by the elements' own ordering; ties in no
    // particular order.
    template <typename T>
    static void SortDescend(std::vector<T>& list) {
        std::sort(list.begin(), list.end(), std::greater<>());
    }
    // `angle` - 360 when above 180, else `angle`.
    static float GetAngleBelow180(float angle);
    // `number` plus a uniform draw between -`delta` and `delta` (shared
    // generator).
    static float Delta(float number, float delta);
    // `number` plus a uniform draw between -`number`*`percent` and
    // `number`*`percent` (shared generator).
    static float DeltaPercent(float number, float percent);

    // --- scene conveniences -----------------------------------------------------

    // Replace one coordinate of the world position.
    static void SetX(ph::Node& node, float x);
    static void SetY(ph::Node& node, float y);
    static void SetZ(ph::Node& node, float z);
    // World position becomes the target's world x and y with the node's own z.
    static void SetPosition2D(ph::Node& node, const ph::Node& target);
    // Replace one coordinate of the local position.
    static void SetLocalX(ph::Node& node, float x);
    static void SetLocalY(ph::Node& node, float y);
    static void SetLocalZ(ph::Node& node, float z);
    // Add to one or all coordinates of the local position.
    static void MoveLocalX(ph::Node& node, float dx);
    static void MoveLocalY(ph::Node& node, float dy);
    static void MoveLocalZ(ph::Node& node, float dz);
    static void MoveLocalXYZ(ph::Node& node, const ph::Vec3& delta);
    // Replace one component of the local scale.
    static void SetLocalScaleX(ph::Node& node, float x);
    static void SetLocalScaleY(ph::Node& node, float y);
    static void SetLocalScaleZ(ph::Node& node, float z);
    // Replace one local Euler angle (degrees), keeping the other two.
    static void SetLocalEulerAngleX(ph::Node& node, float degrees);
    static void SetLocalEulerAngleY(ph::Node& node, float degrees);
    static void SetLocalEulerAngleZ(ph::Node& node, float degrees);
    // Turns the node about z (world Euler z, x and y kept) to
    // atan2(dy, dx) in degrees + `angle` - 90, (dx, dy) being the target's
    // world position minus the node's.
    static void LookAt2D(ph::Node& node, const ph::Vec3& target, float angle);
    static void LookAt2D(ph::Node& node, const ph::Node& target, float angle);
    // Makes `child` a child of `parent` (null: a scene root). Without
    // `normalize` it keeps its world placement; with it, its local position
    // becomes zero, its rotation none and its scale one.
    static void ResetParent(ph::Node& child, ph::Node* parent, bool normalize);
    // The direct child named `childName` (a name or a slash-separated path);
    // else the same search below each child in order; the first hit, or null.
    // Inactive nodes are searched too.
    static ph::Node* FindChildRecursive(const ph::Node& parent, std::string_view childName);
    // The first T on the node FindChildRecursive finds. That node is expected
    // to exist: when it does not, an error is logged and null returned.
    template <typename T>
    static T* FindComponentRecursive(const ph::Node& parent, std::string_view childName) {
        ph::Node* node = FindChildRecursive(parent, childName);
        if (!node) {
            Dbg::LogErrorFormat("FindComponentRecursive: no node \"{0}\" below \"{1}\"", childName,
                                parent.Name());
            return nullptr;
        }
        return node->GetComponent<T>();
    }
    // The first T on the node FindChildRecursive finds; null when there is no
    // such node.
    template <typename T>
    static T* GetComponentInChildren(const ph::Node& parent, std::string_view childName) {
        ph::Node* node = FindChildRecursive(parent, childName);
        return node ? node->GetComponent<T>() : nullptr;
    }
    // On the node FindChildRecursive finds: removes every T (GetComponent
    // stops seeing them at once) and adds one new T, which it returns; null
    // when there is no such node.
    template <typename T>
    static T* AddSingleComponentToChild(const ph::Node& parent, std::string_view childName) {
        ph::Node* node = FindChildRecursive(parent, childName);
        if (!node) return nullptr;
        std::vector<T*> old;
        node->GetComponents(old);
        for (T* c : old) node->GetScene().Destroy(c);
        return node->AddComponent<T>();
    }
    // The node's T, added first when it has none.
    template <typename T>
    static T* GetOrAddComponent(ph::Node& node) {
        if (T* c = node.GetComponent<T>()) return c;
        return node.AddComponent<T>();
    }

    // --- animators ------------------------------------------------------------

    // Whether the controller has a parameter of that name and type.
    static bool HasParameter(const ph::Animator& animator, std::string_view name,
                             ph::AnimatorParameterType type);
    // Length in seconds of the controller's first clip of that name; 0 if none.
    static float GetAnimationClipLength(const ph::Animator& animator, std::string_view clipName);
    // Length in seconds of the state playing now on the first layer.
    static float GetCurAnimationClipLength(const ph::Animator& animator);
    // Length in seconds of the state a transition in progress goes to; 0 when
    // no transition runs.
    static float GetNextAnimatorClipInfo(const ph::Animator& animator);
};
