// A small store for the navigation tests: a 20 x 20 floor with its top at y = 0 and a
// surface object; shelves and walls are boxes standing on it.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/platform/TestHarness.h"

namespace navtest {

using namespace engine;

inline GameObject* AddBox(const char* name, const Vector3& center, const Vector3& size,
                          Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform().SetParent(parent);
    go->transform().SetPosition(center);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

// Standing on the floor, `height` tall.
inline GameObject* AddShelf(const char* name, float x, float z, float width, float depth,
                            float height = 2.0f) {
    return AddBox(name, {x, height * 0.5f, z}, {width, height, depth});
}

inline bool Arrived(const NavMeshAgent& a) {
    return !a.pathPending() && a.remainingDistance() <= a.stoppingDistance &&
           (!a.hasPath() || a.velocity().sqrMagnitude() == 0.0f);
}

struct NavStore {
    TestHarness h;
    GameObject* floor = AddBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    NavMeshSurface* surface = GameObject::Create("Nav")->AddComponent<NavMeshSurface>();

    NavStore() { h.log.Clear(); }

    NavMeshAgent* AddAgent(const Vector3& at, const char* name = "Customer") {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }

    // Steps until the agent has arrived; calls `each` after every frame.
    bool WalkToEnd(NavMeshAgent& a, int maxFrames = 3000, const std::function<void()>& each = {}) {
        return h.StepUntil(
            [&] {
                if (each) each();
                return Arrived(a);
            },
            maxFrames);
    }
};

} // namespace navtest
