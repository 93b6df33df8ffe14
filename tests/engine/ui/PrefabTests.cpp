// Window prefabs through the engine's component registry: every UI
// component read from JSON with its fields and references, working once
// instantiated, and malformed fields failing with the node and field named.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "tests/engine/ui/UiFixture.h"

namespace ph::testing {
namespace {

// A single window in JSON feeds three tests: built as it stands, built with one field spoiled, and
// built with its sprite name swapped. The fixture registers the component types and the clock
// sprite first, because Instantiate parses the text and builds the nodes under the canvas straight
// away. Part then fetches components from the built window by node path, and the tests compare
// them with the numbers written here. The tests depend on the names, sizes and order below, so a
// change to this text has to be carried over to them.
const char* WindowJson = R"json({
  "name": "ShopWindow",
  "root": { "name": "ShopWindow",
    "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      { "type": "CanvasGroup", "alpha": 0.5, "interactable": true }
    ],
    "children": [
      { "name": "imgClock", "components": [
          { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
            "pivot": [0, 1], "anchoredPosition": [20, -20] },
          { "type": "Image", "sprite": "icons/clock", "nativeSize": true, "imageType": "filled",
            "fillMethod": "radial360", "fillAmount": 0.5, "fillOrigin": 2,
            "fillClockwise": false, "color": "#FFC83D", "raycastTarget": false } ] },
      { "name": "txtTitle", "components": [
          { "type": "RectTransform", "sizeDelta": [600, 120], "anchoredPosition": [0, 700] },
          { "type": "Text", "text": "<size=50>Shop</size>", "fontSize": 40,
            "color": [0.2, 0.2, 0.3], "alignment": "middleCenter", "bestFit": true,
            "minSize": 20, "maxSize": 60, "outlineColor": "#FFFFFF", "outlineWidth": 3 } ] },
      { "name": "btnClose", "components": [
          { "type": "RectTransform", "sizeDelta": [120, 120], "anchoredPosition": [400, 700] },
          { "type": "Image" },
          { "type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1], "fadeDuration": 0 } ] },
      { "name": "tglSound", "components": [
          { "type": "RectTransform", "sizeDelta": [100, 100], "anchoredPosition": [0, 300] },
          { "type": "Image" },
          { "type": "Toggle", "isOn": true, "graphic": { "node": "tglSound/Checkmark" } } ],
        "children": [ { "name": "Checkmark", "components": [ { "type": "Image" } ] } ] },
      { "name": "sliderTime", "components": [
          { "type": "RectTransform", "sizeDelta": [400, 30], "anchoredPosition": [0, 100] },
          { "type": "Image" },
          { "type": "Slider", "interactable": false, "maxValue": 60, "value": 15,
            "fillRect": { "node": "sliderTime/Fill" } } ],
        "children": [ { "name": "Fill", "components": [
            { "type": "RectTransform", "sizeDelta": [0, 0] }, { "type": "Image" } ] } ] },
      { "name": "inputEmail", "components": [
          { "type": "RectTransform", "sizeDelta": [600, 100], "anchoredPosition": [0, -200] },
          { "type": "Image" },
          { "type": "InputField", "contentType": "emailAddress", "characterLimit": 40,
            "textComponent": { "node": "inputEmail/Text" },
            "placeholder": { "node": "inputEmail/Placeholder" } } ],
        "children": [
          { "name": "Placeholder", "components": [
              { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                "sizeDelta": [0, 0] },
              { "type": "Text", "text": "PayPal e-mail" } ] },
          { "name": "Text", "components": [
              { "type": "RectTransform", "offsetMin": [10, 5], "offsetMax": [-10, -5],
                "anchorMin": [0, 0], "anchorMax": [1, 1] },
              { "type": "Text", "richText": false } ] } ] },
      { "name": "List", "components": [
          { "type": "RectTransform", "sizeDelta": [300, 10] },
          { "type": "RectMask2D" },
          { "type": "VerticalLayoutGroup", "padding": [5, 5, 10, 10], "spacing": 4,
            "childAlignment": "upperCenter" },
          { "type": "ContentSizeFitter", "verticalFit": "preferredSize" } ] }
    ] } })json";

// The component T of the node at `path` below `root`; a miss fails the test.
template <typename T>
T& Part(Node& root, const std::string& path) {
    // The path is relative to `root` and leaves out its name, as in "tglSound/Checkmark"; an empty
    // path means the root itself. A miss throws because the function returns a reference, and
    // ASSERT_* works only in functions returning void. The exception ends the test body and gtest
    // reports its message.
    Node* n = path.empty() ? &root : root.Find(path);
    if (!n) throw std::runtime_error("no node '" + path + "'");
    T* c = n->GetComponent<T>();
    if (!c) throw std::runtime_error("node '" + path + "' lacks the component");
    return *c;
}

class UiPrefabTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Prefabs find component types by name in the registry, so this has to come before the
        // first Instantiate.
        RegisterUiComponents();
        auto tex = AtlasTexture("icons_0");
        // The key must equal the "sprite" value of imgClock. At 50 pixels per unit the native size
        // differs from the pixel size, so a build that ignored the sprite's density would fail the
        // size check.
        UiAssets::RegisterSprite("icons/clock",
                                 Sprite::Create("clock", tex, {0, 0, 64, 48}, {0.5f, 0.5f}, 50));
        canvas_ = MakeCanvas();
    }
    void TearDown() override {
        // The sprite table is not a member of the fixture, so it is emptied here to keep the clock
        // from reaching the next test.
        UiAssets::ClearAll();
        UiTest::TearDown();
    }
    // A parse error and a build error come back through the same Result, so callers check once.
    // The parsed prefab is local and gone on return, while the nodes made from it stay under the
    // canvas.
    Result<Node*> Instantiate(const std::string& json) {
        Result<Prefab> p = Prefab::Parse(json, "ShopWindow");
        if (!p) return Fail(p.Error());
        return p->Instantiate(canvas_->GetNode());
    }
    Canvas* canvas_ = nullptr;
};

