// The game's screens on the shipped scene and windows, played through real
// frames: the game flow of the flow tests, with a recording advertising host
// behind the ad layer (ready or not as a test sets it) and the screens'
// account values and store opener watched.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/host/host.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/host/AdController.h"
#include "game/host/CrossAndroid.h"
#include "game/localisation/LocalizationText.h"
#include "game/screens/ScreenServices.h"
#include "game/ui/Tips.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/game/host/HostFixture.h"
#include "tests/game/ui/TipKeys.h"

class ScreenFlow : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        if (HasFatalFailure()) return;
        ph::Host::SetPlatform(&host);
        CrossPlatform::CrossAndroid::Instance();
        host.answer = false;  // no video ready unless a test says so
        ScreenServices& services = ScreenServices::Current();
        services.OpenUrl = [this](const std::string& address) {
            opened.push_back(address);
            return true;
        };
        services.StoreUrl = [] { return std::string("market://details?id=test.pairheap"); };
    }
    void TearDown() override {
        ph::Host::SetPlatform(nullptr);
        FlowFixture::TearDown();
    }

    // Shows a window and lets its show animation run out.
    template <typename W>
    W* Open(std::optional<WindowParameter> parameter = std::nullopt) {
        if (parameter)
            ui->ShowWindow(W::Name, std::move(*parameter));
        else
            ui->ShowWindow(W::Name);
        Frames(30);
        return ui->GetWindow<W>();
    }
    // Presses a button and runs a frame.
    static void Press(ph::Button* button) {
        ASSERT_NE(button, nullptr);
        button->Press();
        ph::Engine::Frame();
    }
    // The first node of that name below `under` (the UI root when null).
    ph::Node* FindNode(std::string_view name, ph::Node* under = nullptr) const {
        std::vector<ph::Node*> open{under ? under : ui->uiRoot};
        while (!open.empty()) {
            ph::Node* node = open.back();
            open.pop_back();
            if (node->Name() == name) return node;
            for (std::size_t i = node->ChildCount(); i > 0; --i) open.push_back(node->Child(i - 1));
        }
        return nullptr;
    }
    // The text of the label of that name below `under`.
    std::string TextOf(std::string_view name, ph::Node* under) const {
        ph::Node* node = FindNode(name, under);
        auto* text = node ? node->GetComponent<ph::Text>() : nullptr;
        return text ? text->GetText() : "(no text " + std::string(name) + ")";
    }
    // The button on the node of that name below `under` (the UI root when null).
    ph::Button* FindButton(const char* name, ph::Node* under = nullptr) const {
        std::vector<ph::Node*> open{under ? under : ui->uiRoot};
        while (!open.empty()) {
            ph::Node* node = open.back();
            open.pop_back();
            if (node->Name() == name)
                if (auto* button = node->GetComponent<ph::Button>()) return button;
            for (std::size_t i = 0; i < node->ChildCount(); ++i) open.push_back(node->Child(i));
        }
        return nullptr;
    }
    bool IsOpen(const char* name) const { return ui->IsShowWindow(name); }

    // The keys of the tips on screen now.
    std::vector<std::string> TipKeys() const { return ph::test::TipKeys(ui->uiRoot); }
    // The analytics events the host got, as "name json".
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const std::string& c : host.calls)
            if (c.rfind("logEvent(", 0) == 0) out.push_back(c);
        return out;
    }
    int VideosAskedFor() const {
        int n = 0;
        for (const std::string& c : host.calls) n += c == "showRewardedAd()";
        return n;
    }
    // The host reports the viewer earned the reward.
    static void Rewarded() {
        ph::Host::SendMessage("CrossAndroidObject", "OnUserRewarded", "");
        ph::Engine::Frame();
    }

    RecordingHost host;
    std::vector<std::string> opened;
};
