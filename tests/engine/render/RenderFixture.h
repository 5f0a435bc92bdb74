// tests/engine/render/RenderFixture.h
// A headless world with a camera at the origin looking along +z, and helpers to place
// drawable things in front of it.
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/TestHarness.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace rendertest {

using namespace engine;

// Tests add objects with the helpers and then read the plan. The world comes first among the
// members because the render system and the camera are made from it.
class RenderFixture : public ::testing::Test {
protected:
    TestHarness harness;
    RenderSystem& system = RenderSystem::Of(harness.world);
    Camera* camera = [] {
        GameObject* go = GameObject::Create("Camera");
        go->SetTag("MainCamera");
        return go->AddComponent<Camera>();
    }();
    // Owns the materials that NewMaterial hands out. Each is allocated separately, so earlier
    // pointers stay valid when the vector grows.
    std::vector<std::unique_ptr<Material>> materials;

    Material* NewMaterial(const Color& color, bool transparent = false) {
        materials.push_back(std::make_unique<Material>());
        materials.back()->SetColor(color);
        materials.back()->SetTransparent(transparent);
        return materials.back().get();
    }

    // A null material is passed on as it is, which gives tests a renderer with none set.
    MeshRenderer* Box(const Vector3& position, Material* material = nullptr,
                      PrimitiveType type = PrimitiveType::Cube) {
        GameObject* go = GameObject::Create("Box");
        go->transform().SetPosition(position);
        go->AddComponent<MeshFilter>()->SetPrimitive(type);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(material);
        return r;
    }

    // Builds a new plan on each call, so changes made between two calls show up in the second.
    FramePlan Plan() { return system.BuildPlan(*camera); }
};

} // namespace rendertest
