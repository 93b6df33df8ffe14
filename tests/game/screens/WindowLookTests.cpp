// Every window of the game, as the player sees it once it has opened, in
// English and Korean on a 1080 x 1920 phone, a tall 1080 x 2400 phone and a
// 1536 x 2048 tablet: no text is cut off or runs out of its rectangle (nor
// breaks a Korean word across lines), the window's pictures and texts stay
// on the screen, and no two buttons (or toggles, sliders, input fields) lie
// over each other, where a press could land on the wrong one. Driven through real frames on the
// shipped UI root and window bundles.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/render/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMesh.h"
#include "game/localisation/HostLanguageCodes.h"
#include "game/net/UserInfo.h"
#include "game/screens/PaypelWindow.h"
#include "game/screens/ScreenWindows.h"
#include "game/ui/UIConstant.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITipsManager.h"
#include "game/util/resources/AssetBundleManager.h"
#include "game/util/resources/ResourceManager.h"

#ifndef PAIRHEAP_BUILD_DATA_DIR
#error "the tests read the data folder the pipeline writes"
#endif

namespace {

struct ScreenCase {
    const char* locale;
    int width;
    int height;
};

std::string Describe(const ScreenCase& s) {
    return std::string(s.locale) + "_" + std::to_string(s.width) + "x" + std::to_string(s.height);
}

void PrintTo(const ScreenCase& s, std::ostream* out) {
    *out << Describe(s);
}

// The windows of the "windows" bundle and the UI root's own three.
const std::vector<std::string> Windows = {
    "MainWindow",    "GameWindow",      "SuccessWindow",    "FailedWindow",
    "TimeOutWindow", "BoxOutWindow",    "PauseWindow",      "ChestOpenWindow",
    "ShopWindow",    "VideoShopWindow", "SettingWindow",    "RateUsWindow",
    "PaypelWindow",  "LoadingWindow",   "NetLoadingWindow", "NetErrorWindow",
};

// Frames a window gets to open: the longest show animation lasts 0.45 s.
constexpr int OpenFrames = 45;

// Canvas units a text's letters may reach past its rectangle (antialiasing,
// a letter's side bearing at the edge).
constexpr float TextSlack = 2;
// Pixels a rectangle may reach past the screen's edge (rounding).
constexpr float ScreenSlack = 1;

std::string PathOf(const ph::Node& node, const ph::Node& root) {
    std::string path;
    for (const ph::Node* n = &node; n && n != &root; n = n->Parent())
        path = path.empty() ? n->Name() : n->Name() + "/" + path;
    return path.empty() ? root.Name() : root.Name() + "/" + path;
}

std::string RectText(const ph::Rect& r) {
    std::ostringstream out;
    out << "[" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "]";
    return out.str();
}

bool IsAncestor(const ph::Node& maybeAncestor, const ph::Node& node) {
    for (const ph::Node* n = node.Parent(); n; n = n->Parent())
        if (n == &maybeAncestor) return true;
    return false;
}

float Overlap(const ph::Rect& a, const ph::Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

bool SameRect(const ph::Rect& a, const ph::Rect& b) {
    return std::abs(a.x - b.x) < 1 && std::abs(a.y - b.y) < 1 && std::abs(a.width - b.width) < 1 &&
           std::abs(a.height - b.height) < 1;
}

// The letters of a text laid out in full (no line dropped by truncation),
// in the node's own space: the union of the glyphs' ink boxes. Empty (width
// below 0) for a text without ink.
ph::Rect LaidOutInk(ph::Text& text) {
    const ph::VerticalWrap authored = text.VerticalOverflow();
    text.SetVerticalOverflow(ph::VerticalWrap::Overflow);
    ph::UiMesh mesh;
    text.PopulateMesh(mesh, {1, 1, 1, 1});
    text.SetVerticalOverflow(authored);
    const ph::Font* font = text.GlyphFont();
    const float spread = font ? static_cast<float>(font->Options().spread) : 0;
    bool any = false;
    ph::Vec2 lo{0, 0}, hi{0, 0};
    for (const ph::UiGlyph& g : mesh.glyphs) {
        // A glyph's quad holds its distance field: the ink lies `spread`
        // texels inside it.
        const float pad = spread * g.unitsPerTexel;
        const ph::Vec2 a = g.min + ph::Vec2{pad, pad}, b = g.max - ph::Vec2{pad, pad};
        lo = any ? glm::min(lo, a) : a;
        hi = any ? glm::max(hi, b) : b;
        any = true;
    }
    if (!any) return {0, 0, -1, -1};
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool IsHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) ||
           (c >= 0x3130 && c <= 0x318F);
}

// A line of Korean that breaks inside a word: Korean puts spaces between
// words and a line should break at them, not between two syllables of one
// word. The text's letters in order (without markup and blanks) match the
// glyphs one for one; a glyph left of the one before starts a new line.
// Returns the two letters broken apart, or an empty text.
std::string KoreanWordBroken(ph::Text& text) {
    std::vector<char32_t> letters;
    std::vector<bool> spaceBefore;
    std::vector<std::string> spelled;
    const std::string plain =
        text.SupportRichText() ? ph::RichText::Strip(text.GetText()) : text.GetText();
    bool blank = false;
    for (std::size_t i = 0; i < plain.size();) {
        const std::size_t start = i;
        const char32_t c = ph::NextCodePoint(plain, i);
        if (c == U' ' || c == U'\n' || c == U'\t' || c == 0x3000) {
            blank = true;
            continue;
        }
        letters.push_back(c);
        spelled.push_back(plain.substr(start, i - start));
        spaceBefore.push_back(blank);
        blank = false;
    }
    ph::UiMesh mesh;
    text.PopulateMesh(mesh, {1, 1, 1, 1});
    if (mesh.glyphs.size() != letters.size()) return {};
    for (std::size_t i = 1; i < letters.size(); ++i) {
        const bool newLine = mesh.glyphs[i].min.x < mesh.glyphs[i - 1].min.x;
        if (newLine && !spaceBefore[i] && IsHangul(letters[i - 1]) && IsHangul(letters[i]))
            return spelled[i - 1] + "|" + spelled[i];
    }
    return {};
}

bool Visible(const ph::Node& node, const ph::Graphic& g) {
    return node.ActiveInHierarchy() && g.IsActiveAndEnabled() &&
           g.GetColor().a * ph::CanvasGroup::AlphaAt(node) > 0.01f;
}

struct Look {
    std::vector<std::string> problems;
    int graphics = 0;  // visible pictures and texts looked at
    int texts = 0;
    int controls = 0;  // buttons, toggles, sliders and fields that take presses
};

// What is wrong with the look of the window under `root` now.
Look LookAt(const ph::Node& root) {
    Look look;
    std::vector<std::string>& problems = look.problems;
    const ph::Rect screen{0, 0, static_cast<float>(ph::Screen::Width()),
                          static_cast<float>(ph::Screen::Height())};
    struct Control {
        const ph::Node* node;
        ph::Rect rect;
    };
    std::vector<Control> controls;

    std::vector<const ph::Node*> open{&root};
    while (!open.empty()) {
        const ph::Node* node = open.back();
        open.pop_back();
        if (!node->ActiveInHierarchy()) continue;
        for (std::size_t i = 0; i < node->ChildCount(); ++i) open.push_back(node->Child(i));
        auto* rect = node->GetComponent<ph::RectTransform>();
        if (!rect) continue;
        const std::string path = PathOf(*node, root);

        ph::Graphic* graphic = node->GetComponent<ph::UiImage>();
        auto* text = node->GetComponent<ph::Text>();
        if (text && !text->GetText().empty()) graphic = text;
        if (graphic && Visible(*node, *graphic)) {
            ++look.graphics;
            const ph::Rect r = rect->ScreenRect();
            if (r.x < screen.x - ScreenSlack || r.y < screen.y - ScreenSlack ||
                r.x + r.width > screen.width + ScreenSlack ||
                r.y + r.height > screen.height + ScreenSlack)
                problems.push_back(path + ": its rectangle " + RectText(r) + " leaves the screen");
        }
        if (text && !text->GetText().empty() && Visible(*node, *text)) {
            ++look.texts;
            const ph::Rect box = rect->GetRect();
            const ph::Rect ink = LaidOutInk(*text);
            if (ink.width >= 0 && (ink.x < box.x - TextSlack || ink.y < box.y - TextSlack ||
                                   ink.x + ink.width > box.x + box.width + TextSlack ||
                                   ink.y + ink.height > box.y + box.height + TextSlack))
                problems.push_back(path + ": the text \"" + text->GetText() + "\" laid out " +
                                   RectText(ink) + " does not fit its rectangle " + RectText(box));
            if (const std::string broken = KoreanWordBroken(*text); !broken.empty())
                problems.push_back(path + ": the text \"" + text->GetText() +
                                   "\" breaks a Korean word at " + broken);
        }
        auto* control = node->GetComponent<ph::Selectable>();
        if (control && control->IsActiveAndEnabled() && control->IsInteractable() &&
            ph::CanvasGroup::AlphaAt(*node) > 0.01f && ph::CanvasGroup::BlocksRaycastsAt(*node))
            controls.push_back({node, rect->ScreenRect()});
    }

    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Control& a = controls[i];
            const Control& b = controls[j];
            if (IsAncestor(*a.node, *b.node) || IsAncestor(*b.node, *a.node)) continue;
            // A page's own button laid exactly over the window's (the same
            // close in the same place) is one button to the player.
            if (SameRect(a.rect, b.rect)) continue;
            if (Overlap(a.rect, b.rect) > 1)
                problems.push_back(PathOf(*a.node, root) + " " + RectText(a.rect) + " and " +
                                   PathOf(*b.node, root) + " " + RectText(b.rect) + " overlap");
        }
    look.controls = static_cast<int>(controls.size());
    return look;
}

