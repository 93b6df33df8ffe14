/*
 * Carries calls from the game to Java objects over JNI, and Java's messages back to the game.
 * GetStaticObject loads a class, reads its static field by reflection and wraps the object in a
 * JniActivity that the host owns; the activity's three call forms all go through Invoke. In the
 * other direction, RegisterCallbacks binds NativeSendMessage to a Java class, which then forwards
 * to ph::Host. Java exceptions are cleared by JniText::TakeException and become failed results,
 * because most JNI functions must not be called while one is pending.
 */
#include "hosts/android/AndroidHost.h"

#include <span>
#include <utility>

#include "engine/core/Utf.h"
#include "engine/host/Host.h"

namespace {

// --- the activity ------------------------------------------------------------------

const char* ArgSignature(const ph::HostValue& v) {
    // Indexed by the active alternative of ph::HostValue, so the order here must follow the order
    // of its types: text, 32-bit integer, 64-bit integer, pair of longs. Invoke picks the matching
    // jvalue member by type.
    constexpr const char* forms[] = {"Ljava/lang/String;", "I", "J", "[J"};
    return forms[v.index()];
}

const char* ResultSignature(ph::HostResultKind kind) {
    switch (kind) {
        case ph::HostResultKind::None:
            return "V";
        case ph::HostResultKind::Bool:
            return "Z";
        case ph::HostResultKind::Text:
            return "Ljava/lang/String;";
    }
    return "V";
}

// One host object behind a global reference; calls look the method up by
// name and the signature of the arguments given.
class JniActivity final : public ph::HostActivity {
public:
    // Takes over `global`, which must be a global reference: the destructor deletes it. The host
    // must outlive the activity, since the JNI environment is asked of it for each call.
    JniActivity(const AndroidHost& host, jobject global) : host_(host), object_(global) {}
    ~JniActivity() override {
        if (JNIEnv* env = host_.Env()) env->DeleteGlobalRef(object_);
    }
    // A copy would delete the same global reference a second time.
    JniActivity(const JniActivity&) = delete;
    JniActivity& operator=(const JniActivity&) = delete;

    ph::Result<void> Call(std::string_view method, std::span<const ph::HostValue> args) override {
        std::string ignored;
        bool ignoredBool = false;
        return Invoke(method, args, ph::HostResultKind::None, ignoredBool, ignored);
    }
    ph::Result<bool> CallBool(std::string_view method,
                              std::span<const ph::HostValue> args) override {
        std::string ignored;
        bool answer = false;
        if (auto r = Invoke(method, args, ph::HostResultKind::Bool, answer, ignored); !r)
            return ph::Failure{r.Error()};
        return answer;
    }
    ph::Result<std::string> CallText(std::string_view method,
                                     std::span<const ph::HostValue> args) override {
        std::string answer;
        bool ignored = false;
        if (auto r = Invoke(method, args, ph::HostResultKind::Text, ignored, answer); !r)
            return ph::Failure{r.Error()};
        return answer;
    }

private:
    // Builds the signature, finds the method, converts the arguments, calls, and turns a Java
    // exception into a failure. Only the answer that fits `kind` is written; the callers pass a
    // dummy for the other.
    ph::Result<void> Invoke(std::string_view method, std::span<const ph::HostValue> args,
                            ph::HostResultKind kind, bool& boolAnswer, std::string& textAnswer) {
        JNIEnv* env = host_.Env();
        if (!env) return ph::Fail("android host: no JNI environment on this thread");
        // A text and a 32-bit integer with a Bool result give "(Ljava/lang/String;I)Z". The Java
        // method must be declared with exactly these types: one taking a long or returning an int
        // is not found.
        std::string signature = "(";
        for (const ph::HostValue& a : args) signature += ArgSignature(a);
        signature += ")";
        signature += ResultSignature(kind);
        const std::string name(method);

        // The frame frees the local references made below in one go; a native thread that stays
        // attached has no return to Java that would free them. Its capacity is one reference per
        // argument and eight for the class, the result and exception handling. From here on, each
        // way out must pop it.
        if (env->PushLocalFrame(static_cast<jint>(args.size() + 8)) != 0)
            return ph::Fail("android host: " + name + ": " + JniText::TakeException(env));
        jclass cls = env->GetObjectClass(object_);
        jmethodID id = env->GetMethodID(cls, name.c_str(), signature.c_str());
        if (!id) {
            // A failed lookup leaves a NoSuchMethodError pending, which would spoil the next JNI
            // call.
            JniText::TakeException(env);
            env->PopLocalFrame(nullptr);
            return ph::Fail("android host: no method " + name + signature);
        }
        std::vector<jvalue> values(args.size());
        for (std::size_t i = 0; i < args.size(); ++i) {
            const ph::HostValue& a = args[i];
            if (const auto* text = std::get_if<std::string>(&a)) {
                values[i].l = JniText::ToJava(env, *text);
            } else if (const auto* i32 = std::get_if<std::int32_t>(&a)) {
                values[i].i = *i32;
            } else if (const auto* i64 = std::get_if<std::int64_t>(&a)) {
                values[i].j = *i64;
            } else {
                const auto& pair = std::get<ph::HostLongPair>(a);
                jlongArray array = env->NewLongArray(2);
                if (array) {
                    const jlong items[2] = {pair[0], pair[1]};
                    env->SetLongArrayRegion(array, 0, 2, items);
                }
                // Null when the array could not be made; the exception check after the loop then
                // prevents the call.
                values[i].l = array;
            }
        }
        // Catches a failed argument conversion before the method runs, so Java is not called with
        // incomplete arguments.
        std::string failure = JniText::TakeException(env);
        if (failure.empty()) {
            switch (kind) {
                case ph::HostResultKind::None:
                    env->CallVoidMethodA(object_, id, values.data());
                    break;
                case ph::HostResultKind::Bool:
                    boolAnswer = env->CallBooleanMethodA(object_, id, values.data()) == JNI_TRUE;
                    break;
                case ph::HostResultKind::Text: {
                    auto text =
                        static_cast<jstring>(env->CallObjectMethodA(object_, id, values.data()));
                    // Checked before the text is read, because the string must not be touched with
                    // an exception pending. A Java null without an exception becomes an empty
                    // text.
                    failure = JniText::TakeException(env);
                    if (failure.empty()) textAnswer = JniText::FromJava(env, text);
                    break;
                }
            }
            if (failure.empty()) failure = JniText::TakeException(env);
        }
        // The answer is already copied into C++ memory, so the Java string may go with the frame.
        env->PopLocalFrame(nullptr);
        if (!failure.empty()) {
            boolAnswer = false;
            textAnswer.clear();
            return ph::Fail("android host: " + name + signature + " threw " + failure);
        }
        return {};
    }

