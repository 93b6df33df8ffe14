// The Android build's entry into the host bridge: when the game's library is
// loaded into the app, the host platform is made with the app's class loader
// (a native thread's FindClass would only see the system's classes), the
// callbacks are registered on the host activity's class, and the platform is
// set. Built for Android only.
#if defined(__ANDROID__)

#include <jni.h>

#include "engine/core/Log.h"
#include "engine/host/Host.h"
#include "hosts/android/AndroidHost.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    jobject loader = nullptr;
    if (jclass activity = env->FindClass("sdk/SdkActivity")) {
        jclass classClass = env->GetObjectClass(activity);
        jmethodID getLoader =
            env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
        if (getLoader) loader = env->CallObjectMethod(activity, getLoader);
    }
    JniText::TakeException(env);
    static AndroidHost& host = *new AndroidHost(vm, loader);
    if (auto r = host.RegisterCallbacks("sdk.SdkActivity"); !r) ph::Log::Error(r.Error());
    ph::Host::SetPlatform(&host);
    return JNI_VERSION_1_6;
}

#endif
