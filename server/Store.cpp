#include "server/Store.h"

#include <utility>

namespace ph::server {

const char* CurrencyName(Currency currency) {
    switch (currency) {
        case Currency::Usd:
            return "usd";
        case Currency::Coins:
            return "coins";
        case Currency::Strength:
            return "strength";
    }
    return "?";
}

void Credit(Account& account, Change& change, Currency currency, std::int64_t delta,
            std::string reason) {
    if (delta == 0) return;
    switch (currency) {
        case Currency::Usd:
            account.usd += delta;
            break;
        case Currency::Coins:
            account.coins += delta;
            break;
        case Currency::Strength:
            account.strength += delta;
            break;
    }
    change.ledger.push_back({currency, delta, std::move(reason)});
}

}  // namespace ph::server
