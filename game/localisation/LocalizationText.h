// LocalizationText: a text display that shows the localised text of a key,
// between a prefix and a suffix, with one value put into the text's "{0}".
// Windows set the suffix to " 12" after a "Level" key, or the inserted value
// to a count; tips set the key.
#pragma once

#include <string>
#include <string_view>

#include "game/localisation/LocalizationComponent.h"

namespace ph {
class Text;
}

class LocalizationText : public LocalizationComponent {
public:
    // The settable values. A setter stores a value that differs (ordinal
    // comparison) from the stored one and refreshes at once; an equal value
    // changes nothing and refreshes nothing.
    const std::string& Key() const { return key; }
    void SetKey(std::string_view value);
    // insertText, or insertRich with insertText put into its "{0}" when
    // insertRich is not empty.
    std::string InsertText() const;
    void SetInsertText(std::string_view value);
    const std::string& Prefix() const { return prefix; }
    void SetPrefix(std::string_view value);
    const std::string& Suffix() const { return suffix; }
    void SetSuffix(std::string_view value);

    // Shows prefix + (the key's text with InsertText() in its "{0}") +
    // suffix. Without a text display nothing happens. A text with other
    // braces is shown as it is ("{{" and "}}" still give one brace). If the
    // language table cannot be loaded the error is logged and the key shown.
    void RefreshDisplay() override;

    std::string key;
    std::string prefix;
    std::string suffix;
    // Optional wrapper of the inserted value, with the placeholder "{0}"
    // ("<color=#FFC83D>{0}</color>").
    std::string insertRich;
    std::string insertText;
    // The text display on the same node, found when the component wakes.
    ph::Text* text = nullptr;

protected:
    void Awake() override;
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;

private:
    void Change(std::string& field, std::string_view value);
};
