/*
 * Holds the balance rules that do not depend on a database, and picks which database to open.
 * Credit moves a balance and records the matching ledger line in one step, and CheckLedger later
 * compares the two before a store writes.
 */
#include "server/Store.h"

#include <utility>

#include "server/PgStore.h"
#include "server/ServerSettings.h"
#include "server/SqliteStore.h"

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
    // Reached only by a value outside the enum.
    return "?";
}

void Credit(Account& account, Change& change, Currency currency, std::int64_t delta,
            std::string reason) {
    // A zero delta leaves no ledger line.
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
    // Balance and line change together, which is what lets CheckLedger pass. A balance may go
    // below 0 here; CheckLedger refuses it later.
    change.ledger.push_back({currency, delta, std::move(reason)});
}

std::int64_t Balance(const Account& account, Currency currency) {
    switch (currency) {
        case Currency::Usd:
            return account.usd;
        case Currency::Coins:
            return account.coins;
        case Currency::Strength:
            return account.strength;
    }
    return 0;
}

Result<void> CheckLedger(const Account& before, const Account& after, const Change& change) {
    // Each currency is checked even without lines, so a balance changed directly is caught: 100
    // coins before, 120 after and no line gives 100 + 0, not 120.
    for (Currency c : {Currency::Usd, Currency::Coins, Currency::Strength}) {
        std::int64_t sum = 0;
        for (const LedgerLine& line : change.ledger)
            if (line.currency == c) sum += line.delta;
        if (Balance(before, c) + sum != Balance(after, c))
            return ph::Fail(std::string("the ") + CurrencyName(c) +
                            " balance would move without its ledger line");
        if (Balance(after, c) < 0)
            return ph::Fail(std::string("the ") + CurrencyName(c) + " balance would go below 0");
    }
    return {};
}

Result<std::unique_ptr<Store>> OpenStore(const ServerSettings& settings) {
    if (ServerSettings::IsPostgres(settings.database)) {
        auto store = PgStore::Open(settings.database, settings.threads);
        if (!store) return ph::Fail(store.Error());
        // The concrete store's pointer is converted to one of the interface; Store's virtual
        // destructor makes deleting through it valid.
        return std::unique_ptr<Store>(std::move(store).Value());
    }
    auto store = SqliteStore::OpenFile(settings.SqliteFile());
    if (!store) return ph::Fail(store.Error());
    return std::unique_ptr<Store>(std::move(store).Value());
}

std::string DescribeStore(const ServerSettings& settings) {
    if (ServerSettings::IsPostgres(settings.database)) return PgStore::Describe(settings.database);
    return "SQLite file " + settings.SqliteFile();
}

}  // namespace ph::server
