// The language table the build ships, read through LanguageData the way the
// game reads it: every key has a text in every language, the placeholder
// matches across languages, and the keys the game shows by itself are there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/localisation/HostLanguageCodes.h"
#include "game/localisation/LanguageData.h"
#include "game/util/resources/ResourceManager.h"
#include "tests/game/util/LogCapture.h"

namespace {

// The resources root, the host language source and the table belong to no single test, so each
// test resets the table after pointing the root at the build's data folder, and clears all three
// at the end.
class ShippedLanguagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResourceManager::SetResourcesRoot(std::filesystem::path(PAIRHEAP_BUILD_DATA_DIR) /
                                          "resources");
        LanguageData::Reset();
    }
    void TearDown() override {
        LanguageData::Reset();
        HostLanguageCodes::SetSource({});
        ResourceManager::SetResourcesRoot({});
    }
};

TEST_F(ShippedLanguagesTest, EveryKeyHasATextInEveryLanguage) {
    const auto& dictionary = LanguageData::LanguageInfoDic();
    // A floor on the row count, because with an empty table the loops below would run no check and
    // the test would pass.
    ASSERT_GE(dictionary.size(), 60u);
    for (const auto& [key, row] : dictionary) {
        // The key decides what is expected: a key holding {0} needs {0} in every text and a key
        // without it allows it in none, so lost and stray placeholders both fail.
        const bool keyHasPlaceholder = key.find("{0}") != std::string::npos;
        for (const Language language : AllLanguages) {
            const std::string& text = *LanguageData::Column(row, language);
            EXPECT_FALSE(text.empty()) << key << " " << LanguageText(language);
            EXPECT_EQ(text.find("{0}") != std::string::npos, keyHasPlaceholder)
                << key << " " << LanguageText(language);
        }
    }
}

TEST_F(ShippedLanguagesTest, TheTipsShowInTheLanguagesTheDeviceCanChoose) {
    LogCapture log;
    const char* tips[] = {"金钱不够的提示", "没有视频广告的提示", "今天体力恢复次数已达上限",
                          "已经到达最大关", "账户或邮箱不能为空", "邮箱格式错误"};
    for (const char* language : {"EN", "JA", "KO", "ZH", "RU"}) {
        for (const char* country : {"", "TW"}) {
            HostLanguageCodes::SetSource([language, country] {
                return HostLanguageCodes{language, country};
            });
            for (const char* tip : tips) {
                const auto& row = LanguageData::LanguageInfoDic().at(tip);
                // The expected column follows CurLanguage(), so this shows that the two lookups
                // agree, not which language a code pair selects. Only the JA/JP check after the
                // loops pins a pair to a literal text.
                EXPECT_EQ(LanguageData::GetLocalization(tip),
                          *LanguageData::Column(row, LanguageData::CurLanguage()))
                    << language << country << tip;
            }
        }
    }
    HostLanguageCodes::SetSource([] { return HostLanguageCodes{"JA", "JP"}; });
    EXPECT_EQ(LanguageData::GetLocalization("关卡"), "ステージ");
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
