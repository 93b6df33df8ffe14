/*
 * Writes the two balances into their texts, reading both afresh on each update, so nothing has to
 * announce a change; an unbound text is skipped.
 */
#include "game/screens/CashAndCoinDisplay.h"

#include <string>

#include "engine/core/Prefab.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerData.h"
#include "game/screens/ScreenServices.h"

void CashAndCoinDisplay::Update() {
    if (txtCashCount) txtCashCount->SetText(std::to_string(ScreenServices::Current().Usd()));
    if (txtCoinCount) txtCoinCount->SetText(std::to_string(PlayerData::CoinCount().Value()));
}

// Stops at the first field that fails and returns its error.
ph::Result<void> CashAndCoinDisplay::ReadFields(const ph::PrefabFields& fields) {
    if (auto r = fields.ReadComponent("txtCashCount", txtCashCount); !r) return r;
    return fields.ReadComponent("txtCoinCount", txtCoinCount);
}
