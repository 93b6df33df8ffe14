#include "engine/host/Host.h"

#include <deque>
#include <mutex>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace ph {

namespace {

struct Message {
    std::string objectName;
    std::string method;
    std::string arg;
};

// The frame service that delivers host callbacks in the host-callback step.
class HostMessageSystem final : public FrameSystem {
public:
    HostPlatform* platform = nullptr;
    HostPlatform* defaultPlatform = nullptr;

    std::mutex queueMutex;
    std::deque<Message> queue;  // guarded by queueMutex

    void Step(FramePhase phase) override {
        if (phase != FramePhase::HostCallbacks) return;
        if (HostPlatform* p = Host::Platform()) p->BetweenFrames();
        std::deque<Message> batch;
        {
            std::lock_guard lock(queueMutex);
            batch.swap(queue);
        }
        for (const Message& m : batch) Deliver(m);
    }

    void Reset() override {
        {
            std::lock_guard lock(queueMutex);
            queue.clear();
        }
        if (platform) platform->Reset();
        if (defaultPlatform && defaultPlatform != platform) defaultPlatform->Reset();
    }

private:
    static void Deliver(const Message& m) {
        Node* node = Engine::GetScene().Find(m.objectName);
        if (!node) {
            Log::Error("host: no object '" + m.objectName + "' for the callback '" + m.method +
                       "'");
            return;
        }
        if (!node->SendMessage(m.method, m.arg))
            Log::Error("host: object '" + m.objectName + "' has no method '" + m.method + "'");
    }
};

// Never destroyed: host threads may still send while the program's statics
// are torn down, and the engine keeps a pointer to it.
HostMessageSystem& System() {
    static HostMessageSystem& system = *new HostMessageSystem;
    return system;
}

// The delivery step joins the frame from the main thread: at program start
// (so a callback sent before anything else asked still arrives), and again,
// harmlessly, on each main-thread entry.
HostMessageSystem& InstalledSystem() {
    HostMessageSystem& system = System();
    Engine::Install(system);
    return system;
}
[[maybe_unused]] const bool installedAtStart = (InstalledSystem(), true);

}  // namespace

void Host::SetPlatform(HostPlatform* platform) {
    InstalledSystem().platform = platform;
}

void Host::SetDefaultPlatform(HostPlatform* platform) {
    InstalledSystem().defaultPlatform = platform;
}

HostPlatform* Host::DefaultPlatform() {
    return System().defaultPlatform;
}

HostPlatform* Host::Platform() {
    HostMessageSystem& s = System();
    return s.platform ? s.platform : s.defaultPlatform;
}

Result<HostActivity*> Host::FindActivity(std::string_view className, std::string_view member) {
    InstalledSystem();
    HostPlatform* p = Platform();
    if (!p) return static_cast<HostActivity*>(nullptr);
    return p->GetStaticObject(className, member);
}

void Host::SendMessage(std::string objectName, std::string method, std::string arg) {
    HostMessageSystem& s = System();
    std::lock_guard lock(s.queueMutex);
    s.queue.push_back({std::move(objectName), std::move(method), std::move(arg)});
}

std::size_t Host::PendingMessages() {
    HostMessageSystem& s = System();
    std::lock_guard lock(s.queueMutex);
    return s.queue.size();
}

}  // namespace ph