// The shipped UI root and bundles on a screen of a size, in a language.
class LookFixture : public ::testing::Test {
protected:
    void Open(const ScreenCase& screen) {
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        static const bool registered = [] {
            RegisterWindowStack();
            return true;
        }();
        (void)registered;
        ph::Screen::SetSize(screen.width, screen.height);
        const std::string locale = screen.locale;
        HostLanguageCodes::SetSource(
            [locale] { return HostLanguageCodes::FromLocaleText(locale); });
        ph::Settings settings = ph::Settings::Current();
        settings.dataDir = PAIRHEAP_BUILD_DATA_DIR;
        ph::Settings::SetCurrent(settings);
        ResourceManager::SetResourcesRoot(std::string(PAIRHEAP_BUILD_DATA_DIR) + "/resources");

        ph::Node* camera = ph::Engine::GetScene().CreateNode("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<ph::Camera>();
        manager = ResourceManager::LoadAsset<UIManager>(UIConstant::PathUIRoot, false);
        ASSERT_NE(manager, nullptr);
        AssetBundleManager* bundles = AssetBundleManager::Instance();
        bundles->Load();
        for (int i = 0; i < 300 && !bundles->IsInited(); ++i) ph::Engine::Frame();
        ASSERT_TRUE(bundles->IsInited()) << "the pipeline writes the bundles";
    }
    void TearDown() override {
        ph::Engine::Reset();
        HostLanguageCodes::SetSource({});
        ph::Time::SetTimeScale(1);
        ph::Screen::SetSize(1080, 1920);
        UserInfo::Usd = 0;
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) ph::Engine::Frame();
    }

