// CashAndCoinDisplay: the cash balance (in cents, as a plain number) and the
// coins, refreshed every frame wherever the display is placed. In a prefab:
//   { "type": "CashAndCoinDisplay", "txtCashCount": { "node": ... },
//     "txtCoinCount": { "node": ... } }
#pragma once

#include "game/util/OptimizedComponent.h"

namespace ph {
class Text;
}  // namespace ph

class CashAndCoinDisplay : public OptimizedComponent {
public:
    static constexpr const char* Name = "CashAndCoinDisplay";

    ph::Text* txtCashCount = nullptr;
    ph::Text* txtCoinCount = nullptr;

protected:
    void Update() override;
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;
};
