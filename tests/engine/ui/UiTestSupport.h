// tests/engine/ui/UiTestSupport.h
// A headless world with one pixel-exact canvas (1280 x 720, scale 1) and helpers that place
// widgets by their screen rectangle (origin bottom-left).
#pragma once

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/TestHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

using namespace engine;

// Base fixture for the interface tests. Member order matters: the input needs the harness's world,
// and the canvas is made last. All three exist before a derived fixture's members, so those can
// call the helpers in their own initialisers.
class UiTest : public ::testing::Test {
protected:
    TestHarness harness;
    ScriptedInput input{harness.world};
    GameObject* canvas = MakeCanvas("Canvas");

    GameObject* MakeCanvas(const char* name, int sortingOrder = 0) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        auto* c = go->AddComponent<Canvas>();
        // Keeps one canvas unit equal to one pixel; a test of scaling must change the mode itself.
        c->scaleMode = CanvasScaleMode::ConstantPixelSize;
        c->sortingOrder = sortingOrder;
        return go;
    }

    // A widget covering `screen` under `parent` (the canvas by default).
    GameObject* Widget(const char* name, Rect screen, GameObject* parent = nullptr) {
        GameObject* p = parent ? parent : canvas;
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&p->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        // The parent's rectangle must already be final, as the offset is measured from it: a child
        // at (150, 120) in a parent at (100, 100) gets (50, 20). The difference is not divided by
        // a scale, so the placement is exact only under an unscaled parent.
        const Rect parentRect = p->GetComponent<RectTransform>()->GetWorldRect();
        rt->SetAnchors(Vector2::zero, Vector2::zero);
        rt->SetPivot(Vector2::zero);
        rt->SetAnchoredPosition(screen.position() - parentRect.position());
        rt->SetSizeDelta(screen.size());
        return go;
    }

    Image* ImageAt(const char* name, Rect screen, GameObject* parent = nullptr) {
        return Widget(name, screen, parent)->AddComponent<Image>();
    }

    Button* ButtonAt(const char* name, Rect screen, GameObject* parent = nullptr) {
        GameObject* go = Widget(name, screen, parent);
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }

    UiSystem& ui() { return UiSystem::Of(harness.world); }

    // Press in one frame, release in the next.
    void Click(Vector2 screen) {
        input.Click(screen);
        // Both frames have run on return; a test that looks between press and release must queue
        // the click and step by itself.
        harness.Step(2);
    }
};

} // namespace uitest
