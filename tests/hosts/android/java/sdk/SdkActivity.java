// A stand-in for the host activity of the Android app, for the JNI bridge's
// tests: each method the game calls notes its name and arguments (so a call
// with a wrong signature finds no method at all) and answers; the adverts,
// the sign-in and the attribution answer through sendMessage from threads
// of their own, as the real host's services do.
package sdk;

import java.util.ArrayList;
import java.util.List;

public class SdkActivity {
    public static SdkActivity activity;

    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> senders = new ArrayList<>();

    public static native void sendMessage(String objectName, String methodName, String argument);

    public static void install() {
        activity = new SdkActivity();
    }

    public static void uninstall() {
        activity = null;
    }

    // The calls since the last look, one a line.
    public static synchronized String takeCalls() {
        String joined = String.join("\n", calls);
        calls.clear();
        return joined;
    }

    // Waits for every callback thread started so far.
    public static void awaitSenders() throws InterruptedException {
        List<Thread> started;
        synchronized (SdkActivity.class) {
            started = new ArrayList<>(senders);
            senders.clear();
        }
        for (Thread t : started) t.join();
    }

    private static synchronized void note(String call) {
        calls.add(call);
    }

    // Sends the callbacks (method, argument, method, argument, ...) in order
    // from a new thread.
    private static void later(String... callbacks) {
        Thread t = new Thread(() -> {
            for (int i = 0; i < callbacks.length; i += 2)
                sendMessage("CrossAndroidObject", callbacks[i], callbacks[i + 1]);
        });
        synchronized (SdkActivity.class) {
            senders.add(t);
        }
        t.start();
    }

    public void qorvaIsReady() {
        note("qorvaIsReady()");
        later("OnAppsFlyerReturnStatus", "3", "OnRewardedAdLoadState", "true",
              "OnInterstitialAdLoadState", "true");
    }

    public void startVibrator(long[] pattern, int repeat) {
        note("startVibrator([" + pattern[0] + "," + pattern[1] + "]," + repeat + ")");
    }

    public String getLanguageAndCountry() {
        note("getLanguageAndCountry()");
        return "zh_CN_#Hans";
    }

    public void logEvent(String eventName, String jsonStr) {
        note("logEvent(" + eventName + "," + jsonStr + ")");
    }

    public void setUserIdentifier(String userId) {
        note("setUserIdentifier(" + userId + ")");
    }

    public void showBannerAd() {
        note("showBannerAd()");
        later("OnBannerAdLoadState", "TRUE");
    }

    public boolean isInterstitialAdReady() {
        note("isInterstitialAdReady()");
        return true;
    }

    public void showInterstitialAd() {
        note("showInterstitialAd()");
        later("OnInterstitialAdDisplay", "", "OnInterstitialAdHidden", "");
    }

    public boolean isRewardedAdReady() {
        note("isRewardedAdReady()");
        return true;
    }

    public void showRewardedAd() {
        note("showRewardedAd()");
        later("OnRewardedAdDisplay", "", "OnRewardedAdComplete", "", "OnUserRewarded", "",
              "OnRewardedAdHidden", "true");
    }

    public void initNativeAd(String nativeAdConfig) {
        note("initNativeAd(" + nativeAdConfig + ")");
        later("OnNativeAdLoaded", "");
    }

    public boolean isNativeAdReady() {
        note("isNativeAdReady()");
        return true;
    }

    public void showNativeAd(String nativeAdTransform) {
        note("showNativeAd(" + nativeAdTransform + ")");
    }

    public boolean isNativeAdPlaying() {
        note("isNativeAdPlaying()");
        return false;
    }

    public void hideNativeAd() {
        note("hideNativeAd()");
    }

    public boolean isLogin() {
        note("isLogin()");
        return true;
    }

    public void gameLogin() {
        note("gameLogin()");
        later("LoginSuccess1", "part-one.", "LoginSuccess2", "part-two");
    }

    // Not a host method the game knows: it throws, to show a Java failure
    // comes back as a failed call.
    public boolean isBroken() {
        throw new IllegalStateException("broken on purpose");
    }
}