TEST_F(UiPrefabTest, AWindowReadsEveryComponentAndWorks) {
    Result<Node*> made = Instantiate(WindowJson);
    ASSERT_TRUE(made) << made.Error();
    Node* w = *made;
    // The layout checks below, such as the fitted height of List, read what this frame has worked
    // out.
    Frame();

    auto* clock = &Part<UiImage>(*w, "imgClock");
    ASSERT_NE(clock, nullptr);
    ASSERT_NE(clock->GetSprite(), nullptr);
    EXPECT_EQ(clock->GetImageType(), ImageType::Filled);
    EXPECT_EQ(clock->GetFillMethod(), FillMethod::Radial360);
    EXPECT_EQ(clock->FillAmount(), 0.5f);
    EXPECT_EQ(clock->FillOrigin(), 2);
    EXPECT_FALSE(clock->FillClockwise());
    EXPECT_FALSE(clock->RaycastTarget());
    EXPECT_EQ(clock->GetColor(), ColorFromHex(0xFFC83D));
    // Native size: 64 x 48 pixels at 50 pixels per unit are 128 x 96 units.
    EXPECT_EQ(clock->GetRectTransform().Size(), Vec2(128, 96));
    // Anchor and pivot are both the top-left corner, so the offset (20, -20) puts the left edge at
    // 20 and the top edge at 1920 - 20 = 1900, with y growing upwards.
    const Rect cr = clock->GetRectTransform().ScreenRect();
    EXPECT_NEAR(cr.x, 20, 1e-3f);
    EXPECT_NEAR(cr.y + cr.height, 1920 - 20, 1e-3f);

    auto* title = &Part<Text>(*w, "txtTitle");
    EXPECT_EQ(title->GetText(), "<size=50>Shop</size>");
    EXPECT_EQ(title->FontSize(), 40);
    EXPECT_EQ(title->Alignment(), TextAnchor::MiddleCenter);
    EXPECT_TRUE(title->BestFit());

    auto* toggle = &Part<Toggle>(*w, "tglSound");
    EXPECT_TRUE(toggle->IsOn());
    // Node references in the JSON are paths from the window's root, not from the node holding the
    // component. This one asks for a graphic and is met by the Image on Checkmark.
    EXPECT_EQ(toggle->GetGraphic(), &Part<Graphic>(*w, "tglSound/Checkmark"));
    auto* slider = &Part<Slider>(*w, "sliderTime");
    EXPECT_EQ(slider->Value(), 15);
    EXPECT_FALSE(slider->Interactable());
    // A value of 15 out of 60 fills a quarter of the 400 wide slider, hence 100.
    EXPECT_NEAR(slider->FillRect()->Size().x, 100, 1e-3f);
    auto* field = &Part<InputField>(*w, "inputEmail");
    EXPECT_EQ(field->GetContentType(), ContentType::EmailAddress);
    EXPECT_EQ(field->TextComponent(), &Part<Text>(*w, "inputEmail/Text"));
    // Offsets of 10 and 5 on both sides leave 600 - 20 by 100 - 10. The JSON writes the offsets
    // before the anchors, and the size must not depend on that order.
    EXPECT_EQ(Part<RectTransform>(*w, "inputEmail/Text").Size(), Vec2(580, 90));
    EXPECT_EQ(Part<CanvasGroup>(*w, "").Alpha(), 0.5f);
    // The list has no children, so the fitter shrinks or grows it to the padding alone: 10 above
    // plus 10 below. The spacing of 4 counts between children and adds nothing here.
    EXPECT_NEAR(Part<RectTransform>(*w, "List").Size().y, 20, 1e-3f);

    // Wired after instantiation, the button answers a tap.
    auto* close = &Part<Button>(*w, "btnClose");
    int clicks = 0;
    close->onClick.AddListener([&] { ++clicks; });
    Tap(CentreOf(*close->GetComponent<RectTransform>()));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(close->Colors().pressedColor, Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(UiPrefabTest, ABadFieldNamesTheNodeAndTheField) {
    struct Case {
        const char* what;
        const char* node;
        const char* component;
        const char* field;
        // Held as JSON rather than text so that a case can supply the wrong type: a word for a
        // number, a short array, or an object with a node path.
        nlohmann::json value;
        const char* message;
    };
    // `message` is a substring of the error. Three cases spell out the node path and component,
    // while the others check just the part that names the field.
    const Case cases[] = {
        {"text size as a word", "txtTitle", "Text", "fontSize", "big",
         "node 'ShopWindow/txtTitle': component 'Text': field 'fontSize'"},
        {"unknown alignment", "txtTitle", "Text", "alignment", "sideways",
         "field 'alignment': expected one of \"upperLeft\""},
        {"short anchor", "btnClose", "RectTransform", "anchorMin", nlohmann::json::array({1}),
         "node 'ShopWindow/btnClose': component 'RectTransform': field 'anchorMin'"},
        {"fill of a node that is not there",
         "sliderTime",
         "Slider",
         "fillRect",
         {{"node", "sliderTime/Nope"}},
         "field 'fillRect'"},
        {"colour text that is none", "btnClose", "Image", "color", "#12",
         "node 'ShopWindow/btnClose': component 'Image': field 'color'"},
        {"fill origin out of range", "imgClock", "Image", "fillOrigin", 7, "field 'fillOrigin'"},
        {"content type unknown", "inputEmail", "InputField", "contentType", "phone",
         "field 'contentType'"},
    };
    for (const Case& c : cases) {
        // Parsed afresh for each case, so one spoiled field can't leak into the next.
        nlohmann::json doc = nlohmann::json::parse(WindowJson);
        bool placed = false;
        // The search covers the direct children of the root, so a case can't name a nested node
        // such as sliderTime/Fill.
        for (auto& child : doc["root"]["children"]) {
            if (child["name"] != c.node) continue;
            for (auto& comp : child["components"])
                if (comp["type"] == c.component) {
                    // Replaces the field or adds it: btnClose has no "anchorMin" and its Image no
                    // "color" in the window above.
                    comp[c.field] = c.value;
                    placed = true;
                }
        }
        // Guards the table itself. With a mistyped node or component name the window would stay
        // intact and build, and the failure would point at the wrong thing.
        ASSERT_TRUE(placed) << c.what;
        const std::size_t before = canvas_->GetNode()->ChildCount();
        Result<Node*> made = Instantiate(doc.dump());
        ASSERT_FALSE(made) << c.what;
        EXPECT_NE(made.Error().find(c.message), std::string::npos)
            << c.what << ": " << made.Error();
        // A failed build must also remove the nodes it had already made, so the canvas has as many
        // children as before the attempt.
        EXPECT_EQ(canvas_->GetNode()->ChildCount(), before) << c.what << ": nothing left behind";
    }
}

TEST_F(UiPrefabTest, AMissingSpriteIsLoggedAndTheWindowStillOpens) {
    std::vector<std::string> errors;
    Log::SetSink([&](LogSeverity s, std::string_view line) {
        // Lesser messages are dropped so they can't upset the count below. The line is copied into
        // a string, since a string_view doesn't own its text.
        if (s == LogSeverity::Error) errors.emplace_back(line);
    });
    nlohmann::json doc = nlohmann::json::parse(WindowJson);
    // Child 0 is imgClock and component 1 its Image. Reordering the window above would make this
    // change some other component.
    doc["root"]["children"][0]["components"][1]["sprite"] = "icons/gone";
    Result<Node*> made = Instantiate(doc.dump());
    // The sink holds a reference to the local `errors`, so it is taken out before the first
    // ASSERT, which could leave the test early.
    Log::SetSink(nullptr);
    ASSERT_TRUE(made) << made.Error();
    // Exactly one error: asking for the native size of a sprite that was not found must not log a
    // second.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("icons/gone"), std::string::npos) << errors[0];
    EXPECT_EQ(Part<UiImage>(**made, "imgClock").GetSprite(), nullptr);
}

}  // namespace
}  // namespace ph::testing
