// The JNI host against a real JVM started in this process, with a Java
// stand-in of the host activity: every bridge call reaches its Java method
// (looked up by name and signature, so a wrong signature finds nothing),
// results come back, and every callback sent from the host's own threads
// reaches the game between frames.

#include <jni.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/host/host.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/PersistedStore.h"
#include "game/host/HostBridge.h"
#include "hosts/android/AndroidHost.h"

using CrossPlatform::CrossAndroid;

// Under the address sanitizer: the JVM takes faults on purpose (implicit
// null checks, safepoint polls), so SIGSEGV stays its own, and what the JVM
// keeps until exit is not a leak of ours. Read by the sanitizer at start,
// however the program is run; unused without it.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}

namespace {

// One JVM for the process (a process can start only one); never destroyed.
JavaVM* Jvm() {
    // A local static is initialised once, on first use. A failed start is remembered as well, so
    // later tests fail at the check in SetUp and do not try again.
    static JavaVM* vm = [] {
        // The options hold a pointer into this string, so it has to stay alive and unchanged until
        // JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + PAIRHEAP_TEST_JAVA_CLASSES;
        JavaVMOption options[] = {
            {classPath.data(), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        // This has to match the length of the options array, since the VM gets a bare pointer and
        // cannot tell how many there are.
        args.nOptions = 3;
        args.options = options;
        // An option the VM does not know makes the start fail instead of being dropped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK) return made;
        return made;
    }();
    return vm;
}

class AndroidHostTest : public ::testing::Test {
protected:
    // The order matters: the store is moved to a temporary folder and the host has its callbacks
    // registered before Java installs the activity. The last call empties the Java call log, so
    // that a test sees its own calls alone.
    void SetUp() override {
        ASSERT_NE(Jvm(), nullptr) << "the JVM did not start";
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        // Random numbers in the folder name keep test processes that run at the same time out of
        // each other's database.
        std::random_device seed;
        folder = std::filesystem::temp_directory_path() /
                 ("pairheap-jni-" + std::to_string(seed()) + std::to_string(seed()));
        auto store = ph::KeyValueStore::Open(folder / "prefs.db");
        ASSERT_TRUE(store) << store.Error();
        PersistedStore::UseForTests(std::make_unique<ph::KeyValueStore>(std::move(*store)));
        host = std::make_unique<AndroidHost>(Jvm());
        ASSERT_TRUE(host->RegisterCallbacks("sdk.SdkActivity"));
        // The engine gets a plain pointer and the fixture keeps ownership, which is why TearDown
        // clears the platform before it frees the host.
        ph::Host::SetPlatform(host.get());
        Static("install");
        TakeCalls();
    }
    // The Java sender threads call into the host, so they have to finish before it is freed. The
    // store is reset before its folder is deleted, and the error code keeps a failed deletion from
    // throwing.
    void TearDown() override {
        Static("awaitSenders");
        ph::Engine::Reset();
        ph::Host::SetPlatform(nullptr);
        host.reset();
        PersistedStore::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    JNIEnv* Env() const { return host->Env(); }
    // FindClass wants slashes in the name, where the host's own lookups take dots. The result is a
    // local reference, which the callers delete.
    jclass Activity() const { return Env()->FindClass("sdk/SdkActivity"); }
    // Works just for static Java methods without arguments or result, as the fixed signature "()V"
    // says. A failed ASSERT here leaves this helper, not the test that called it.
    void Static(const char* method) const {
        JNIEnv* env = Env();
        jclass cls = Activity();
        ASSERT_NE(cls, nullptr);
        env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, method, "()V"));
        ASSERT_FALSE(env->ExceptionCheck());
        env->DeleteLocalRef(cls);
    }
    // The Java calls since the last look, one an entry.
    std::vector<std::string> TakeCalls() const {
        JNIEnv* env = Env();
        jclass cls = Activity();
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(
            cls, env->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;")));
        EXPECT_FALSE(env->ExceptionCheck());
        // The text is copied into a C++ string first, because the Java reference is released on
        // the next line.
        const std::string joined = JniText::FromJava(env, text);
        env->DeleteLocalRef(text);
        env->DeleteLocalRef(cls);
        std::vector<std::string> out;
        std::istringstream lines(joined);
        // One line is one call. An empty log gives an empty vector, not one holding an empty
        // string.
        for (std::string line; std::getline(lines, line);) out.push_back(line);
        return out;
    }
    // Lets the host's callback threads finish, then runs the frame that
    // delivers what they sent.
    void Deliver() {
        // Waiting comes first: a frame that ran before the threads had sent their callbacks would
        // deliver nothing.
        Static("awaitSenders");
        ph::Engine::Frame();
    }

    std::filesystem::path folder;
    std::unique_ptr<AndroidHost> host;
};

TEST_F(AndroidHostTest, EveryCallReachesItsJavaMethod) {
    struct Case {
        std::function<void()> call;
        const char* java;
    };
    // The cases share one fixture and run in order from Init, so state carries over between them.
    // The emoji and accented letters test the text conversion both ways of thinking about length:
    // an emoji takes two UTF-16 units in Java but four bytes in UTF-8.
    const Case cases[] = {
        {[] { PlatformController::Init(); }, "qorvaIsReady()"},
        {[] { PlatformController::Vibrator(15, 40, -1); }, "startVibrator([15,40],-1)"},
        {[] { EXPECT_EQ(CrossAndroid::GetLanguageAndCountry(), "zh_CN_#Hans"); },
         "getLanguageAndCountry()"},
        {[] { CrossAndroid::LogEvent("名前😀", R"({"k":"ü"})"); }, R"(logEvent(名前😀,{"k":"ü"}))"},
        {[] { AdController::SetUserIdentifier("u-9"); }, "setUserIdentifier(u-9)"},
        {[] { AdController::ShowBannerAd(); }, "showBannerAd()"},
        {[] { EXPECT_TRUE(AdController::IsInterstitialAdReady()); }, "isInterstitialAdReady()"},
        {[] { CrossAndroid::ShowInterstitialAd(); }, "showInterstitialAd()"},
        {[] { EXPECT_TRUE(AdController::IsRewardedAdReady()); }, "isRewardedAdReady()"},
        {[] { CrossAndroid::ShowRewardedAd(); }, "showRewardedAd()"},
        {[] { AdController::InitNativeAd("cfg"); }, "initNativeAd(cfg)"},
        {[] { EXPECT_TRUE(AdController::IsNativeAdReady()); }, "isNativeAdReady()"},
        {[] { AdController::ShowNativeAd(NativeAdDisplayConfig().ToJson()); },
         R"(showNativeAd({"x":0,"y":0,"width":0,"height":0,"adViewType":1}))"},
        {[] { EXPECT_FALSE(AdController::IsNativeAdPlaying()); }, "isNativeAdPlaying()"},
        {[] { AdController::HideNativeAd(); }, "hideNativeAd()"},
        {[] { EXPECT_TRUE(PlatformController::IsLogin()); }, "isLogin()"},
        {[] { CrossAndroid::GameLogin(); }, "gameLogin()"},
    };
    for (const Case& c : cases) {
        c.call();
        // The whole list is compared, so a second Java call made along the way fails the case just
        // as a missing one does.
        EXPECT_EQ(TakeCalls(), std::vector<std::string>{c.java});
    }
    EXPECT_TRUE(CrossAndroid::inited);
    // The third case returned "zh_CN_#Hans": its first two parts become the language, in capitals,
    // and the country, and the script suffix appears in neither.
    EXPECT_EQ(PlatformController::Language(), "ZH");
    EXPECT_EQ(PlatformController::Country(), "CN");
}

TEST_F(AndroidHostTest, EveryCallbackReachesTheGameBetweenFrames) {
    PlatformController::Init();
    // The callbacks have been sent by now, so the check below shows that they wait for a frame and
    // do not run on the sender's thread.
    Static("awaitSenders");
    EXPECT_FALSE(AnalysisController::Received) << "nothing before the frame";
    int stateChanges = 0;
    // Added before the frame, because the advert's load is delivered in it and would otherwise be
    // missed.
    AdController::OnRewardAdStateChanged.AddListener([&] { ++stateChanges; });
    ph::Engine::Frame();
    EXPECT_TRUE(AnalysisController::Received);
    EXPECT_EQ(AnalysisController::UserType, 3);
    EXPECT_EQ(stateChanges, 1) << "the rewarded video's load";

    int rewards = 0;
    // The callback given here must run once, and the playing flag must be set straight after the
    // call and cleared by the callbacks of the next frame.
    AdController::ShowRewardedAd([&] { ++rewards; }, VideoReason::timeOut);
    EXPECT_TRUE(AdController::IsRewardedAdPlaying());
    Deliver();
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(AdController::IsRewardedAdPlaying());
    EXPECT_EQ(stateChanges, 2) << "and its close";
    EXPECT_TRUE(AdController::caseAdPauseApp);

    int closed = 0;
    AdController::ShowInterstitialAd([&] { ++closed; }, "game_start");
    Deliver();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(AdController::IsInterstitialAdPlaying());

    int banners = 0, natives = 0;
    AdController::OnBannerFirstLoaded.AddListener([&] { ++banners; });
    AdController::OnNativeAdLoadedEvent.AddListener([&] { ++natives; });
    AdController::ShowBannerAd();
    AdController::InitNativeAd("");
    Deliver();
    EXPECT_EQ(banners, 1);
    EXPECT_EQ(natives, 1);

    int signedIn = 0;
    PlatformController::GameLogin([&] { ++signedIn; }, nullptr);
    Deliver();
    EXPECT_EQ(signedIn, 1);
    EXPECT_EQ(CrossAndroid::Instance()->idToken, "part-one.part-two");

    // The log holds everything called since SetUp, so the two events are searched for instead of
    // comparing the whole list.
    const std::vector<std::string> calls = TakeCalls();
    EXPECT_NE(
        std::find(calls.begin(), calls.end(), R"(logEvent(ad_video,{"placement":"time_out"}))"),
        calls.end());
    EXPECT_NE(
        std::find(calls.begin(), calls.end(), R"(logEvent(ad_inter,{"placement":"game_start"}))"),
        calls.end());
}

TEST_F(AndroidHostTest, WithoutTheActivityNothingIsCalled) {
    Static("uninstall");
    PlatformController::Init();
    EXPECT_FALSE(CrossAndroid::inited);
    EXPECT_FALSE(AdController::IsRewardedAdReady());
    // The callback fails the test if it runs: without an advert there must be no reward.
    AdController::ShowRewardedAd([] { FAIL(); }, VideoReason::boxOut);
    AnalysisController::TraceEvent("game_start", "");
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(AndroidHostTest, LookupsAndCallsThatCannotWorkFailCleanly) {
    EXPECT_FALSE(host->GetStaticObject("sdk.Missing", "activity"));
    EXPECT_FALSE(host->GetStaticObject("sdk.SdkActivity", "nothing"));
    ph::Result<ph::HostActivity*> found = host->GetStaticObject("sdk.SdkActivity", "activity");
    ASSERT_TRUE(found);
    ASSERT_NE(*found, nullptr);
    // The signature is built from the arguments, so one 32-bit integer asks for qorvaIsReady(I)V,
    // which does not exist, and the error has to name what was looked for.
    const std::vector<ph::HostValue> wrong{std::int32_t{1}};
    ph::Result<void> call = (*found)->Call("qorvaIsReady", wrong);
    ASSERT_FALSE(call);
    EXPECT_NE(call.Error().find("qorvaIsReady(I)V"), std::string::npos) << call.Error();
    // The Java method throws, which has to come back as a failed result. A pending exception would
    // spoil the JNI calls after it, so the isLogin call below also shows that it was cleared.
    ph::Result<bool> thrown = (*found)->CallBool("isBroken", {});
    ASSERT_FALSE(thrown);
    EXPECT_NE(thrown.Error().find("IllegalStateException"), std::string::npos) << thrown.Error();
    // The VM goes on after both.
    EXPECT_TRUE((*found)->CallBool("isLogin", {}).Value());
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"isLogin()"});
}

}  // namespace