    UIManager* manager = nullptr;
};

class WindowLookTest : public LookFixture, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override { Open(GetParam()); }

    // Opens the window and lets it finish opening; then lists its problems.
    void Check(const std::string& name, std::vector<std::string>& problems) {
        if (!manager->GetWindow(name)) {
            problems.push_back(name + ": there is no window");
            return;
        }
        manager->ShowWindow(name);
        Frames(OpenFrames);
        Collect(name, name, problems);
    }
    // Lists the problems of the window as it is now, each after `what`.
    void Collect(const std::string& name, const std::string& what,
                 std::vector<std::string>& problems) {
        UIBaseWindow* window = manager->GetWindow(name);
        if (!window) {
            problems.push_back(what + ": there is no window");
            return;
        }
        const Look look = LookAt(*window->GetNode());
        // A window that shows nothing would pass every check.
        if (look.texts == 0 || look.graphics < 2)
            problems.push_back(what + ": shows " + std::to_string(look.graphics) +
                               " pictures and texts, " + std::to_string(look.texts) + " texts");
        for (const std::string& p : look.problems) problems.push_back(what + ": " + p);
    }
    void Close(const std::string& name) {
        manager->HideWindow(name);
        Frames(20);
    }
};

TEST_P(WindowLookTest, EveryWindowFitsTheScreenAndItsTexts) {
    std::vector<std::string> problems;
    for (const std::string& name : Windows) {
        Check(name, problems);
        Close(name);
    }
    std::ostringstream report;
    for (const std::string& p : problems) report << "\n  " << p;
    EXPECT_TRUE(problems.empty()) << Describe(GetParam()) << ":" << report.str();
}

// The withdrawal window's other pages and states: the balance that allows a
// withdrawal, the cash-and-strength bar, the account choice, the entry page
// and the success page.
TEST_P(WindowLookTest, EveryPageOfTheWithdrawalWindowFits) {
    std::vector<std::string> problems;
    UserInfo::Usd = 2534;
    manager->ShowWindow(PaypelWindow::Name, WindowParameter(1));
    Frames(OpenFrames);
    auto* w = manager->GetWindow<PaypelWindow>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->gaCashAndStrengt->ActiveInHierarchy()) << "a parameter shows the bar";
    ASSERT_TRUE(w->canWithDraw->ActiveInHierarchy());
    Collect(PaypelWindow::Name, "wallet with 25.34 and the bar", problems);

    const std::vector<std::pair<ph::Node*, const char*>> pages = {
        {w->gaChoice, "account choice"},
        {w->gaPaypal, "account entry"},
        {w->gaRedeemSuccess, "success"},
    };
    for (const auto& [page, what] : pages) {
        for (ph::Node* other : {w->gaWallet, w->gaChoice, w->gaPaypal, w->gaRedeemSuccess})
            other->SetActive(other == page);
        Frames(2);
        Collect(PaypelWindow::Name, what, problems);
    }
    std::ostringstream report;
    for (const std::string& p : problems) report << "\n  " << p;
    EXPECT_TRUE(problems.empty()) << Describe(GetParam()) << ":" << report.str();
}

