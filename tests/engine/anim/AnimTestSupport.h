// tests/engine/anim/AnimTestSupport.h
// A customer that reacts to animation events, and controllers written as files would be.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/JsonFields.h"
#include "engine/platform/TestHarness.h"

namespace animtest {

using namespace engine;

// The receiver of the events: what it was called with, and what it does in return.
class Customer : public Behaviour {
public:
    // The calls in the order they came, as the method's name and its argument, such as "OnPick 7"
    // or "Lean 0.25"; tests compare the whole list.
    std::vector<std::string> calls;
    enum class OnPickAction {
        Nothing,
        Destroy,
        DestroyImmediate,
        SetTrigger
    } onPick = OnPickAction::Nothing;

    // Animation events find their method by the name registered here, and the argument type of the
    // lambda decides which of the event's parameters is passed.
    void Reflect(FieldVisitor& v) override {
        Behaviour::Reflect(v);
        v.Method("OnPick", [this](int shelf) { OnPick(shelf); });
        v.Method("Step", [this] { calls.push_back("Step"); });
        v.Method("Say", [this](const std::string& line) { calls.push_back("Say " + line); });
        v.Method("Lean", [this](float amount) { calls.push_back(fmt::format("Lean {}", amount)); });
    }

    // Matches by prefix, so "Say" counts whatever was said and "Say hello" just the lines that
    // begin that way.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& c : calls) n += c.starts_with(prefix) ? 1 : 0;
        return n;
    }

private:
    void OnPick(int shelf) {
        // Recorded before acting: DestroyImmediate can end this component's life, so nothing here
        // touches a member afterwards.
        calls.push_back("OnPick " + std::to_string(shelf));
        switch (onPick) {
        case OnPickAction::Nothing:
            break;
        case OnPickAction::Destroy:
            Destroy(gameObject());
            break;
        case OnPickAction::DestroyImmediate:
            World::Current().DestroyImmediate(&gameObject());
            break;
        case OnPickAction::SetTrigger:
            GetComponent<Animator>()->SetTrigger("Done");
            break;
        }
    }
};

// The text must be valid JSON and a valid controller; a fault in either throws and fails the
// calling test.
inline std::shared_ptr<AnimatorController> Controller(const char* json) {
    return AnimatorController::FromJson(MakeJsonDocument(Json::parse(json)), "test");
}

// A customer with an animator playing `controller`; the test keeps the controller alive.
struct AnimatedCustomer {
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    Customer* customer = nullptr;

    // GameObject::Create is given no world, so the tests set up a TestHarness first. The animator
    // gets a raw pointer to the controller.
    explicit AnimatedCustomer(const std::shared_ptr<AnimatorController>& controller) {
        object = GameObject::Create("Customer");
        customer = object->AddComponent<Customer>();
        animator = object->AddComponent<Animator>();
        animator->controller = controller.get();
    }

    // The name is empty when the controller could not be prepared.
    std::string State(int layer = 0) const {
        return animator->GetCurrentAnimatorStateInfo(layer).name;
    }
};

} // namespace animtest
