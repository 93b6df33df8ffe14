/*
 * Runs the localisation components on real scene nodes and checks what they put on texts, images,
 * materials and child nodes. A component refreshes when it is enabled and whenever the language
 * event is raised while it is enabled; changing the host codes alone does nothing to the display.
 * Most tests therefore fill in the fields on an inactive node, activate it, then switch the codes
 * and raise the event. The last two tests build the components from prefab JSON, once with valid
 * fields and once with malformed ones that must fail with a precise message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRegistry.h"
#include "game/localisation/LocalizationImage.h"
#include "game/localisation/LocalizationMaterialTexture.h"
#include "game/localisation/LocalizationPart.h"
#include "game/localisation/LocalizationRegistry.h"
#include "game/localisation/LocalizationText.h"
#include "game/localisation/LocalizationTextColor.h"
#include "tests/game/localisation/LocalisationFixture.h"
#include "tests/game/util/LogCapture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The width and height given here are the natural size that the image component later applies to
// its rect.
std::shared_ptr<ph::Sprite> MakeSprite(const std::string& name, int width, int height) {
    return ph::Sprite::FromTexture(
        ph::Texture::Create(name, width, height, ph::TextureFormat::Rgba8));
}

// A language table test with a running engine and a canvas to put texts on.
class LocalizedComponentTest : public LocalisationTest {
protected:
    // The table and the language codes are prepared first, so components created by a test can
    // look up their texts at once. The engine is then reset to an empty scene, and the fixed frame
    // step keeps frame time independent of the clock.
    void SetUp() override {
        LocalisationTest::SetUp();
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        canvas = ph::Engine::GetScene().CreateNode("UICanvas");
        canvas->AddComponent<ph::Canvas>();
    }
    // The scene goes first, so its components are taken down while the language data and its event
    // are still in place; the base class then clears those.
    void TearDown() override {
        ph::Engine::Reset();
        LocalisationTest::TearDown();
    }

    // A node under the canvas with a Text on it.
    ph::Text* MakeText(const std::string& name) {
        ph::RectTransform* rt = ph::RectTransform::Create(name, canvas);
        return rt->GetNode()->AddComponent<ph::Text>();
    }

    // A LocalizationText with its values set before it is enabled.
    LocalizationText* MakeLocalizedText(const std::string& key, const std::string& prefix = {},
                                        const std::string& suffix = {}) {
        ph::Text* text = MakeText("txt");
        // Adding a component to an active node enables it at once, and its first refresh would
        // then run before the key is set.
        text->GetNode()->SetActive(false);
        auto* localized = text->GetNode()->AddComponent<LocalizationText>();
        localized->key = key;
        localized->prefix = prefix;
        localized->suffix = suffix;
        // Activation enables the component and refreshes the text within this call, so callers can
        // check the result without running a frame.
        text->GetNode()->SetActive(true);
        return localized;
    }

    // Belongs to the engine's scene, so the pointer must not be used after TearDown has reset the
    // engine.
    ph::Node* canvas = nullptr;
};

TEST_F(LocalizedComponentTest, TextShowsPrefixLocalisedTextAndSuffixWhenEnabled) {
    LocalizationText* level = MakeLocalizedText("btn_start", "> ", " 12");
    ASSERT_NE(level->text, nullptr) << "the display is found on the same node";
    EXPECT_EQ(level->text->GetText(), "> Start 12");

    // Starts after the first component was made, so it records just the lookup of the missing key.
    LogCapture log;
    LocalizationText* missing = MakeLocalizedText("no_such_key", "[", "]");
    // The prefix and suffix also surround the key when it stands in for a missing text.
    EXPECT_EQ(missing->text->GetText(), "[no_such_key]");
    EXPECT_THAT(log.Bodies(), ElementsAre("LanguageInfoDic doesn't contains key:no_such_key"));
}

TEST_F(LocalizedComponentTest, TheInsertedValueFillsThePlaceholderOptionallyWrapped) {
    LocalizationText* next = MakeLocalizedText("next_cash", "", "!");
    // With nothing inserted {0} becomes an empty text, and the space that followed it stays at the
    // front.
    EXPECT_EQ(next->text->GetText(), " more levels to cash!") << "nothing inserted yet";
    next->SetInsertText("5");
    EXPECT_EQ(next->InsertText(), "5");
    EXPECT_EQ(next->text->GetText(), "5 more levels to cash!");

    // A template with its own {0}: the inserted value goes into it first, and the result then
    // fills the {0} of the localised text. As a plain field it does not refresh the display, hence
    // the explicit call below, while InsertText already shows the wrapped value.
    next->insertRich = "<color=#FFC83D>{0}</color>";
    EXPECT_EQ(next->InsertText(), "<color=#FFC83D>5</color>");
    next->RefreshDisplay();
    EXPECT_EQ(next->text->GetText(), "<color=#FFC83D>5</color> more levels to cash!");

    // No event is raised here, so the refresh is called by hand. The Japanese text has {0} in the
    // middle, which shows that the position comes from the table and not from the component.
    UseCodes("JA", "JP");
    next->RefreshDisplay();
    EXPECT_EQ(next->text->GetText(), "あと<color=#FFC83D>5</color>ステージ!");
}

TEST_F(LocalizedComponentTest, SettersRefreshOnlyOnARealChange) {
    // Each refresh of a missing key logs one line, which shows how often it ran.
    LocalizationText* text = MakeLocalizedText("no_such_key");
    // Created after the component, so the refresh from enabling it is not counted.
    LogCapture log;
    text->SetSuffix(" 3");
    // Repeats the current value, so it must not refresh; a second log line would give it away.
    text->SetSuffix(" 3");
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(text->text->GetText(), "no_such_key 3");
    // The prefix and inserted value are still empty from the start, so both calls are no change.
    text->SetPrefix("");
    text->SetInsertText("");
    EXPECT_EQ(log.lines.size(), 1u) << "equal values change nothing";
    // From here on the key exists and lookups log nothing, so the refreshes are seen in the text
    // instead of the count.
    text->SetKey("btn_start");
    EXPECT_EQ(text->text->GetText(), "Start 3");
    text->SetPrefix("Go: ");
    EXPECT_EQ(text->text->GetText(), "Go: Start 3");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(LocalizedComponentTest,
       EnabledComponentsFollowTheLanguageEventAndDisabledOnesKeepTheirText) {
    LocalizationText* a = MakeLocalizedText("btn_start");
    LocalizationText* b = MakeLocalizedText("title_pause");
    ph::Text* colored = MakeText("colored");
    auto* color = colored->GetNode()->AddComponent<LocalizationTextColor>();
    color->defaultColor = {1, 1, 1, 1};
    color->languageColors = {{Language::Japanese, {1, 0, 0, 1}}};
    // This component was added to an active node and so was enabled before its fields were filled;
    // they need an explicit refresh to take effect.
    color->RefreshDisplay();
    EXPECT_EQ(colored->GetColor(), ph::Color(1, 1, 1, 1));

    // Disabling takes the component out of the event's reach, so it misses the raise below and
    // catches up when it is enabled again.
    b->GetNode()->SetActive(false);
    UseCodes("JA", "JP");
    EXPECT_EQ(a->text->GetText(), "Start") << "nothing changes until the event";

    LanguageData::OnLanguageChanged().Raise();
    EXPECT_EQ(a->text->GetText(), "スタート");
    EXPECT_EQ(b->text->GetText(), "Paused") << "disabled: keeps what it showed";
    EXPECT_EQ(colored->GetColor(), ph::Color(1, 0, 0, 1));

    b->GetNode()->SetActive(true);
    EXPECT_EQ(b->text->GetText(), "一時停止") << "enabling refreshes";

    // Gone components leave the event; raising it afterwards is safe.
    ph::Engine::GetScene().DestroyImmediate(a->GetNode());
    ph::Engine::GetScene().DestroyImmediate(b->GetNode());
    ph::Engine::GetScene().DestroyImmediate(colored->GetNode());
    // Zero shows that each component took its listener out of the event when it was destroyed,
    // including the one that had been disabled and enabled again.
    EXPECT_EQ(LanguageData::OnLanguageChanged().Count(), 0u);
    LanguageData::OnLanguageChanged().Raise();
}

TEST_F(LocalizedComponentTest, PartShowsEveryEntryOfTheLanguageOrElseTheDefault) {
    ph::Scene& scene = ph::Engine::GetScene();
    ph::Node* holder = scene.CreateNode("Logo");
    ph::Node* fallback = scene.CreateNode("Default", holder);
    ph::Node* ja1 = scene.CreateNode("Ja1", holder);
    ph::Node* ja2 = scene.CreateNode("Ja2", holder);
    ph::Node* ko = scene.CreateNode("Ko", holder);
    // Held inactive until both the default and the list are set, since activating the node decides
    // which children are shown.
    holder->SetActive(false);
    auto* part = holder->AddComponent<LocalizationPart>();
    part->defaultObeject = fallback;
    // Japanese is listed twice with another language in between: all matching entries are shown,
    // not just the first one or a neighbouring pair.
    part->languageObjects = {
        {Language::Japanese, ja1}, {Language::Korean, ko}, {Language::Japanese, ja2}};
    UseCodes("JA", "JP");
    holder->SetActive(true);
    // ActiveSelf reads the node's own flag, so it shows what the component set regardless of the
    // state of the parents.
    EXPECT_TRUE(ja1->ActiveSelf());
    EXPECT_TRUE(ja2->ActiveSelf());
    EXPECT_FALSE(ko->ActiveSelf());
    EXPECT_FALSE(fallback->ActiveSelf());

    // Russian has no entry, so all the listed nodes are hidden and the default appears.
    UseCodes("RU", "RU");
    LanguageData::OnLanguageChanged().Raise();
    EXPECT_FALSE(ja1->ActiveSelf());
    EXPECT_FALSE(ja2->ActiveSelf());
    EXPECT_FALSE(ko->ActiveSelf());
    EXPECT_TRUE(fallback->ActiveSelf());
}

TEST_F(LocalizedComponentTest, ImageShowsTheFirstPictureOfTheLanguageAtItsNaturalSize) {
    ph::RectTransform* rt = ph::RectTransform::Create("imgLogo", canvas);
    // A size that matches none of the sprites, so a rect that was not resized would be noticed.
    rt->SetSizeDelta({10, 10});
    rt->GetNode()->SetActive(false);
    auto* image = rt->GetNode()->AddComponent<ph::UiImage>();
    auto* localized = rt->GetNode()->AddComponent<LocalizationImage>();
    const auto fallback = MakeSprite("default", 300, 120);
    const auto korean = MakeSprite("korean", 200, 90);
    const auto second = MakeSprite("korean2", 50, 50);
    localized->defaultSprite = fallback;
    // Two entries for one language: unlike the part component, which shows every match, the image
    // uses the first.
    localized->languageSprites = {{Language::Korean, korean}, {Language::Korean, second}};
    rt->GetNode()->SetActive(true);
    EXPECT_EQ(localized->image, image);
    // English has no entry in the list, so the default sprite is used and its 300 by 120 replaces
    // the authored 10 by 10.
    EXPECT_EQ(image->GetSprite(), fallback);
    EXPECT_FLOAT_EQ(rt->Size().x, 300);
    EXPECT_FLOAT_EQ(rt->Size().y, 120);

    // The country plays no part for Korean. The rect must follow the new sprite, going from 300 by
    // 120 to 200 by 90.
    UseCodes("KO", "US");
    LanguageData::OnLanguageChanged().Raise();
    EXPECT_EQ(image->GetSprite(), korean) << "the first entry wins";
    EXPECT_FLOAT_EQ(rt->Size().x, 200);
    EXPECT_FLOAT_EQ(rt->Size().y, 90);
}

TEST_F(LocalizedComponentTest, MaterialTextureChangesTheSharedMaterial) {
    ph::Node* sign = ph::Engine::GetScene().CreateNode("Sign");
    auto* renderer = sign->AddComponent<ph::MeshRenderer>();
    const auto material = ph::Material::Create("Unlit", "SignMaterial");
    // The test keeps its own pointer to this material and reads the texture from it, which shows
    // that the shared object is changed and not a copy made for the renderer.
    renderer->SetSharedMaterial(material);
    const auto english = ph::Texture::Create("sign_en", 4, 4, ph::TextureFormat::Rgba8);
    const auto russian = ph::Texture::Create("sign_ru", 4, 4, ph::TextureFormat::Rgba8);

    // The component sits on a different node from the renderer, so the renderer has to be given to
    // it explicitly.
    ph::Node* holder = ph::Engine::GetScene().CreateNode("Localizer");
    holder->SetActive(false);
    auto* localized = holder->AddComponent<LocalizationMaterialTexture>();
    localized->materialRenderer = renderer;
    localized->defaultTexture = english;
    localized->languageTextures = {{Language::Russian, russian}};
    holder->SetActive(true);
    EXPECT_EQ(material->GetTexture("_MainTex"), english);

    UseCodes("RU", "");
    LanguageData::OnLanguageChanged().Raise();
    EXPECT_EQ(material->GetTexture("_MainTex"), russian);
}

TEST_F(LocalizedComponentTest, ABrokenTableShowsTheKeyAndLogsInsteadOfThrowingOutOfTheFrame) {
    // Removing the file is not enough by itself: a table that was already loaded would still be
    // used, so Reset forces the next lookup to read it.
    std::filesystem::remove(TableFile("LanguageInfo"));
    LanguageData::Reset();
    LogCapture log;
    // The lookup raises an error while the component is being enabled. The component catches it
    // and shows the key, still with prefix and suffix, so activating the node does not throw.
    LocalizationText* text = MakeLocalizedText("btn_start", "<", ">");
    EXPECT_EQ(text->text->GetText(), "<btn_start>");
    // The resource manager names the missing resource, then the text the table.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_THAT(log.lines[0].text, HasSubstr("Resource not found"));
    EXPECT_EQ(log.lines[1].severity, ph::LogSeverity::Error);
    // The component's name leads the message, followed by the path of the table; the escaped pair
    // in the literal is one backslash in the text.
    EXPECT_THAT(log.lines[1].text, HasSubstr("LocalizationText: Jsons\\"));
    EXPECT_THAT(log.lines[1].text, HasSubstr("was not found"));
}

// The window prefab form: the five components with authored fields, the
// languages by name and by number, node references below the prefab root.
constexpr const char* WindowPrefab = R"({
  "name": "LocalisedWindow",
  "root": { "name": "LocalisedWindow", "components": [ { "type": "RectTransform" } ],
    "children": [
      { "name": "txtLevel", "components": [ { "type": "RectTransform" }, { "type": "Text" },
          { "type": "LocalizationText", "key": "btn_start", "prefix": "<", "suffix": " 7" },
          { "type": "LocalizationTextColor", "defaultColor": [0, 0, 1],
            "languageColors": [ { "language": "Japanese", "color": [1, 0, 0, 0.5] } ] } ] },
      { "name": "imgLogo", "components": [ { "type": "RectTransform" }, { "type": "Image" },
          { "type": "LocalizationImage", "defaultSprite": "test/logo_en",
            "languageSprites": [ { "language": 13, "sprite": "test/logo_ja" } ] } ] },
      { "name": "Flags",
        "components": [ { "type": "LocalizationPart", "defaultObeject": { "node": "Flags/Any" },
            "languageObjects": [ { "language": "Japanese", "obeject": { "node": "Flags/Ja" } },
                                 { "language": 14, "obeject": { "node": "Flags/Ko" } } ] } ],
        "children": [ { "name": "Any" }, { "name": "Ja" }, { "name": "Ko" } ] }
    ] } })";

TEST_F(LocalizedComponentTest, WindowPrefabsCarryTheComponentsWithAuthoredFields) {
    // The prefab refers to components by type name, so both sets must be registered before it is
    // instantiated.
    ph::RegisterUiComponents();
    RegisterLocalizationComponents();
    for (const char* type : {"LocalizationText", "LocalizationImage", "LocalizationMaterialTexture",
                             "LocalizationPart", "LocalizationTextColor"})
        EXPECT_TRUE(ph::ComponentRegistry::Has(type)) << type;
    // The prefab names its sprites by these keys, so they have to exist before it is instantiated.
    ph::UiAssets::RegisterSprite("test/logo_en", MakeSprite("logo_en", 320, 100));
    ph::UiAssets::RegisterSprite("test/logo_ja", MakeSprite("logo_ja", 280, 110));

    // Set before instantiating, because the components choose their language as soon as they are
    // enabled.
    UseCodes("JA", "JP");
    auto prefab = ph::Prefab::Parse(WindowPrefab, "LocalisedWindow");
    ASSERT_TRUE(prefab.Ok()) << prefab.Error();
    // Made inside the UI tree, as windows are.
    auto window = prefab->Instantiate(canvas);
    ASSERT_TRUE(window.Ok()) << window.Error();
    ph::Node* root = *window;

    auto* text = root->Find("txtLevel")->GetComponent<ph::Text>();
    EXPECT_EQ(text->GetText(), "<スタート 7");
    // The authored colour has four numbers, and the last one is the alpha.
    EXPECT_EQ(text->GetColor(), ph::Color(1, 0, 0, 0.5f));
    auto* image = root->Find("imgLogo")->GetComponent<ph::UiImage>();
    // The prefab gives this language as 13, the number of Japanese, while the text colour gives it
    // by name; both forms must lead to the same member.
    EXPECT_EQ(image->GetSprite(), ph::UiAssets::FindSprite("test/logo_ja"));
    EXPECT_FALSE(root->Find("Flags/Any")->ActiveSelf());
    EXPECT_TRUE(root->Find("Flags/Ja")->ActiveSelf());
    EXPECT_FALSE(root->Find("Flags/Ko")->ActiveSelf());

    UseCodes("KO", "KR");
    LanguageData::OnLanguageChanged().Raise();
    EXPECT_EQ(text->GetText(), "<시작 7");
    // There is no Korean colour, so the default returns; it was authored with three numbers, and
    // its alpha becomes 1.
    EXPECT_EQ(text->GetColor(), ph::Color(0, 0, 1, 1));
    // The image lists a Japanese sprite alone, so Korean goes back to the default one.
    EXPECT_EQ(image->GetSprite(), ph::UiAssets::FindSprite("test/logo_en"));
    // This entry was authored as 14, the number of Korean.
    EXPECT_TRUE(root->Find("Flags/Ko")->ActiveSelf());
    EXPECT_FALSE(root->Find("Flags/Ja")->ActiveSelf());
    // The sprites were put into a static registry by this test, so it takes them out again itself.
    ph::UiAssets::ClearAll();
}

TEST_F(LocalizedComponentTest, MalformedLanguageListsAreErrorsNamingTheEntry) {
    ph::RegisterUiComponents();
    RegisterLocalizationComponents();
    struct Case {
        const char* component;
        const char* message;
    };
    // Each case pairs one component's JSON with a piece of the expected message. Entries are
    // counted from 0, so "entry 1" is the second: there the first entry has no colour and is
    // accepted, and the text given as a colour in the second is the error.
    const std::vector<Case> cases{
        {R"({"type":"LocalizationTextColor","languageColors":{"language":1}})",
         "a list is expected"},
        {R"({"type":"LocalizationTextColor","languageColors":[{"color":[1,1,1]}]})",
         "entry 0: no \"language\""},
        {R"({"type":"LocalizationTextColor","languageColors":[{"language":"Klingon"}]})",
         "no language named 'Klingon'"},
        {R"({"type":"LocalizationTextColor","languageColors":[{"language":0}]})",
         "0 is no language"},
        {R"({"type":"LocalizationTextColor","languageColors":[{"language":1},{"language":2,"color":"red"}]})",
         "entry 1: field 'color'"},
        {R"({"type":"LocalizationPart","languageObjects":[{"language":1,"obeject":{"node":"Nope"}}]})",
         "no node 'Nope'"},
        {R"({"type":"LocalizationText","key":5})", "field 'key'"},
    };
    for (const Case& c : cases) {
        // Builds a whole prefab around the component; the closing "]}}" ends the component list,
        // the root and the prefab. A Text comes first on the node, giving the text components
        // something to work on.
        const std::string json = std::string(R"({"name":"W","root":{"name":"W","components":[)") +
                                 R"({"type":"Text"},)" + c.component + "]}}";
        auto prefab = ph::Prefab::Parse(json, "W");
        // The JSON is well formed in each case, so parsing succeeds and the bad field is reported
        // when the prefab is instantiated.
        ASSERT_TRUE(prefab.Ok()) << prefab.Error();
        auto made = prefab->Instantiate(canvas);
        // Must stop the test when instantiating succeeds, since the next line reads the error.
        ASSERT_FALSE(made.Ok()) << c.component;
        EXPECT_THAT(made.Error(), HasSubstr(c.message)) << c.component;
    }
}

}  // namespace
