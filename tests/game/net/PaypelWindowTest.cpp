// The withdrawal window on the shipped window bundle: its pages, the balance
// threshold, both local refusals, the Korean account choice and a request
// that the scripted server accepts.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/net/net.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "game/data/PersistedStore.h"
#include "game/net/NetComponents.h"
#include "game/net/UserInfo.h"
#include "game/screens/PaypelWindow.h"
#include "game/util/resources/AssetBundleManager.h"
#include "game/util/widgets/WidgetsRegistry.h"
#include "tests/game/net/ClientFolder.h"
#include "tests/game/net/ScriptedServer.h"
#include "tests/game/ui/UIFixture.h"

namespace {

// Opens the withdrawal window from its real bundle and works it through its own methods and input
// fields, as a player would. The balance in UserInfo and the host language, both set before Show,
// decide which currency and which buttons appear. A confirmed form goes through the server client
// to the scripted server, whose answer switches the page and replaces the balance.
constexpr const char* Key = "0123456789abcdef0123456789abcdeffedcba9876543210fedcba9876543210";

class PaypelWindowTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        ph::test::RegisterAccountWindowComponents();
        ASSERT_NO_FATAL_FAILURE(ph::test::UseClientFolder(user_.Path(), pki_.CaFile(), Key));
        ph::Settings s = ph::Settings::Current();
        s.gameServerUrl = fake_.BaseUrl();
        s.serverKey = Key;
        ph::Settings::SetCurrent(s);
        // The bundle loads over several frames, and the window can only be shown once it is ready.
        AssetBundleManager::Instance()->Load();
        ASSERT_TRUE(FramesUntil([] { return AssetBundleManager::Instance()->IsInited(); }));
    }
    void TearDown() override {
        UIFixture::TearDown();
        PersistedStore::Reset();
        UserInfo::ResetRunTime();
    }

    // The window is fetched after two frames, once the manager has had time to open it. Callers
    // check the result for null on first use.
    PaypelWindow* Show() {
        manager->ShowWindow(PaypelWindow::Name);
        Frames(2);
        return manager->GetWindow<PaypelWindow>();
    }

    // Call it before Show. The source keeps the pointer and not a copy of the text, so pass a
    // literal.
    void Speak(const char* locale) {
        HostLanguageCodes::SetSource(
            [locale] { return HostLanguageCodes::FromLocaleText(locale); });
    }

    ph::test::TestPki pki_;
    ph::test::TempFolder user_{"ph-paypel-user"};
    ScriptedServer fake_{pki_};
};

TEST_F(PaypelWindowTest, TheWalletOffersAWithdrawalFrom2000CentsAndSendsAnAcceptedRequest) {
    // One cent below the threshold; the window shows it in dollars as 19.99.
    UserInfo::Usd = 1999;
    PaypelWindow* w = Show();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->cannotWithDraw->ActiveSelf());
    EXPECT_FALSE(w->canWithDraw->ActiveSelf());
    EXPECT_TRUE(w->gaDollar->ActiveSelf());
    EXPECT_FALSE(w->gaYen->ActiveSelf());
    EXPECT_EQ(w->txtDollar->GetText(), "19.99");
    EXPECT_FALSE(w->gaCashAndStrengt->ActiveSelf()) << "no parameter, no bar";
    w->Hide();
    // Lets the window finish closing, so that the next Show opens it again with the new balance.
    Frames(60);

    UserInfo::Usd = 2000;
    w = Show();
    EXPECT_TRUE(w->canWithDraw->ActiveSelf());
    EXPECT_FALSE(w->cannotWithDraw->ActiveSelf());
    w->WithDraw();
    EXPECT_FALSE(w->gaWallet->ActiveSelf());
    EXPECT_TRUE(w->gaPaypal->ActiveSelf());

    // Refused locally: nothing is sent.
    w->Confirm1();
    w->accountInput1->SetText("acct");
    w->emailInput1->SetText("not an address");
    w->Confirm1();
    Frames(5);
    EXPECT_TRUE(fake_.Seen("/tova/goods/20").empty());

    fake_.Answer("/tova/goods/20", 200, R"({"Usd":0,"GCount":1})");
    w->emailInput1->SetText("me@host.io");
    w->Confirm1();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The answer takes real time, so the loop sleeps between frames and is bounded by the clock
    // rather than by a number of frames.
    while (!w->gaRedeemSuccess->ActiveSelf() && std::chrono::steady_clock::now() < giveUp) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(w->gaRedeemSuccess->ActiveSelf());
    EXPECT_FALSE(w->gaPaypal->ActiveSelf());
    const auto sent = nlohmann::json::parse(fake_.Seen("/tova/goods/20").at(0));
    // Only the Korean choice fills in accountCom, so here it goes out empty.
    EXPECT_EQ(sent["AccountCom"], "");
    EXPECT_EQ(sent["Email"], "me@host.io");
    EXPECT_EQ(UserInfo::Usd, 0);
}

TEST_F(PaypelWindowTest, KoreanPlayersChooseKakaoOrNaverFirst) {
    Speak("ko_KR");
    UserInfo::Usd = 2500;
    PaypelWindow* w = Show();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->gaWon->ActiveSelf());
    // Cents are shown as won at ten to one: 2500 becomes 25000.
    EXPECT_EQ(w->txtWon->GetText(), "25000<size=80>원</size>");
    w->WithDraw();
    EXPECT_TRUE(w->gaChoice->ActiveSelf());
    w->CloseChoice();
    EXPECT_TRUE(w->gaWallet->ActiveSelf());
    // Closing the choice led back to the wallet, so the withdrawal has to be started again.
    w->WithDraw();
    w->toggleKakao->SetIsOn(true);
    EXPECT_EQ(w->accountCom, "kakao");
    EXPECT_TRUE(w->gaPaypal->ActiveSelf());
    EXPECT_FALSE(w->gaChoice->ActiveSelf());
    // Turned off again once the choice is taken, so choosing it another time is a change as well.
    EXPECT_FALSE(w->toggleKakao->IsOn());
    EXPECT_EQ(w->txtKoreanEmail->GetText(), "Kakao 계정을 입력하세요");
    EXPECT_EQ(w->koreanIcon->GetSprite(), w->spKakao->GetSprite());
}

}  // namespace
