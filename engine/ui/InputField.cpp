/*
 * Holds the typed text as UTF-8 and shows it through a Text, a placeholder and a caret. New text
 * first passes Filter, which enforces the content type and limit; SetText, Append, Paste and
 * Backspace then go through Changed, which stores the value, refreshes the graphics and may
 * notify. Focus comes from a click or selection and ends through DeactivateInputField, which runs
 * onEndEdit. Update handles the keyboard only while focused_ is set.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Utf8.h"
#include "engine/ui/Clipboard.h"
#include "engine/ui/InputDispatcher.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFields.h"

namespace ph {

namespace {
// The blinking caret of a focused field: a thin bar after the text, drawn
// above it. It lives on a node the field makes below its text.
class InputCaret final : public Graphic {
public:
    // Set to null by InputField::OnDestroy, after which PopulateMesh draws nothing.
    InputField* field = nullptr;
    Text* text = nullptr;

    void PopulateMesh(UiMesh& mesh, const Color& multiply) override {
        if (!field || !text || !field->CaretVisible()) return;
        float bottom = 0, top = 0;
        const Vec2 end = text->EndOfText(bottom, top);
        // The bar is centred on the end of the text: a width of 3 puts 1.5 on either side.
        const float half = field->CaretWidth() * 0.5f;
        const Color& c = field->CaretColor();
        mesh.AddQuad(
            {end.x - half, bottom}, {end.x + half, top}, {0, 0}, {1, 1},
            ToColor32({c.r * multiply.r, c.g * multiply.g, c.b * multiply.b, c.a * multiply.a}));
    }
};

// Counts characters, not bytes, because both the limit and the password mask work per code point;
// "é" is two bytes but counts as one.
std::size_t CodePoints(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) {
        NextCodePoint(s, i);
        ++n;
    }
    return n;
}

// The lead byte tells the length of the sequence and each following byte carries six bits. U+00E9
// gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool AsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool Digit(char32_t c) {
    return c >= '0' && c <= '9';
}
}  // namespace

InputField::InputField() = default;

void InputField::SetText(std::string text) {
    Changed(Filter(text, {}), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Changed(Filter(text, {}), false);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    Refresh();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    Refresh();
}

// A negative limit becomes 0, no limit. Text already held is filtered again, so a lower limit cuts
// it at once and notifies if it changed.
void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    Changed(Filter(text_, {}), true);
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    Changed(Filter(text_, {}), true);
}

// Copies `before` unchecked and filters just `typed`, so callers pass text that was filtered
// already. The rules look at `out`, which includes `before`, and so hold across separate
// keystrokes as well as within one paste.
std::string InputField::Filter(std::string_view typed, const std::string& before) const {
    std::string out = before;
    std::size_t count = CodePoints(before);
    for (std::size_t i = 0; i < typed.size();) {
        const char32_t c = NextCodePoint(typed, i);
        if (c < 0x20 || c == 0x7F || c == 0xFFFD) continue;  // controls, newlines, broken bytes
        // Refused characters don't use up the limit: with limit 3 and integers, "a12b34" gives
        // "123".
        if (characterLimit_ > 0 && count >= static_cast<std::size_t>(characterLimit_)) break;
        bool ok = true;
        switch (contentType_) {
            case ContentType::Standard:
            case ContentType::Password:
                break;
            case ContentType::IntegerNumber:
                ok = Digit(c) || (c == '-' && out.empty());
                break;
            // A minus is accepted in first place only and one point overall, so "1-2.5.3" becomes
            // "12.53".
            case ContentType::DecimalNumber:
                ok = Digit(c) || (c == '-' && out.empty()) ||
                     (c == '.' && out.find('.') == std::string::npos);
                break;
            case ContentType::Alphanumeric:
                ok = AsciiLetter(c) || Digit(c);
                break;
            case ContentType::EmailAddress: {
                static constexpr std::string_view symbols = "!#$%&'*+-/=?^_`{|}~";
                if (AsciiLetter(c) || Digit(c))
                    ok = true;
                else if (c == '@')
                    ok = out.find('@') == std::string::npos;
                else if (c == '.')
                    ok = !out.empty() && out.back() != '.';
                else
                    ok = c < 0x80 && symbols.find(static_cast<char>(c)) != std::string_view::npos;
                break;
            }
        }
        if (!ok) continue;
        AppendUtf8(out, c);
        ++count;
    }
    return out;
}

// Equal text still refreshes, since the content type or a component may have changed while the
// value did not. The value is stored and shown before the event runs, so a handler that calls
// GetText sees the new text.
void InputField::Changed(std::string text, bool notify) {
    if (text == text_) {
        Refresh();
        return;
    }
    text_ = std::move(text);
    Refresh();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
    if (textComponent_) {
        // Typed markup is to appear literally, not be taken as formatting.
        textComponent_->SetSupportRichText(false);
        if (contentType_ == ContentType::Password)
            textComponent_->SetText(std::string(CodePoints(text_), '*'));
        else
            textComponent_->SetText(text_);
    }
    if (placeholder_) placeholder_->SetEnabled(text_.empty());
}

void InputField::Append(std::string_view typed) {
    Changed(Filter(typed, text_), true);
}

// Continuation bytes have the form 10xxxxxx, so the cut moves back to the lead byte. For "aé" (61
// C3 A9) it goes from 2 to 1 and leaves "a"; cutting a single byte would leave broken UTF-8.
void InputField::Backspace() {
    if (text_.empty()) return;
    std::size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    Changed(text_.substr(0, cut), true);
}

void InputField::Paste() {
    Append(Clipboard::GetText());
}

// The caret shows in the first half of each period: at 0.85 blinks a second the period is about
// 1.18 s, of which about 0.59 s is visible. A rate of 0 or less means a steady caret and also
// keeps the division valid.
bool InputField::CaretVisible() const {
    if (!focused_) return false;
    if (caretBlinkRate_ <= 0) return true;
    const float period = 1.0f / caretBlinkRate_;
    const float t = std::fmod(Time::UnscaledTimeSinceStart() - blinkStart_, period);
    return t < period * 0.5f;
}

void InputField::ActivateInputField() {
    if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) return;
    // Set before the selection changes, so that an OnSelect arriving from SetSelected returns at
    // the guard above instead of starting text input twice.
    focused_ = true;
    blinkStart_ = Time::UnscaledTimeSinceStart();
    Input::StartTextInput();
    if (InputDispatcher* d = InputDispatcher::Current(); d && d->Selected() != GetNode())
        d->SetSelected(GetNode());
    // The caret is made once, on the first focus that has a text component, and kept for later
    // edits; CaretVisible hides it between them.
    if (!caret_ && textComponent_) {
        RectTransform* rt = RectTransform::Create("Caret", textComponent_->GetNode());
        rt->SetFillParent();
        auto* caret = rt->GetNode()->AddComponent<InputCaret>();
        caret->SetRaycastTarget(false);
        caret->field = this;
        caret->text = textComponent_;
        caret_ = rt->GetNode();
    }
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that deactivates the field again doesn't run
    // onEndEdit a second time.
    focused_ = false;
    Input::StopTextInput();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData& e) {
    (void)e;
    ActivateInputField();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::Awake() {
    Selectable::Awake();
    // A component already assigned wins over the search.
    if (!textComponent_) {
        // The first text below the field that is not its placeholder.
        std::vector<Node*> stack{GetNode()};
        while (!stack.empty() && !textComponent_) {
            Node* n = stack.back();
            stack.pop_back();
            if (Text* t = n->GetComponent<Text>();
                t && n != GetNode() && (!placeholder_ || t != placeholder_))
                textComponent_ = t;
            // Pushed last to first, so the first child is popped next and the search goes depth
            // first in child order.
            for (std::size_t i = n->ChildCount(); i > 0; --i) stack.push_back(n->Child(i - 1));
        }
    }
    // ReadFields stores text_ without showing it; this brings the graphics in line with it.
    Refresh();
}

void InputField::OnDisable() {
    // Ends a running edit, so that text input doesn't stay on for a disabled field.
    DeactivateInputField();
    Selectable::OnDisable();
}

// The caret sits below the text component, which may lie outside this field's branch; in that case
// it is destroyed here explicitly. Its back pointer is cleared first, so it can't reach a field
// that is gone.
void InputField::OnDestroy() {
    if (!caret_) return;
    if (auto* caret = caret_->GetComponent<InputCaret>()) caret->field = nullptr;
    if (!caret_->IsChildOf(GetNode())) caret_->GetScene().Destroy(caret_);
    caret_ = nullptr;
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    // A field that stops being interactable ends its edit before reading this frame's keys.
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    if (const std::string& typed = Input::TypedText(); !typed.empty()) Append(typed);
    if (Input::KeyPressedOrRepeated(Key::Backspace)) Backspace();
    if (Input::KeyHeld(Key::Control) && Input::KeyPressed(Key::V)) Paste();
    // Handled last, so onEndEdit gets the text with this frame's typing included.
    if (Input::KeyPressed(Key::Enter)) {
        // Clearing the selection may already end the edit through OnDeselect; the call below then
        // returns at its guard. It is still needed when this node is not the selected one.
        if (InputDispatcher* d = InputDispatcher::Current(); d && d->Selected() == GetNode())
            d->SetSelected(nullptr);
        DeactivateInputField();
    }
}

Result<void> InputField::ReadFields(const PrefabFields& fields) {
    if (auto r = ReadSelectableFields(fields); !r) return r;
    if (auto r = fields.ReadComponent("textComponent", textComponent_); !r) return r;
    if (auto r = fields.ReadComponent("placeholder", placeholder_); !r) return r;
    if (auto r = fields.Read("characterLimit", characterLimit_); !r) return r;
    static constexpr std::string_view types[] = {"standard",     "integerNumber", "decimalNumber",
                                                 "alphanumeric", "emailAddress",  "password"};
    if (auto r = uifields::ReadEnum(fields, "contentType", types, contentType_); !r) return r;
    if (auto r = fields.Read("caretBlinkRate", caretBlinkRate_); !r) return r;
    if (auto r = fields.Read("caretWidth", caretWidth_); !r) return r;
    if (auto r = uifields::ReadColor(fields, "caretColor", caretColor_); !r) return r;
    std::string text;
    if (auto r = fields.Read("text", text); !r) return r;
    // Read after the limit and content type, because Filter depends on both. Assigned directly, so
    // loading runs no onValueChanged.
    text_ = Filter(text, {});
    return {};
}

}  // namespace ph
