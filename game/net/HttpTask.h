// HttpTask: one POST to the game server or the time server. It collects named
// fields, turns them into one JSON object (in the order they were added),
// enciphers it into the body envelope when asked, sends it and calls one
// callback with itself when the exchange is over. The callback judges success
// by StatusCode(); the task never retries.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/net/NetTypes.h"

namespace ph {
class Component;
}

class HttpTask {
public:
    // A field value: a text, a 32-bit or a 64-bit integer.
    using Value = std::variant<std::string, std::int32_t, std::int64_t>;
    using Callback = std::function<void(HttpTask&)>;

    // A task for the full address `uri` with no fields. `callback` may be empty.
    HttpTask(std::string uri, Callback callback, bool encrypt);

    // Adds one field: a text, a 32-bit or a 64-bit integer. A name already
    // present raises ph::Error.
    void AddField(const std::string& fieldName, std::string value);
    void AddField(const std::string& fieldName, std::int32_t value);
    void AddField(const std::string& fieldName, std::int64_t value);

    // Starts the send routine on the runner (the game-server client's
    // instance) and returns at once. The task moves into the routine, which
    // holds it until the callback has run; this object is left empty. With no
    // runner set, the callback is called at once as a failed exchange.
    void Send();
    // As Send, on the component `runner` instead of the runner set.
    void Send(ph::Component& runner);

    // The HTTP status of the answer; 0 when no answer arrived.
    std::int64_t StatusCode() const;
    // The whole answer body as text; whatever part arrived on a failure. It
    // is never written to any log.
    const std::string& DataAsText() const;

    // The body text Send would attach: "" with no fields, else the JSON
    // object of the fields, enciphered when the task was made so.
    std::string BodyText() const;
    // The JSON object of the fields, in the order they were added.
    std::string FieldsJson() const;

    const std::string& Uri() const { return uri; }
    bool Encrypted() const { return encrypt; }

    // The component that runs every task's send routine (the game-server
    // client sets itself here as it wakes); null to clear. It must outlive
    // its registration or clear it.
    static void SetRunner(ph::Component* runner);
    static ph::Component* Runner();

private:
    // What `webRequest` holds once the exchange ended.
    struct WebRequest {
        bool done = false;
        ph::HttpResponse response;
    };

    std::string uri;
    std::vector<std::pair<std::string, Value>> dic;
    Callback callback;
    bool encrypt = false;
    std::shared_ptr<WebRequest> webRequest;

    void Add(const std::string& fieldName, Value value);

    friend struct HttpTaskRoutine;
};
