/*
 * Runs the widgets of one world: it routes pointers to them, lays them out and builds their draw
 * lists. PreUpdate samples input, finds what lies under each pointer and sends enter, down, drag,
 * up, click and scroll events, with a PointerTrack carrying each pointer's state from frame to
 * frame. LateUpdate lays out the canvases, then steps scroll areas and refreshes selectables.
 * Drawing keeps one cached list per root canvas and rebuilds it only when a noted change marked it
 * dirty or its space changed, so whatever alters a widget's look must reach NoteDrawChange or
 * InvalidateDrawLists.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TouchLookArea.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

// A component that is not a Behaviour has no enabled state to ask about, so it counts as live.
bool IsLive(Component* c) {
    const auto* b = dynamic_cast<Behaviour*>(c);
    return !b || b->isActiveAndEnabled();
}

template <class H>
bool HasHandler(const GameObject& go) {
    for (const auto& c : go.Components())
        if (dynamic_cast<H*>(c.get()) && IsLive(c.get())) return true;
    return false;
}

// The first object from `start` up through its parents that handles H.
template <class H>
GameObject* FindHandler(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        if (HasHandler<H>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Calls every live H of the object; collected first, as a handler may add components.
template <class H, class F>
void Send(GameObject* target, F&& call) {
    // Callers may pass the target of an empty handle, in which case nothing is sent.
    if (!target) return;
    std::vector<H*> handlers;
    for (const auto& c : target->Components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && IsLive(c.get())) handlers.push_back(h);
    for (H* h : handlers) call(*h);
}

// Sends H along the hierarchy from `start`; returns the object that took it.
template <class H, class F>
GameObject* SendUpward(GameObject* start, F&& call) {
    // Only the nearest object with a live handler receives the event; it does not travel on to
    // that object's parents.
    GameObject* target = FindHandler<H>(start);
    Send<H>(target, call);
    return target;
}

RectSpace SpaceBelow(const RectSpace& parent, const GameObject& child) {
    if (const auto* rt = child.GetComponent<RectTransform>())
        return RectTransform::ChildSpace(parent, *rt);
    // An object without a rectangle is transparent to layout: its children are placed in the space
    // above it.
    return parent;
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = Mathf::Max(a.xMin(), b.xMin()), y0 = Mathf::Max(a.yMin(), b.yMin());
    const float x1 = Mathf::Min(a.xMax(), b.xMax()), y1 = Mathf::Min(a.yMax(), b.yMax());
    // Rectangles that do not meet give an empty one, not a negative size: x from 0 to 10 and from
    // 20 to 30 yields 20 to 20.
    return Rect::MinMaxRect(x0, y0, Mathf::Max(x0, x1), Mathf::Max(y0, y1));
}

bool IsRaycastTarget(const UiParts& parts) {
    for (const Graphic* g : parts.graphics)
        if (g->enabled() && g->raycastTarget) return true;
    return false;
}

// Walks in drawing order, parents before children and siblings in order, so later hits lie on top.
// Children are tested even when the point misses their parent, as they may reach outside it; only
// an enabled mask cuts a branch off.
void CollectHits(GameObject& go, const RectSpace& space, bool blocks, const Rect* clip, Vector2 p,
                 std::vector<GameObject*>& hits) {
    UiParts scratch;
    const UiParts& parts = UiParts::Of(go, scratch);
    if (const CanvasGroup* group = parts.canvasGroup)
        blocks =
            group->ignoreParentGroups() ? group->blocksRaycasts : blocks && group->blocksRaycasts;
    const Rect screen = space.ScreenRect();
    Rect masked;
    if (parts.HasEnabledMask()) {
        masked = clip ? Intersect(*clip, screen) : screen;
        // Points at this call's local, which outlives the recursion below; the caller's clip is
        // left as it was for the siblings.
        clip = &masked;
        if (!clip->Contains(p)) return; // nothing below shows here
    }
    // A false `blocks` does not end the walk, since a group further down may ignore its parents
    // and block again.
    if (blocks && screen.Contains(p) && IsRaycastTarget(parts)) hits.push_back(&go);
    for (Transform* child : go.transform().Children()) {
        GameObject& cg = child->gameObject();
        if (cg.activeInHierarchy()) CollectHits(cg, SpaceBelow(space, cg), blocks, clip, p, hits);
    }
}

// With `mark`, the transforms drawn are marked as widgets, so their moves redraw the canvas.
void DrawTree(const GameObject& go, const RectSpace& space, float alpha, UiDrawList& list,
              const UiResources& resources, bool mark) {
    if (mark) go.transform().MarkAsWidget();
    UiParts scratch;
    const UiParts& parts = UiParts::Of(go, scratch);
    if (const CanvasGroup* group = parts.canvasGroup)
        alpha = group->ignoreParentGroups() ? group->alpha() : alpha * group->alpha();
    // Leaves before the clip is pushed, so PushClip and PopClip stay paired.
    if (alpha <= 0) return;
    const bool mask = parts.HasEnabledMask();
    // Pushed before the object's own graphics, so the mask cuts those as well as its children.
    if (mask) list.PushClip(space.ScreenRect());
    const UiDrawContext context{list, resources, space, alpha};
    for (const Graphic* g : parts.graphics)
        if (g->enabled()) g->Populate(context);
    for (const Transform* child : go.transform().Children()) {
        const GameObject& cg = child->gameObject();
        if (cg.activeInHierarchy())
            DrawTree(cg, SpaceBelow(space, cg), alpha, list, resources, mark);
    }
    if (mask) list.PopClip();
}

// Whether the widget is under a canvas the frame lays out and draws.
bool SameSpace(const RectSpace& a, const RectSpace& b) {
    // Compares exactly, without tolerance, so the slightest shift or scaling of the canvas makes
    // DrawLists build its list again.
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.scale.x == b.scale.x &&
           a.scale.y == b.scale.y && a.rect.x == b.rect.x && a.rect.y == b.rect.y &&
           a.rect.width == b.rect.width && a.rect.height == b.rect.height;
}

// The topmost canvas at or above the object, which draws it if it is a root canvas.
const Canvas* TopCanvas(const GameObject& object) {
    // Overwritten on the way up, so the outermost canvas wins. Disabled canvases count here too.
    const Canvas* top = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) top = c;
    return top;
}

bool IsUnderLiveCanvas(const Component& widget, const std::vector<Canvas*>& canvases) {
    const Canvas* top = nullptr;
    for (const Transform* t = &widget.transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) top = c;
    // A widget with no canvas above it leaves `top` null, which is not in the list, so the answer
    // is false.
    return std::find(canvases.begin(), canvases.end(), top) != canvases.end();
}

} // namespace

UiSystem::UiSystem() : UiSystem(World::Current()) {}

UiSystem::UiSystem(World& world) : world_(&world), input_(&InputSystem::Of(world)) {
    // Input asks this object what lies under a point, so it is registered as soon as it exists.
    input_->SetHitTester(this);
    resources_.textureResolver =
        [world = world_](const Sprite& sprite) -> std::shared_ptr<const Texture> {
        // Looked up on each call, so it does not matter whether the renderer is added before or
        // after the widgets.
        RenderSystem* render = world->GetSystem<RenderSystem>();
        return render ? render->TextureAt(sprite.texture) : nullptr;
    };
}

Vector2 UiSystem::screenSize() const {
    const ScreenSize* size = world_->GetSystem<ScreenSize>();
    return size ? Vector2(float(size->width), float(size->height))
                : Vector2(float(Screen::defaultWidth), float(Screen::defaultHeight));
}

void UiSystem::SetScreenSize(Vector2 pixels) {
    ScreenSize& size = world_->GetOrAddSystem<ScreenSize>();
    // Fractions are cut off and the result is held at 1 or more, so code that divides by the
    // screen size does not meet a zero.
    size.width = std::max(1, int(pixels.x));
    size.height = std::max(1, int(pixels.y));
}

UiSystem& UiSystem::Of(World& world) {
    return world.GetOrAddSystem<UiSystem>();
}

UiSystem& UiSystem::Current() {
    return Of(World::Current());
}

void UiSystem::AddCanvas(Canvas& canvas) {
    // Adding the same canvas twice leaves one entry, which keeps it from being drawn and hit
    // tested twice.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
    NoteDrawChange(canvas.gameObject()); // a canvas inside another is drawn as part of it
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    // The cached list goes with its canvas, so a pointer to it from an earlier DrawLists call no
    // longer holds.
    std::erase_if(draws_, [&](const CanvasDraw& d) { return d.canvas == &canvas; });
    NoteDrawChange(canvas.gameObject());
}

void UiSystem::AddSelectable(Selectable& selectable) {
    if (std::find(selectables_.begin(), selectables_.end(), &selectable) == selectables_.end())
        selectables_.push_back(&selectable);
}

void UiSystem::RemoveSelectable(Selectable& selectable) {
    std::erase(selectables_, &selectable);
}

void UiSystem::AddScrollRect(ScrollRect& scroll) {
    if (std::find(scrolls_.begin(), scrolls_.end(), &scroll) == scrolls_.end())
        scrolls_.push_back(&scroll);
}

void UiSystem::RemoveScrollRect(ScrollRect& scroll) {
    std::erase(scrolls_, &scroll);
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Canvas*> out;
    // Canvases nested in others are left out, because the walk from their root canvas reaches
    // them.
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // The sort must be stable: canvases with equal sortingOrder keep the order they were added in,
    // and the later one is on top.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

std::vector<GameObject*> UiSystem::RaycastAll(Vector2 p) const {
    std::vector<GameObject*> hits;
    for (Canvas* canvas : Canvases())
        CollectHits(canvas->gameObject(), canvas->RootSpace(), true, nullptr, p, hits);
    // Hits were gathered from bottom to top, so reversing puts the topmost first, where Raycast
    // takes it.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

bool UiSystem::IsScreenPointOverUi(Vector2 screenPoint) {
    const GameObject* hit = Raycast(screenPoint);
    // A look area catches touches without counting as UI; only the topmost hit is asked.
    return hit && !hit->GetComponent<TouchLookArea>();
}

GameObject* UiSystem::Raycast(Vector2 p) const {
    const std::vector<GameObject*> hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front();
}

bool UiSystem::IsPointerOverUi(int pointerId) const {
    // Answers from what RoutePointer last recorded, without a new hit test. A pointer that has no
    // track counts as not over anything.
    for (const PointerTrack& t : tracks_)
        if (t.id == pointerId) return t.over;
    return false;
}

bool UiSystem::IsPointerOverUi() const {
    // The first pointer that is not the mouse decides alone; the mouse is asked only when there is
    // no such pointer.
    for (const PointerState& p : input_->Pointers())
        if (p.id != MousePointerId) return IsPointerOverUi(p.id);
    return IsPointerOverUi(MousePointerId);
}

// ---- pointer routing -----------------------------------------------------------------------

PointerEventData UiSystem::MakeData(const PointerTrack& track, const PointerState& pointer,
                                    GameObject* hit) const {
    // A snapshot of the track, so it has to be made again after the track changes if handlers are
    // to see the new state.
    PointerEventData d;
    d.pointerId = pointer.id;
    d.position = pointer.position;
    d.delta = pointer.delta;
    d.pressPosition = track.pressPosition;
    d.dragging = track.dragging;
    d.eligibleForClick = track.eligibleForClick;
    d.pointerPress = track.press.Get();
    d.pointerDrag = track.drag.Get();
    d.pointerEnter = hit;
    return d;
}

void UiSystem::UpdateHover(PointerTrack& track, GameObject* hit, PointerEventData& data) {
    std::vector<GameObject*> chain;
    // The hit object and all its parents count as hovered, so moving between two children of a
    // panel sends the panel neither exit nor enter.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        chain.push_back(&t->gameObject());
    const auto inChain = [&](GameObject* g) {
        return std::find(chain.begin(), chain.end(), g) != chain.end();
    };
    // Handles that no longer lead to an object are dropped here, so nothing is sent for them.
    std::vector<GameObject*> old;
    for (const Handle<GameObject>& h : track.hovered)
        if (GameObject* g = h.Get()) old.push_back(g);
    // Exits go out before enters, in both cases from the innermost object outwards.
    for (GameObject* g : old)
        if (!inChain(g))
            Send<PointerExitHandler>(g, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
    for (GameObject* g : chain)
        if (std::find(old.begin(), old.end(), g) == old.end())
            Send<PointerEnterHandler>(g, [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
    track.hovered.clear();
    for (GameObject* g : chain) track.hovered.emplace_back(g);
}

// Handles one pointer for one frame in a fixed order: hover, press, drag, release, wheel. A press
// and a release that arrive in the same frame therefore both take effect, and the click still
// follows the press.
void UiSystem::RoutePointer(const PointerState& pointer, Vector2 wheel) {
    auto it = std::find_if(tracks_.begin(), tracks_.end(),
                           [&](const PointerTrack& t) { return t.id == pointer.id; });
    if (it == tracks_.end()) {
        tracks_.push_back({});
        it = tracks_.end() - 1;
        it->id = pointer.id;
    }
    PointerTrack& track = *it;
    track.seen = true;
    // One hit test serves the whole call; events sent below all refer to this object, even if a
    // handler rearranges the widgets.
    GameObject* hit = Raycast(pointer.position);
    track.over = hit != nullptr;
    const bool isMouse = pointer.id == MousePointerId;

    if (pointer.pressed) {
        PointerEventData data = MakeData(track, pointer, hit);
        // Hover is brought up to date first, so an object touched out of nowhere gets its enter
        // before its down.
        UpdateHover(track, hit, data);
        track.pressPosition = pointer.position;
        track.eligibleForClick = true;
        track.dragging = false;
        // Made again because the press position and flags have just changed.
        data = MakeData(track, pointer, hit);
        GameObject* pressed = SendUpward<PointerDownHandler>(
            hit, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
        // An object that handles clicks but not presses still has to be remembered as the pressed
        // one, or the release could not match it.
        if (!pressed) pressed = FindHandler<PointerClickHandler>(hit);
        track.press = Handle<GameObject>(pressed);
        // Looked up apart from the press, so a button inside a draggable area can take the press
        // while the area takes the drag.
        track.drag = Handle<GameObject>(FindHandler<DragHandler>(hit));
    } else if (isMouse || pointer.held) {
        // The mouse hovers without a button down; other pointers hover only while held.
        PointerEventData data = MakeData(track, pointer, hit);
        UpdateHover(track, hit, data);
    }

    GameObject* drag = track.drag.Get();
    if (drag && (pointer.held || pointer.released) && pointer.delta != Vector2::zero) {
        if (!track.dragging) {
            bool threshold = false;
            // One handler asking for the threshold is enough to apply it to the whole object.
            Send<DragHandler>(
                drag, [&](DragHandler& h) { threshold = threshold || h.UsesDragThreshold(); });
            // The distance is measured from the press position, not per frame, so slow movement
            // adds up until it starts the drag.
            if (!threshold ||
                Vector2::Distance(pointer.position, track.pressPosition) >= DragThreshold) {
                track.dragging = true;
                PointerEventData data = MakeData(track, pointer, hit);
                Send<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(data); });
                // A drag taken by another object than the press cancels the press.
                if (GameObject* press = track.press.Get(); press && press != drag) {
                    Send<PointerUpHandler>(press,
                                           [&](PointerUpHandler& h) { h.OnPointerUp(data); });
                    // Cleared so that the release sends this object no second up event and no
                    // click.
                    track.press.Reset();
                    track.eligibleForClick = false;
                }
            }
        }
        // Not an else branch: the frame that begins a drag also sends its first OnDrag.
        if (track.dragging) {
            const PointerEventData data = MakeData(track, pointer, hit);
            Send<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(data); });
        }
    }

    if (pointer.released) {
        // Taken before the track is cleared, so the up, click and end-drag handlers still see the
        // press and the dragging flag.
        const PointerEventData data = MakeData(track, pointer, hit);
        GameObject* press = track.press.Get();
        Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        // The click needs the nearest click handler under the release point to be the pressed
        // object. Releasing elsewhere gives none, nor does an object that took the press but
        // handles no clicks. A drag by the pressed object itself does not cancel it.
        if (press && track.eligibleForClick && press == FindHandler<PointerClickHandler>(hit))
            Send<PointerClickHandler>(press,
                                      [&](PointerClickHandler& h) { h.OnPointerClick(data); });
        if (track.dragging)
            Send<DragHandler>(track.drag.Get(), [&](DragHandler& h) { h.OnEndDrag(data); });
        // The next press starts from a clean track; for the mouse the track itself lives on, with
        // its hover.
        track.press.Reset();
        track.drag.Reset();
        track.dragging = false;
        track.eligibleForClick = false;
        if (!isMouse) {
            PointerEventData exitData = data;
            UpdateHover(track, nullptr, exitData); // a lifted finger hovers nothing
        }
    }

    if (isMouse && wheel != Vector2::zero) {
        PointerEventData data = MakeData(track, pointer, hit);
        data.scrollDelta = wheel;
        SendUpward<ScrollHandler>(hit, [&](ScrollHandler& h) { h.OnScroll(data); });
    }
}

void UiSystem::PreUpdate() {
    // Sampling comes first, so the pointers read below are those of this frame.
    input_->Sample();
    // RoutePointer sets the flag again for pointers still present; whatever stays false is gone.
    for (PointerTrack& t : tracks_) t.seen = false;
    const std::vector<PointerState> pointers = input_->Pointers(); // handlers may feed input
    // The wheel belongs to the mouse, so other pointers get a zero and skip the scroll step.
    for (const PointerState& p : pointers)
        RoutePointer(p, p.id == MousePointerId ? input_->mouseScrollDelta() : Vector2::zero);
    for (PointerTrack& t : tracks_) {
        if (t.seen) continue;
        // There is no pointer state left to copy, so the exit events carry little more than the
        // id.
        PointerEventData data;
        data.pointerId = t.id;
        UpdateHover(t, nullptr, data);
    }
    // Erased after the loop, as removing tracks inside it would upset the iteration.
    std::erase_if(tracks_, [](const PointerTrack& t) { return !t.seen; });
}

// ---- layout and drawing --------------------------------------------------------------------

void UiSystem::UpdateLayout() {
    layout_.Update(Canvases());
}

void UiSystem::LateUpdate() {
    const std::vector<Canvas*> canvases = Canvases();
    // Layout goes first, so the scroll areas step with this frame's sizes.
    layout_.Update(canvases);
    // Unscaled time keeps scrolling in motion when the game is slowed or paused.
    const float dt = world_->clock().unscaledDeltaTime;
    // Copies: a step may enable or disable widgets.
    const std::vector<ScrollRect*> scrolls = scrolls_;
    // Widgets outside the active root canvases are not stepped, since the layout above did not
    // cover them.
    for (ScrollRect* s : scrolls)
        if (IsUnderLiveCanvas(*s, canvases)) s->Step(dt);
    for (Selectable* s : selectables_) s->RefreshState();
}

void UiSystem::OnParentChanged(Transform& moved, Transform* oldParent) {
    layout_.NoteMoved(moved, oldParent);
    // Marks the canvas found above the object's current place; the line below marks the one it
    // left, which has to be redrawn without it. A null old parent means there was nothing above
    // it.
    NoteDrawChange(moved.gameObject());
    if (oldParent) NoteDrawChange(oldParent->gameObject());
}

void UiSystem::OnWidgetMoved(Transform& moved) {
    NoteDrawChange(moved.gameObject());
}

void UiSystem::Render() {
    // The result is dropped on purpose: false just means no ImGui frame is open, and then nothing
    // is drawn.
    if (drawsItself && !canvases_.empty()) DrawCanvasesInImGuiFrame(*world_, textureIds_);
}

void UiSystem::BuildDrawList(UiDrawList& list) const {
    list.Clear();
    // Puts the canvases into one list from scratch, without using or changing the cached lists and
    // without marking transforms.
    for (Canvas* canvas : Canvases())
        DrawTree(canvas->gameObject(), canvas->RootSpace(), 1.0f, list, resources_, false);
}

UiSystem::CanvasDraw& UiSystem::DrawOf(const Canvas& canvas) {
    for (CanvasDraw& d : draws_)
        if (d.canvas == &canvas) return d;
    // The first request for a canvas creates its entry, keyed by the canvas's address.
    draws_.emplace_back().canvas = &canvas;
    return draws_.back();
}

const std::vector<const UiDrawList*>& UiSystem::DrawLists() {
    const std::vector<Canvas*> canvases = Canvases();
    // A canvas that stopped drawing on its own (turned off, now inside another) is built
    // afresh if it comes back.
    std::erase_if(draws_, [&](const CanvasDraw& d) {
        return std::find(canvases.begin(), canvases.end(), d.canvas) == canvases.end();
    });
    // Counts the lists this call builds; 0 means the cache served them all.
    rebuilt_ = 0;
    for (const Canvas* canvas : canvases) {
        CanvasDraw& d = DrawOf(*canvas);
        const RectSpace space = canvas->RootSpace();
        // The space is compared as well as the flag, because a new screen size can change it
        // without any widget reporting a change.
        if (!d.dirty && SameSpace(space, d.space)) continue;
        d.list.Clear();
        DrawTree(canvas->gameObject(), space, 1.0f, d.list, resources_, true);
        d.space = space;
        // Cleared after the walk, so a change noted while the list is being built does not cause
        // another build next time.
        d.dirty = false;
        ++rebuilt_;
    }
    drawOrder_.clear();
    // A second loop, run once each canvas has its entry, so that no later addition to draws_ can
    // shift the lists pointed at.
    for (const Canvas* canvas : canvases) drawOrder_.push_back(&DrawOf(*canvas).list);
    return drawOrder_;
}

void UiSystem::NoteDrawChange(const GameObject& object) {
    // With nothing cached there is nothing to mark, which saves the walk up the parents.
    if (draws_.empty()) return;
    const Canvas* top = TopCanvas(object);
    // A change inside a nested canvas marks the outermost one, whose list contains it. An object
    // under no canvas gives null and matches no entry.
    for (CanvasDraw& d : draws_)
        if (d.canvas == top) d.dirty = true;
}

void UiSystem::InvalidateDrawLists() {
    for (CanvasDraw& d : draws_) d.dirty = true;
}

void NoteDrawChange(const GameObject& object) {
    // Uses GetSystem and not Of, so a change in a world without widgets does not create a UiSystem
    // there.
    if (UiSystem* ui = object.world().GetSystem<UiSystem>()) ui->NoteDrawChange(object);
}

} // namespace engine
