// LocalisationTest: a table test (own data folder, test key, own store) with
// a small language table, an unloaded LanguageData and the host's codes
// under the test's control, so each case picks its language.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/localisation/HostLanguageCodes.h"
#include "game/localisation/LanguageData.h"
#include "game/util/Dbg.h"
#include "tests/game/core/TablesFixture.h"

// Rows for the lookups: a full row, one with only English and Japanese, one
// with an empty English, one with a placeholder.
inline constexpr std::string_view LanguageTable = R"({"data":[
    {"Key":"btn_start","English":"Start","Japanese":"スタート","Korean":"시작",
     "SimplifiedChinese":"开始","TraditionalChinese":"開始","Russian":"Старт"},
    {"Key":"title_pause","English":"Paused","Japanese":"一時停止"},
    {"Key":"only_russian","English":"","Russian":"Только"},
    {"Key":"next_cash","English":"{0} more levels to cash","Japanese":"あと{0}ステージ"}
]})";

class LocalisationTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        previousLevel_ = Dbg::DebugLevel;
        Dbg::DebugLevel = DEBUGLEVEL::DEBUG;
        LanguageData::Reset();
        UseCodes("EN", "US");
        WriteTable("LanguageInfo", LanguageTable);
    }

    void TearDown() override {
        LanguageData::Reset();
        LanguageData::OnLanguageChanged().Clear();
        HostLanguageCodes::SetSource({});
        Dbg::DebugLevel = previousLevel_;
        TablesTest::TearDown();
    }

    // Makes the host report `language` and `country`.
    static void UseCodes(std::string language, std::string country) {
        HostLanguageCodes::SetSource([language, country] {
            return HostLanguageCodes{language, country};
        });
    }

private:
    DEBUGLEVEL previousLevel_ = DEBUGLEVEL::DEBUG;
};
