// The shared fixture of the physics tests: a fresh engine stepping 60 frames
// and 60 fixed steps a second, logged errors collected, and builders for the
// few kinds of object the cases need.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace ph::test {

// Writes "<node>+<other>" on enter and "<node>-<other>" on exit.
class TriggerLog : public Component, public TriggerListener {
public:
    explicit TriggerLog(std::vector<std::string>& log) : log_(&log) {}
    std::function<void(Node& other, bool enter)> react;

    void OnTriggerEnter(Node& other) override { Note(other, true); }
    void OnTriggerExit(Node& other) override { Note(other, false); }

private:
    void Note(Node& other, bool enter) {
        log_->push_back(GetNode()->Name() + (enter ? "+" : "-") + other.Name());
        if (react) react(other, enter);
    }
    std::vector<std::string>* log_;
};

class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float Step = 1.0f / 60;

    void SetUp() override {
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
        Time::SetFixedDeltaTime(Step);
        Log::SetSink([this](LogSeverity severity, std::string_view line) {
            if (severity == LogSeverity::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        Engine::Reset();
        Log::SetSink({});
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Engine::Frame();
    }
    static void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
    static Scene& GetScene() { return Engine::GetScene(); }

    // A node with a collider and, unless static, a Rigidbody.
    enum class Body { Static, Dynamic, Kinematic };
    static Node* Make(const std::string& name, const Vec3& position, ColliderShape shape,
                      Body kind = Body::Dynamic, Node* parent = nullptr) {
        Node* node = GetScene().CreateNode(name, parent);
        node->SetPosition(position);
        if (kind != Body::Static)
            node->AddComponent<Rigidbody>()->SetIsKinematic(kind == Body::Kinematic);
        node->AddComponent<Collider>(std::move(shape));
        return node;
    }
    static Node* Cube(const std::string& name, const Vec3& position, Body kind = Body::Dynamic,
                      float size = 1) {
        return Make(name, position, ColliderShape::Box(Vec3(size)), kind);
    }
    // A static floor whose top is at `top`, 40 units square.
    static Node* Floor(float top = 0) {
        return Make("Floor", {0, top - 0.5f, 0}, ColliderShape::Box({40, 1, 40}), Body::Static);
    }
    // A static trigger box.
    static Node* TriggerBox(const std::string& name, const Vec3& position, const Vec3& size) {
        Node* node = Make(name, position, ColliderShape::Box(size), Body::Static);
        node->GetComponent<Collider>()->SetIsTrigger(true);
        return node;
    }

    // The component of a node the case built; throws (failing the case)
    // when it is missing.
    template <typename T>
    static T& The(Node* node) {
        T* component = node ? node->GetComponent<T>() : nullptr;
        if (!component) throw std::logic_error("the node lacks the component the case expects");
        return *component;
    }
    static Rigidbody& BodyOf(Node* node) { return The<Rigidbody>(node); }
    static Collider& ColliderOf(Node* node) { return The<Collider>(node); }

    std::vector<std::string> errors;
};

}  // namespace ph::test
