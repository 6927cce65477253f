/*
 * Routes pointer input to UI elements and collects the draw list of the canvases. At the start of
 * a frame the pointer events are read in order; a press raycasts for its target and remembers the
 * handlers found, and later moves and the release of that pointer go to those handlers. Drawing
 * walks the same object trees forwards that raycasting walks backwards, so what is drawn on top is
 * hit first. A change to the order, masking or activity rules of one walk needs the same change in
 * the other.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <climits>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace pm::ui {

namespace {

// The first live behaviour implementing H on `hit` or up its parents.
template <class H>
Behaviour* FindHandler(Object* hit) {
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
        Object& o = t->GetObject();
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(&o.ComponentAt(i));
            // A disabled handler is passed over and the search goes on upwards, so a press on a
            // label can reach the button that holds it.
            if (b && dynamic_cast<H*>(b) && b->IsActiveAndEnabled()) return b;
        }
    }
    return nullptr;
}

// The upright box round the four corners; for a rotated rectangle it is larger than the rectangle
// itself.
Rect ScreenBounds(const RectTransform& rt) {
    glm::vec2 c[4];
    rt.ScreenCorners(c);
    Rect r{c[0], c[0]};
    for (const auto& p : c) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

bool GroupBlocksNothing(const Object& o) {
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>())
        if (g->Enabled() && !g->blocksRaycasts) return true;
    return false;
}

}  // namespace

UiSystem::UiSystem(Engine& engine, Input& input) : engine_(engine), input_(input) {
    input_.AddSource(injected_);
    engine_.Provide<UiSystem>(this);
    engine_.Provide<Input>(&input_);
    inputSystem_ = engine_.AddSystem(FramePhase::BeginFrame, [this] {
        // Comes before ProcessPointerEvents, which reads the frame's events from input_.
        input_.BeginFrame();
        ProcessPointerEvents();
    });
}

UiSystem::~UiSystem() {
    // The callback captures this, so it must not outlive the object.
    engine_.RemoveSystem(inputSystem_);
    input_.RemoveSource(injected_);
    // Withdrawn only if it is still this one, so that another UiSystem provided since stays
    // registered.
    if (engine_.FindService<UiSystem>() == this) engine_.Provide<UiSystem>(nullptr);
}

void UiSystem::SetScreenSize(glm::ivec2 size) { screen_ = glm::max(size, glm::ivec2(1)); }

Canvas& UiSystem::Overlay() {
    // Made on first use, and again whenever the handle no longer gives a canvas.
    if (Canvas* c = overlay_.Get()) return *c;
    Object& o = engine_.CreateObject("UI Overlay");
    o.AddComponent<RectTransform>();
    Canvas& c = o.AddComponent<Canvas>();
    c.overlay_ = true;
    engine_.KeepAcrossLoads(o);
    overlay_ = &c;
    return c;
}

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
    std::vector<Canvas*> out;
    for (Canvas* c : engine_.FindComponents<Canvas>()) {
        if (!c->Enabled()) continue;
        Transform* parent = c->GetTransform().Parent();
        // The search starts at the parent, as from c itself it would find c.
        if (parent && parent->GetObject().GetComponentInParent<Canvas>()) continue;  // only roots are canvases
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // Overlays sort last whatever their sortOrder: an ordinary canvas at 50 still draws below
        // an overlay at 0. Equal canvases keep the order they were found in, thanks to the stable
        // sort.
        if (a->IsOverlay() != b->IsOverlay()) return b->IsOverlay();
        return a->sortOrder < b->sortOrder;
    });
    return out;
}

Object* UiSystem::RaycastIn(Object& o, glm::vec2 screen) const {
    if (!o.ActiveInHierarchy() || GroupBlocksNothing(o)) return nullptr;
    RectTransform* rt = o.GetComponent<RectTransform>();
    bool inside = rt && rt->ContainsScreenPoint(screen);
    bool masked = false;
    for (RectMask* m : o.GetComponents<RectMask>())
        if (m->Enabled()) masked = true;
    // Without a mask, children may stick out of their parent and still be hit, so they are tried
    // even when the point is outside this rectangle.
    if (!masked || inside) {
        Transform& t = o.GetTransform();
        // Backwards, since later children draw over earlier ones, and before the object itself,
        // which draws below them all.
        for (size_t i = t.ChildCount(); i-- > 0;)
            if (Object* hit = RaycastIn(t.Child(i).GetObject(), screen)) return hit;
    }
    if (!inside) return nullptr;
    for (Graphic* g : o.GetComponents<Graphic>())
        if (g->Enabled() && g->raycastTarget) return &o;
    return nullptr;
}

Object* UiSystem::Raycast(glm::vec2 screen) const {
    auto canvases = CanvasesInDrawOrder();
    // The canvas drawn last is on top, so it is asked first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (Object* hit = RaycastIn((*it)->GetObject(), screen)) return hit;
    return nullptr;
}

std::optional<glm::vec2> UiSystem::ScreenCentreOf(const Object& element) const {
    const RectTransform* rt = element.GetComponent<RectTransform>();
    if (!rt || !element.ActiveInHierarchy() || !rt->GetCanvas()) return std::nullopt;
    return rt->ScreenCentre();
}

Object* UiSystem::CoveringElement(const Object& element) const {
    auto centre = ScreenCentreOf(element);
    if (!centre) return nullptr;
    Object* hit = Raycast(*centre);
    // A hit on the element or on something inside it, such as a button's own label, does not count
    // as covered. Null also comes back when the element has no screen centre or nothing is hit
    // there.
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
        if (&t->GetObject() == &element) return nullptr;
    return hit;
}

std::optional<std::string> UiSystem::ReadText(const Object& element) {
    if (Text* t = element.GetComponent<Text>()) return t->text;
    if (Text* t = element.GetComponentInChildren<Text>()) return t->text;
    return std::nullopt;
}

// ---------------------------------------------------------------- pointer events

PointerEventData UiSystem::EventFor(PointerId id, const PointerState& s, glm::vec2 at, Object* hit) const {
    PointerEventData e;
    e.pointer = id;
    e.position = at;
    e.pressPosition = s.pressPosition;
    // Measured from the previous position, so callers must build the event before they update
    // lastPosition.
    e.delta = at - s.lastPosition;
    e.hit = hit;
    return e;
}

void UiSystem::ProcessPointerEvents() {
    // Copied: a handler may run a frame of its own making (a test stepping the engine) or push input.
    const std::vector<InputEvent> events = input_.FrameEvents();
    for (const InputEvent& event : events) {
        if (auto* d = std::get_if<PointerDown>(&event)) OnDown(d->pointer, d->position);
        else if (auto* m = std::get_if<PointerMove>(&event)) OnMove(m->pointer, m->position);
        else if (auto* u = std::get_if<PointerUp>(&event)) OnUp(u->pointer, u->position);
    }
}

void UiSystem::OnDown(PointerId id, glm::vec2 at) {
    if (pointers_.count(id)) OnUp(id, pointers_[id].lastPosition);  // a lost up: end the old press first
    Object* hit = Raycast(at);
    PointerState s;
    s.pressPosition = s.lastPosition = at;
    // The four searches are separate, so one press can have its click handled by a button and its
    // drag by a list further up.
    s.down = FindHandler<PointerDownHandler>(hit);
    s.up = FindHandler<PointerUpHandler>(hit);
    s.click = FindHandler<PointerClickHandler>(hit);
    s.drag = FindHandler<DragHandler>(hit);
    // Stored before the handler runs, so that input processed from inside the handler finds this
    // press.
    pointers_[id] = s;
    if (Behaviour* b = s.down.Get()) dynamic_cast<PointerDownHandler*>(b)->OnPointerDown(EventFor(id, s, at, hit));
}

void UiSystem::OnMove(PointerId id, glm::vec2 at) {
    auto it = pointers_.find(id);
    // A move without a press is ignored.
    if (it == pointers_.end()) return;
    PointerState& s = it->second;
    Behaviour* drag = s.drag.Get();
    // The distance counts from the press, not from the last move. If the threshold were 10, a
    // press at x 100 followed by moves to 106 and 112 would start the drag on the second move,
    // with a delta of 6. From then on the release can no longer click.
    if (drag && !s.dragging && glm::distance(at, s.pressPosition) >= kDragThreshold) {
        s.dragging = true;
        s.clickAllowed = false;
        PointerEventData e = EventFor(id, s, at, Raycast(at));
        // s refers into pointers_, and a handler that processes more input may erase that entry,
        // so the state is finished before the call and not touched after it.
        s.lastPosition = at;
        dynamic_cast<DragHandler*>(drag)->OnBeginDrag(e);
        return;
    }
    // Plain moves skip the raycast, so their event carries no hit.
    PointerEventData e = EventFor(id, s, at, nullptr);
    s.lastPosition = at;
    if (drag && s.dragging) dynamic_cast<DragHandler*>(drag)->OnDrag(e);
}

void UiSystem::OnUp(PointerId id, glm::vec2 at) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // Copied and erased before any handler runs, so that a handler which processes more input does
    // not find this press still open.
    PointerState s = it->second;
    pointers_.erase(it);
    Object* hit = Raycast(at);
    PointerEventData e = EventFor(id, s, at, hit);
    Behaviour* click = s.click.Get();
    // The release must lead to the same handler as the press. Sliding from a button's label to its
    // background still clicks; sliding off the button does not.
    if (click && s.clickAllowed && FindHandler<PointerClickHandler>(hit) == click)
        dynamic_cast<PointerClickHandler*>(click)->OnPointerClick(e);
    // Sent wherever the release happens, after a drag as well, and after the click.
    if (Behaviour* up = s.up.Get()) dynamic_cast<PointerUpHandler*>(up)->OnPointerUp(e);
    if (Behaviour* drag = s.drag.Get(); drag && s.dragging) dynamic_cast<DragHandler*>(drag)->OnEndDrag(e);
}

// ---------------------------------------------------------------- drawing

void UiSystem::DrawTree(Object& o, const CanvasMapping& mapping, float pixelScale, float alpha, const Rect* clip) {
    if (!o.ActiveInHierarchy()) return;
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>())
        if (g->Enabled()) alpha *= g->alpha;
    if (alpha <= 0) return;
    RectTransform* rt = o.GetComponent<RectTransform>();
    if (rt) {
        glm::mat3 toCanvas = rt->ToCanvas();
        Rect local = rt->LocalRect();
        for (Graphic* g : o.GetComponents<Graphic>()) {
            if (!g->Enabled()) continue;
            // Takes the clip from above: an object's own mask limits its children, not its own
            // graphics.
            GraphicBuilder builder(drawList_, mapping, toCanvas, alpha, clip);
            // The length of the matrix's y axis is the element's scale, so with a canvas factor of
            // 2 and an element scaled by 1.5, text is rastered at 3 pixels per unit.
            builder.SetPixelScale(pixelScale * glm::length(glm::vec2(toCanvas[1])));
            g->Populate(builder, local);
        }
    }
    // Declared out here because nextClip may point to it while the children are drawn.
    Rect childClip;
    const Rect* nextClip = clip;
    bool masked = false;
    for (RectMask* m : o.GetComponents<RectMask>())
        if (m->Enabled()) masked = true;
    if (masked && rt) {
        childClip = ScreenBounds(*rt);
        // Nested masks narrow each other; a child never shows outside an outer mask.
        if (clip) childClip = childClip.Intersect(*clip);
        nextClip = &childClip;
    }
    Transform& t = o.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) DrawTree(t.Child(i).GetObject(), mapping, pixelScale, alpha, nextClip);
}

const UiDrawList& UiSystem::BuildDrawList() {
    // The list is a member used again on each call, so the reference returned holds this frame's
    // content only until the next call.
    drawList_.Clear();
    for (Canvas* c : CanvasesInDrawOrder()) {
        const CanvasMapping mapping = c->Mapping();
        DrawTree(c->GetObject(), mapping, c->ScaleFactor(), 1.0f, nullptr);
    }
    return drawList_;
}

}  // namespace pm::ui
