// engine/ui/UiSystem.h
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/LayoutTracker.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiImGui.h"
#include "engine/ui/UiResources.h"

namespace engine {

class Canvas;
class GameObject;
class ScrollRect;
class Selectable;
class World;

// The widget layer of a world: keeps the canvases, routes the pointers to the widgets, runs
// the layout and builds what is drawn.
//
// Each frame: at PreUpdate (after the input snapshot, which it takes first if need be) every
// pointer — the mouse and each finger, independently, so a thumb on the stick and another on
// the look area both work — is hit-tested and its enter, exit, down, up, click, drag and
// scroll events are sent (see PointerEvents.h); at LateUpdate, after the game's Update and
// LateUpdate, the layout runs where something it reads changed (see LayoutTracker.h), scroll
// views move and selectables refresh their tints; at Render, when the window's ImGui frame is
// open, the canvases are drawn (see UiImGui.h). Scroll views and selectables register while
// enabled, so the frame steps them without looking for them.
//
// What is drawn is kept per root canvas between frames and built again only for a canvas
// where something it draws changed, so a change on the HUD does not rebuild a long list on
// another canvas. Nothing is compared frame by frame: the widgets' setters (colours, fills,
// sprites, texts, rectangles, canvas groups), widgets turning on or off, objects changing
// parent, place or being destroyed, the layout laying a root out again and a drawn transform
// moving (Transform::MarkAsWidget) each mark their canvas; only the space a canvas gives its
// widgets (the screen size, the canvas's scaling) is compared, one per canvas. Replacing the
// fonts or the texture source needs InvalidateDrawLists.
//
// Hit testing: the topmost raycast target under the point wins — canvases by sorting order,
// within a canvas the last drawn (later siblings over earlier ones, children over parents).
// A canvas group with blocksRaycasts off lets the pointer through its subtree, a RectMask
// cuts off what lies outside it, disabled graphics and inactive objects take no part.
//
// The screen size is the world's ScreenSize (engine/render/Screen.h), which the window layer
// keeps at the drawable's pixel size; headless it stays at 1280 x 720.
class UiSystem final : public WorldSystem, public UiHitTester {
public:
    UiSystem(); // serves the current world (World::GetOrAddSystem)
    explicit UiSystem(World& world);

    static UiSystem& Of(World& world);
    static UiSystem& Current();

    Vector2 screenSize() const;
    void SetScreenSize(Vector2 pixels);
    UiResources& resources() { return resources_; }
    const UiResources& resources() const { return resources_; }

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Enabled root canvases in drawing order.
    std::vector<Canvas*> Canvases() const;

    // The widgets the frame steps register while enabled, so it need not look for them.
    void AddSelectable(Selectable& selectable);
    void RemoveSelectable(Selectable& selectable);
    void AddScrollRect(ScrollRect& scroll);
    void RemoveScrollRect(ScrollRect& scroll);
    // Where the layout groups and size fitters register (see LayoutTracker.h).
    LayoutTracker& layout() { return layout_; }
    const LayoutTracker& layout() const { return layout_; }

    // The topmost raycast target under a screen point, or null.
    GameObject* Raycast(Vector2 screenPoint) const;
    // Every raycast target under the point, topmost first.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
    // Whether the primary pointer (the first finger while any touches, else the mouse) or a
    // given pointer was over a raycast target when the pointers were last routed.
    bool IsPointerOverUi() const;
    bool IsPointerOverUi(int pointerId) const;
    // A touch look area stands for the view behind the widgets, so it does not count.
    bool IsScreenPointOverUi(Vector2 screenPoint) override;

    // Draws in the Render hook; off when the window layer calls DrawCanvases itself.
    bool drawsItself = true;
    // The renderer's GPU texture ids, for sprites.
    void SetTextureIds(UiTextureIds ids) { textureIds_ = std::move(ids); }

    void PreUpdate() override;
    void LateUpdate() override;
    void Render() override;
    void OnParentChanged(Transform& moved, Transform* oldParent) override;
    void OnWidgetMoved(Transform& moved) override;
    // Runs the layout now where it changed, e.g. to read rectangles right after building
    // widgets.
    void UpdateLayout();
    // Builds what the canvases draw from scratch, into one list.
    void BuildDrawList(UiDrawList& list) const;
    // What the canvases draw, one list per enabled root canvas in drawing order, each built
    // again only when something it draws changed. Valid until the next call.
    const std::vector<const UiDrawList*>& DrawLists();
    // How many canvases the last DrawLists built again, for tests and benches.
    int rebuiltCanvases() const { return rebuilt_; }
    // Something drawn at or below the object changed: its root canvas is built again.
    void NoteDrawChange(const GameObject& object);
    // Every canvas is built again (the fonts or the texture source were replaced).
    void InvalidateDrawLists();

private:
    struct PointerTrack {
        int id = 0;
        Vector2 pressPosition;
        Handle<GameObject> press;
        Handle<GameObject> drag;
        std::vector<Handle<GameObject>> hovered; // the hit object and its parents
        bool dragging = false;
        bool eligibleForClick = false;
        bool over = false;
        bool seen = false;
    };

    void RoutePointer(const PointerState& pointer, Vector2 wheel);
    void UpdateHover(PointerTrack& track, GameObject* hit, PointerEventData& data);
    PointerEventData MakeData(const PointerTrack& track, const PointerState& pointer,
                              GameObject* hit) const;

    struct CanvasDraw {
        const Canvas* canvas = nullptr;
        RectSpace space; // what it was built for
        UiDrawList list;
        bool dirty = true;
    };
    CanvasDraw& DrawOf(const Canvas& canvas);

    World* world_;
    InputSystem* input_;
    UiResources resources_;
    std::vector<Canvas*> canvases_; // in the order they were enabled
    std::vector<Selectable*> selectables_;
    std::vector<ScrollRect*> scrolls_;
    LayoutTracker layout_;
    std::vector<PointerTrack> tracks_;
    UiTextureIds textureIds_;
    std::vector<CanvasDraw> draws_;
    std::vector<const UiDrawList*> drawOrder_;
    int rebuilt_ = 0;
};

// Tells the widget layer of the object's world that something it draws changed.
void NoteDrawChange(const GameObject& object);

} // namespace engine
