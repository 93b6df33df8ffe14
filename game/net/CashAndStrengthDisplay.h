// CashAndStrengthDisplay: the bar with the cash balance (in cents, no
// currency) and the strength, refreshed every frame; its cash button opens
// the withdrawal window and its add button the video shop's strength offer.
#pragma once

#include "engine/core/Component.h"

namespace ph {
class Button;
class Text;
}  // namespace ph

class CashAndStrengthDisplay : public ph::Component {
public:
    static constexpr const char* ClassName = "CashAndStrengthDisplay";

    ph::Text* txtCashCount = nullptr;
    ph::Text* txtStrengthCount = nullptr;
    ph::Text* txtStrengthTime = nullptr;
    ph::Button* btnCash = nullptr;
    ph::Button* btnAddStrength = nullptr;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};