    const AndroidHost& host_;
    jobject object_;
};

// The native end of sdk.SdkActivity.sendMessage: any Java thread.
void JNICALL NativeSendMessage(JNIEnv* env, jclass, jstring objectName, jstring methodName,
                               jstring argument) {
    // The texts are copied here because the Java references end when this function returns. A null
    // argument arrives as an empty text.
    ph::Host::SendMessage(JniText::FromJava(env, objectName), JniText::FromJava(env, methodName),
                          JniText::FromJava(env, argument));
}

// FindClass wants "sdk/SdkActivity", while ClassLoader.loadClass takes the dotted
// "sdk.SdkActivity".
std::string Slashed(std::string_view className) {
    std::string name(className);
    for (char& c : name)
        if (c == '.') c = '/';
    return name;
}

}  // namespace

// --- JniText ------------------------------------------------------------------------

jstring JniText::ToJava(JNIEnv* env, std::string_view utf8) {
    // NewString is used because NewStringUTF expects Java's modified UTF-8, which encodes
    // characters above U+FFFF differently. The result is a local reference for the caller to free,
    // or null with an exception pending.
    const std::u16string units = ph::Utf8ToUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

std::string JniText::FromJava(JNIEnv* env, jstring text) {
    if (!text) return {};
    // The length counts UTF-16 units, so a character above U+FFFF counts as two. GetStringRegion
    // copies into the buffer, which leaves nothing to release.
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    static_assert(sizeof(jchar) == sizeof(char16_t));
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return ph::Utf16ToUtf8(units);
}

std::string JniText::TakeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return {};
    // Clearing comes first, since the lookups and the toString call below are not allowed while
    // the exception is pending.
    env->ExceptionClear();
    std::string text = "an exception";
    if (jclass throwable = env->FindClass("java/lang/Throwable")) {
        jmethodID toString = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            // toString is Java code and may throw as well; that second exception is dropped and
            // the general text stays.
            if (env->ExceptionCheck())
                env->ExceptionClear();
            else
                text = FromJava(env, described);
            env->DeleteLocalRef(described);
        }
        env->DeleteLocalRef(throwable);
    } else {
        env->ExceptionClear();
    }
    env->DeleteLocalRef(thrown);
    return text;
}

// --- AndroidHost ----------------------------------------------------------------------

AndroidHost::AndroidHost(JavaVM* vm, jobject classLoader) : vm_(vm) {
    // The reference passed in may be local and end with the caller's JNI frame; the global one
    // stays valid across calls and threads.
    if (classLoader)
        if (JNIEnv* env = Env()) classLoader_ = env->NewGlobalRef(classLoader);
}

AndroidHost::~AndroidHost() {
    // The platform is withdrawn only if it is still this host, so one set later is left in place.
    // Pointers handed out by GetStaticObject end with the clear below.
    if (ph::Host::Platform() == this) ph::Host::SetPlatform(nullptr);
    activities_.clear();
    if (classLoader_)
        if (JNIEnv* env = Env()) env->DeleteGlobalRef(classLoader_);
}