// The short tips the windows show (named by their localisation keys), the
// longest ones included: each fits its pill on one line.
TEST_P(WindowLookTest, EveryTipFits) {
    const char* keys[] = {"金钱不够的提示", "没有视频广告的提示", "今天体力恢复次数已达上限",
                          "已经到达最大关", "账户或邮箱不能为空", "邮箱格式错误"};
    std::vector<std::string> problems;
    for (const char* key : keys) {
        UITipsManager::Instance()->Show(key);
        Frames(15);
        const Look look = LookAt(*manager->uiTopTr->GetNode());
        if (look.texts == 0) problems.push_back(std::string(key) + ": no tip is shown");
        for (const std::string& p : look.problems) problems.push_back(std::string(key) + ": " + p);
        Frames(150);  // the tip goes
    }
    std::ostringstream report;
    for (const std::string& p : problems) report << "\n  " << p;
    EXPECT_TRUE(problems.empty()) << Describe(GetParam()) << ":" << report.str();
}

// The check itself, on a probe of made-up parts beside the windows: a text
// too long for its box, one running past its side, a Korean word broken
// across lines, two buttons over each other and a picture past the screen's
// edge are each reported; the parts that fit are not.
TEST_F(LookFixture, TheCheckFindsCutTextsOverlapsAndPartsOffTheScreen) {
    Open({"en_US", 1080, 1920});
    ph::Node* probe = ph::RectTransform::Create("Probe", manager->uiTopTr->GetNode())->GetNode();
    auto part = [&](const char* name, ph::Vec2 at, ph::Vec2 size) {
        ph::RectTransform* rect = ph::RectTransform::Create(name, probe);
        rect->SetAnchoredPosition(at);
        rect->SetSizeDelta(size);
        return rect->GetNode();
    };
    auto text = [&](const char* name, ph::Vec2 at, ph::Vec2 size, const char* words) {
        auto* t = part(name, at, size)->AddComponent<ph::Text>();
        t->SetText(words);
        t->SetFontSize(40);
        return t;
    };
    auto button = [&](const char* name, ph::Vec2 at) {
        ph::Node* node = part(name, at, {200, 100});
        node->AddComponent<ph::UiImage>();
        node->AddComponent<ph::Button>();
    };
    text("Tall", {0, 600}, {200, 60}, "Far too many words for this little box");
    text("Wide", {0, 400}, {100, 60}, "Widening")
        ->SetHorizontalOverflow(ph::HorizontalWrap::Overflow);
    text("Fits", {0, 200}, {500, 80}, "Fits");
    text("Korean", {-300, 300}, {220, 200}, "가나다라마바사아자차");
    text("KoreanFits", {300, 300}, {220, 200}, "가나다\n라마바");
    button("Left", {-300, 0});
    button("Right", {-150, 0});
    button("Apart", {300, 0});
    part("Off", {560, -300}, {200, 200})->AddComponent<ph::UiImage>();
    Frames(2);

    const Look look = LookAt(*probe);
    std::string all;
    for (const std::string& p : look.problems) all += p + "\n";
    EXPECT_EQ(look.problems.size(), 5u) << all;
    EXPECT_NE(all.find("Probe/Korean: the text \"가나다라마바사아자차\" breaks a Korean word at"),
              std::string::npos)
        << all;
    EXPECT_EQ(all.find("KoreanFits"), std::string::npos) << all;
    EXPECT_NE(all.find("Probe/Tall: the text"), std::string::npos) << all;
    EXPECT_NE(all.find("Probe/Wide: the text"), std::string::npos) << all;
    EXPECT_NE(all.find("Probe/Off: its rectangle"), std::string::npos) << all;
    EXPECT_NE(all.find("overlap"), std::string::npos) << all;
    EXPECT_EQ(all.find("Fits"), std::string::npos) << all;
    EXPECT_EQ(all.find("Apart"), std::string::npos) << all;
    EXPECT_EQ(look.texts, 5);
    EXPECT_EQ(look.controls, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowLookTest,
    ::testing::Values(ScreenCase{"en_US", 1080, 1920}, ScreenCase{"ko_KR", 1080, 1920},
                      ScreenCase{"en_US", 1080, 2400}, ScreenCase{"ko_KR", 1080, 2400},
                      ScreenCase{"en_US", 1536, 2048}, ScreenCase{"ko_KR", 1536, 2048}),
    [](const ::testing::TestParamInfo<ScreenCase>& screen) { return Describe(screen.param); });

}  // namespace
