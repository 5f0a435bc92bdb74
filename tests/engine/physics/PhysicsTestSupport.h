// tests/engine/physics/PhysicsTestSupport.h
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/TestHarness.h"

namespace physicstest {

using namespace engine;

// Writes "<self> <message> <other>" to a journal shared by every recorder of a test.
class Recorder : public Behaviour {
public:
    // Not owned. Record points it at the fixture's journal; while it is null, events are not
    // written down.
    std::vector<std::string>* journal = nullptr;
    std::vector<Collision> collisions;
    // Optional hook, run after the journal line is written, so a test can act from inside the
    // trigger event.
    std::function<void(Collider&)> onTriggerEnter;

protected:
    void OnTriggerEnter(Collider& other) override {
        Note("enter", other);
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        Note("collide", *c.collider);
    }

private:
    // For example, a crate entering a zone gives "crate enter zone" in the crate's recorder.
    void Note(const char* what, const Collider& other) {
        if (journal) journal->push_back(GetName() + " " + what + " " + other.GetName());
    }
};

class PhysicsTest : public ::testing::Test {
public:
    TestHarness h;
    std::vector<std::string> journal;

    // The size is full edge lengths around the centre: y = -0.5 with height 1 puts the top at y =
    // 0.
    GameObject* Box(const std::string& name, const Vector3& position,
                    const Vector3& size = Vector3::one, int layer = 0) {
        GameObject* go = h.world.CreateObject(name);
        go->transform().SetPosition(position);
        go->SetLayer(layer);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    Recorder* Record(GameObject* go) {
        auto* r = go->AddComponent<Recorder>();
        r->journal = &journal;
        return r;
    }
    // Empties the journal as it returns it, so the next call gives just the events since this one.
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }
};

// Keeps the order and any duplicates: an object with two colliders is named twice.
inline std::vector<std::string> NamesOf(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (const Collider* c : colliders) out.push_back(c->GetName());
    return out;
}

} // namespace physicstest