// A JNIEnv belongs to one thread, so it is looked up on each use and not stored. Only a detached
// thread is attached; another error, such as an unsupported JNI version, gives null.
JNIEnv* AndroidHost::Env() const {
    void* env = nullptr;
    const jint state = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    if (state != JNI_EDETACHED) return nullptr;
    if (vm_->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

// On success the caller owns the local reference and must delete it. With a class loader there is
// no second try through FindClass.
ph::Result<jclass> AndroidHost::LoadClass(JNIEnv* env, std::string_view className) const {
    const std::string name(className);
    jclass cls = nullptr;
    if (classLoader_) {
        jclass loaderClass = env->GetObjectClass(classLoader_);
        jmethodID loadClass =
            env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        env->DeleteLocalRef(loaderClass);
        if (loadClass) {
            jstring javaName = JniText::ToJava(env, name);
            cls = static_cast<jclass>(env->CallObjectMethod(classLoader_, loadClass, javaName));
            env->DeleteLocalRef(javaName);
        }
    } else {
        cls = env->FindClass(Slashed(name).c_str());
    }
    // Taken before `cls` is tested, as a class that is not found leaves an exception pending on
    // either path.
    const std::string thrown = JniText::TakeException(env);
    if (!cls) {
        return ph::Fail("android host: no class '" + name + "'" +
                        (thrown.empty() ? std::string() : ": " + thrown));
    }
    return cls;
}

// The class must declare a static native sendMessage with exactly this signature, or
// RegisterNatives fails. This must succeed before Java calls the method, unless it is bound in
// another way.
ph::Result<void> AndroidHost::RegisterCallbacks(std::string_view className) {
    JNIEnv* env = Env();
    if (!env) return ph::Fail("android host: no JNI environment on this thread");
    ph::Result<jclass> cls = LoadClass(env, className);
    if (!cls) return ph::Failure{cls.Error()};
    const JNINativeMethod methods[] = {
        {const_cast<char*>("sendMessage"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&NativeSendMessage)},
    };
    const jint status = env->RegisterNatives(*cls, methods, 1);
    const std::string thrown = JniText::TakeException(env);
    env->DeleteLocalRef(*cls);
    if (status != JNI_OK)
        return ph::Fail("android host: class '" + std::string(className) +
                        "' takes no native sendMessage(String, String, String)" +
                        (thrown.empty() ? std::string() : ": " + thrown));
    return {};
}

// Three outcomes: a failure when the class or field cannot be read, success with a null pointer
// when the field holds null, or an activity. The host keeps the activity until its own
// destruction, so the caller must not delete it.
ph::Result<ph::HostActivity*> AndroidHost::GetStaticObject(std::string_view className,
                                                           std::string_view member) {
    JNIEnv* env = Env();
    if (!env) return ph::Fail("android host: no JNI environment on this thread");
    ph::Result<jclass> cls = LoadClass(env, className);
    if (!cls) return ph::Failure{cls.Error()};
    // The class reference was made outside this frame, so popping the frame does not free it and
    // it is deleted separately.
    if (env->PushLocalFrame(8) != 0) {
        env->DeleteLocalRef(*cls);
        return ph::Fail("android host: " + JniText::TakeException(env));
    }
    // Class.getField(member).get(null): the public static field, whatever
    // its declared type.
    jclass classClass = env->GetObjectClass(*cls);
    jmethodID getField =
        env->GetMethodID(classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
    jobject field = nullptr;
    jobject value = nullptr;
    if (getField) {
        field = env->CallObjectMethod(*cls, getField, JniText::ToJava(env, member));
        if (field && !env->ExceptionCheck()) {
            jclass fieldClass = env->GetObjectClass(field);
            jmethodID get =
                env->GetMethodID(fieldClass, "get", "(Ljava/lang/Object;)Ljava/lang/Object;");
            // A static field needs no receiver. For an instance field Java throws on the null, and
            // the lookup is reported as failed.
            if (get) value = env->CallObjectMethod(field, get, nullptr);
        }
    }
    const std::string thrown = JniText::TakeException(env);
    // The global reference must be made before the frame is popped, because `value` ends with it.
    jobject global = value && thrown.empty() ? env->NewGlobalRef(value) : nullptr;
    env->PopLocalFrame(nullptr);
    env->DeleteLocalRef(*cls);
    if (!thrown.empty() || !field)
        return ph::Fail("android host: class '" + std::string(className) +
                        "' has no public static member '" + std::string(member) + "'" +
                        (thrown.empty() ? std::string() : ": " + thrown));
    if (!global) return static_cast<ph::HostActivity*>(nullptr);
    activities_.push_back(std::make_unique<JniActivity>(*this, global));
    // The vector holds pointers, so earlier activities keep their addresses when it grows.
    return activities_.back().get();
}
