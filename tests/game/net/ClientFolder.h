// The game client's own state in a per-test folder, for tests that talk to a
// server: the persisted store and the credential store under `user`, fresh
// run-time account values, the envelope key and the throw-away CA. Call it
// under ASSERT_NO_FATAL_FAILURE.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/net/net.h"
#include "game/data/PersistedStore.h"
#include "game/net/HttpUtils.h"
#include "game/net/NetComponents.h"
#include "game/net/UserInfo.h"
#include "game/util/widgets/WidgetsRegistry.h"

namespace ph::test {

// The persisted store at <user>/prefs.db.
inline void OpenClientSave(const std::filesystem::path& user) {
    auto store = ph::KeyValueStore::Open(user / "prefs.db");
    ASSERT_TRUE(store) << store.Error();
    PersistedStore::UseForTests(std::make_unique<ph::KeyValueStore>(std::move(*store)));
}

inline void UseClientFolder(const std::filesystem::path& user, const std::filesystem::path& caFile,
                            const std::string& key) {
    ASSERT_NO_FATAL_FAILURE(OpenClientSave(user));
    UserInfo::UseCredentialFolder(user / "credentials");
    UserInfo::ResetRunTime();
    HttpUtils::SetKey(key);
    ph::HttpClient::SetCaFile(caFile.string());
}

// The components of the windows that show the account, once per process.
inline void RegisterAccountWindowComponents() {
    static const bool registered = [] {
        RegisterWidgetComponents();
        RegisterNetComponents();
        return true;
    }();
    (void)registered;
}

}  // namespace ph::test
