/*
 * Runs the start-up sequence as a routine and refreshes the server time when the application
 * returns to the foreground. Start() launches Boot(), which waits for the end of the frame and
 * then runs the steps in one go; OnApplicationPause() launches Resume() in the same manner. Both
 * paths end in RequestServerTime(), whose callback stores the time in UserInfo or issues another
 * request.
 */
#include "game/core/GameEntry.h"

#include <charconv>
#include <string>

#include "engine/core/Error.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/TextAsset.h"
#include "engine/routine/RoutineWait.h"
#include "engine/routine/Routines.h"
#include "game/audio/SoundController.h"
#include "game/core/FlowServices.h"
#include "game/core/GameController.h"
#include "game/data/PlayerData.h"
#include "game/net/UserInfo.h"
#include "game/ui/UIManager.h"
#include "game/util/Dbg.h"
#include "game/util/resources/ResourceManager.h"
#include "game/util/widgets/ButtonExtension.h"

void GameEntry::Start() {
    ph::Routines::Start(*this, Boot());
}

ph::Routine GameEntry::Boot() {
    co_await ph::EndOfFrame();
    RunBootSteps();
}

void GameEntry::RunBootSteps() {
    Dbg::DebugLevel = DEBUGLEVEL::NOLOG;
    ph::Input::SetMultiTouchEnabled(false);
    FlowServices::Current().InitHost();
    // The inset is passed as a negative offset: a notch of 80 gives -80. Zero or less leaves the
    // UI as it is.
    if (const int notch = FlowServices::Current().NotchHeight(); notch > 0)
        UIManager::Instance()->AdjustOffsetMax(static_cast<float>(-notch));
    ph::Time::SetTargetFrameRate(60);
    Dbg::EnableProfile(false);
    ph::PhysicsWorld::ScaleGravity(2);
    GameController::Instance()->InitGame();

    std::shared_ptr<ph::TextAsset> record =
        ResourceManager::LoadResource<ph::TextAsset>("BuildInfo", false);
    // A throw here or at the parse below skips the remaining steps, so `booted` stays false.
    if (!record) throw ph::Error("the resource BuildInfo is missing");
    ph::Result<::BuildInfo> parsed = ::BuildInfo::Parse(record->Text());
    if (!parsed) throw ph::Error(parsed.Error());
    BuildInfo = std::move(parsed).Value();

    // Zero stands for "not recorded yet". Once a nonzero version is stored, later starts keep it.
    if (PlayerData::InstallVersion().Value() == 0)
        PlayerData::InstallVersion().SetValue(BuildInfo.InternalGameVersion);

    ButtonExtension::InstallClickHooks([](std::int64_t, std::int64_t durationMs, int) {
        FlowServices::Current().Vibrate(durationMs);
    });

    UIManager::Instance()->ShowWindow("LoadingWindow");
    if (SoundController::Instance()->IsMusicOn()) SoundController::Instance()->PlayMusic();
    RequestServerTime();
    // Set once the time request has been issued; the answer may still be pending.
    booted = true;
}

void GameEntry::RequestServerTime() {
    FlowServices::Current().GetUnixTime([](int status, const std::string& text) {
        std::int64_t seconds = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
        // Seconds since 1970 up to the year 9999: anything else is not a
        // time (and a huge one would overflow as milliseconds).
        constexpr std::int64_t LastSecond = 253402300799;
        // `ptr == end` demands that the whole text is a number, so "1700000000 " with a trailing
        // space is refused, and empty text fails through `ec`.
        if (status == 200 && ec == std::errc() && ptr == end && seconds >= 0 &&
            seconds <= LastSecond) {
            UserInfo::SetTs(seconds * 1000);
            return;
        }
        // Reached for a status other than 200 and also for a 200 whose text is not a usable time.
        RequestServerTime();
    });
}

void GameEntry::OnApplicationPause(bool paused) {
    if (paused || !IsActiveAndEnabled()) return;
    ph::Routines::Start(*this, Resume());
}

ph::Routine GameEntry::Resume() {
    co_await ph::EndOfFrame();
    FlowServices::Current().OnApplicationResume();
    RequestServerTime();
}
