// AndroidHost: the host platform of the Android build: the game's host calls
// go over JNI to the real host activity, and the activity's callbacks come
// back through one native method.
//
//   lookup     the class by name ("sdk.SdkActivity": through the app's class
//              loader when one is given, as a native thread needs, else
//              FindClass) and its public static field by name, read by
//              reflection, so the field may be declared with any type
//   calls      by method name; the JNI signature is made from the plain
//              arguments (String, int, long, long[]) and the result (void,
//              boolean, String); texts cross as UTF-16, so every character
//              arrives whole
//   callbacks  the class gets the native static method
//              sendMessage(String objectName, String methodName, String argument),
//              which queues the callback for the main thread from any Java thread
//
// A Java exception in a call is cleared, and the call fails with its text.
// Calls are made from the main thread (attached to the VM if need be).
#pragma once

#include <jni.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/host/HostActivity.h"

class AndroidHost final : public ph::HostPlatform {
public:
    // A host on `vm`. `classLoader` (may be null) loads the host's classes;
    // a global reference to it is kept.
    explicit AndroidHost(JavaVM* vm, jobject classLoader = nullptr);
    ~AndroidHost() override;
    AndroidHost(const AndroidHost&) = delete;
    AndroidHost& operator=(const AndroidHost&) = delete;

    // Gives `className` ("sdk.SdkActivity") the native method sendMessage.
    ph::Result<void> RegisterCallbacks(std::string_view className);

    ph::Result<ph::HostActivity*> GetStaticObject(std::string_view className,
                                                  std::string_view member) override;

    // The calling thread's JNI environment, attaching it to the VM when it
    // is not yet; null if that fails.
    JNIEnv* Env() const;

private:
    // A local reference to the class, or a failure naming it.
    ph::Result<jclass> LoadClass(JNIEnv* env, std::string_view className) const;

    JavaVM* vm_;
    jobject classLoader_ = nullptr;  // global reference or null
    std::vector<std::unique_ptr<ph::HostActivity>> activities_;
};

// Text conversions between UTF-8 and Java strings (UTF-16). Unpaired or
// broken sequences become U+FFFD.
namespace JniText {
jstring ToJava(JNIEnv* env, std::string_view utf8);
std::string FromJava(JNIEnv* env, jstring text);
// Clears a pending Java exception and gives its text ("" when none).
std::string TakeException(JNIEnv* env);
}  // namespace JniText
