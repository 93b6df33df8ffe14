// A scripted HTTPS game server on loopback: each path answers with the
// status and body a test sets, and every request body is kept, opened.
#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "game/net/HttpUtils.h"
#include "tests/engine/net/TlsTestServer.h"

// Answers each path with a scripted status and body and keeps the opened
// request bodies.
class ScriptedServer {
public:
    explicit ScriptedServer(const ph::test::TestPki& pki) : server_(pki) {
        for (const char* path :
             {"/ctime", "/tova/register", "/tova/login", "/tova/gonext", "/tova/strength",
              "/tova/strength/adv", "/tova/reward", "/tova/goods/20", "/tova/adi", "/tova/spin"}) {
            server_.Post(path, [this, p = std::string(path)](const httplib::Request& req,
                                                             httplib::Response& res) {
                std::lock_guard lock(mutex_);
                seen_[p].push_back(req.body.empty() ? std::string()
                                                    : HttpUtils::Decrypt(req.body).value_or("?"));
                const auto it = script_.find(p);
                const auto [status, body] =
                    it == script_.end() ? std::pair<int, std::string>{404, ""} : it->second;
                res.status = status;
                res.set_content(body, "application/json");
            });
        }
        server_.Start();
    }
    void Answer(const std::string& path, int status, std::string body) {
        std::lock_guard lock(mutex_);
        script_[path] = {status, std::move(body)};
    }
    std::vector<std::string> Seen(const std::string& path) {
        std::lock_guard lock(mutex_);
        return seen_[path];
    }
    std::string BaseUrl() const { return server_.BaseUrl(); }

private:
    ph::test::TlsTestServer server_;
    std::mutex mutex_;
    std::map<std::string, std::pair<int, std::string>> script_;
    std::map<std::string, std::vector<std::string>> seen_;
};
