// InputField: a line of text the player types (an e-mail address, an
// account name). A press on it takes the focus: text input starts (the
// on-screen keyboard where there is one), typed text is appended at the end,
// Backspace removes the last character (and repeats while held), Ctrl+V
// pastes from the clipboard, Enter ends the edit, a press elsewhere ends it
// too. While focused a caret blinks after the text. The placeholder graphic
// shows while the text is empty. The content type filters what is accepted
// (an e-mail address: letters, digits, one '@' and the usual symbols).
#pragma once

#include <string>

#include "engine/ui/Selectable.h"

namespace ph {

class InputField : public Selectable, public PointerClickHandler {
public:
    InputField();

    const std::string& GetText() const { return text_; }
    // Replaces the text (filtered and cut to the limit); runs
    // onValueChanged when it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // The Text that shows the value, and the graphic shown while it is empty.
    Text* TextComponent() const { return textComponent_; }
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const { return placeholder_; }
    void SetPlaceholder(Graphic* placeholder);
    // Characters (code points) at most; 0 is no limit.
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType type);
    // Blinks per second of the caret.
    float CaretBlinkRate() const { return caretBlinkRate_; }
    void SetCaretBlinkRate(float rate) { caretBlinkRate_ = rate; }
    float CaretWidth() const { return caretWidth_; }
    void SetCaretWidth(float width) { caretWidth_ = width; }
    const Color& CaretColor() const { return caretColor_; }
    void SetCaretColor(const Color& c) { caretColor_ = c; }

    bool IsFocused() const { return focused_; }
    // Takes or drops the focus as a press would.
    void ActivateInputField();
    void DeactivateInputField();
    // True while the caret is drawn (focused and in the visible blink half).
    bool CaretVisible() const;

    // Runs with the text after every change.
    UiEvent<const std::string&> onValueChanged;
    // Runs with the text when an edit ends (Enter, a press elsewhere).
    UiEvent<const std::string&> onEndEdit;

    void OnPointerClick(const PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    // Appends typed UTF-8 text as the keyboard would (filtered, limited).
    void Append(std::string_view typed);
    // Removes the last character.
    void Backspace();
    // Appends the clipboard's text.
    void Paste();

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    std::string Filter(std::string_view typed, const std::string& before) const;
    void Changed(std::string text, bool notify);
    void Refresh();

    std::string text_;
    Text* textComponent_ = nullptr;
    Graphic* placeholder_ = nullptr;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    float caretBlinkRate_ = 0.85f;
    float caretWidth_ = 3;
    Color caretColor_{0.2f, 0.2f, 0.25f, 1};
    bool focused_ = false;
    float blinkStart_ = 0;
    Node* caret_ = nullptr;
};

}  // namespace ph
