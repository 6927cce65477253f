#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "game/race/ScreenShotHandler.h"
#include "game/race/Tutorial.h"
#include "game/scenes/RaceSceneParts.h"
#include "game/ui/Widgets.h"

namespace pm::game {
namespace {

// Above the race UI canvas and its result panels.
constexpr int kPhotoCanvasOrder = 40;

// The win photo: a white-bordered print, tilted a little, at the left of the result panel.
void BuildPhoto(RaceSceneParts& parts) {
    Object& canvas = uikit::MakeCanvas(parts.engine, "ssCanvas", kPhotoCanvasOrder);
    Object& print = parts.engine.CreateObject("Photo print", &canvas.GetTransform());
    print.AddComponent<ui::RectTransform>().At({-610, 110}).Size({560, 352});
    print.GetTransform().SetLocalEulerAngles({0, 0, 5});
    auto& paper = print.AddComponent<ui::Image>();
    paper.sprite = ui::RoundedRectSprite(6, 0, 1);
    paper.color = {0.97f, 0.96f, 0.93f, 1};
    paper.raycastTarget = false;
    // The capture's 5:3, inside a border that is wider at the bottom, as on a print.
    ui::Image& frame = uikit::Picture(print, "ssImage", {}, {0, 12}, {520, 312}, {1, 1, 1, 1});
    frame.raycastTarget = false;

    auto& handler = parts.engine.CreateObject("ScreenShotHandler").AddComponent<ScreenShotHandler>();
    handler.ssCanvas = &canvas;
    handler.ssImage = &frame;
    canvas.SetActive(false);
}

Object* FindInTree(Object& root, const std::string& name) {
    if (root.Name() == name) return &root;
    Transform& t = root.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i)
        if (Object* found = FindInTree(t.Child(i).GetObject(), name)) return found;
    return nullptr;
}

// An empty element laid out as `original` is inside its parent: a chain of these under the canvas
// puts a hint where a control sits on any screen, while the control itself is still hidden.
Object& LaidOutAs(Object& parent, const Object& original, const std::string& name) {
    Object& o = parent.GetEngine().CreateObject(name, &parent.GetTransform());
    auto& rect = o.AddComponent<ui::RectTransform>();
    if (const auto* from = original.GetComponent<ui::RectTransform>())
        rect.Anchors(from->anchorMin, from->anchorMax).Pivot(from->pivot).At(from->anchoredPosition).Size(from->sizeDelta);
    else
        rect.Stretch();
    o.GetTransform().SetLocalScale(original.GetTransform().LocalScale());
    o.GetTransform().SetLocalRotation(original.GetTransform().LocalRotation());
    return o;
}

// Where a hint over `control` goes: an element at the control's place, under the canvas that shows it.
// Null when the control is on no canvas.
Object* PlaceOf(Object& control) {
    std::vector<Object*> chain;  // from the control up to, not including, its canvas
    Object* canvas = nullptr;
    for (Object* o = &control; o; o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->GetObject() : nullptr) {
        if (o->GetComponent<ui::Canvas>()) {
            canvas = o;
            break;
        }
        chain.push_back(o);
    }
    if (!canvas) return nullptr;
    Object* at = canvas;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) at = &LaidOutAs(*at, **it, (*it)->Name() + " place");
    return at;
}

struct Hint {
    const char* control;
    const char* text;
    glm::vec2 corner;    // where the hint goes when the control is missing
    glm::vec2 fromCorner;
};

// A hint label over a control, at scale 0 until the tutorial pops it up.
Object& HintLabel(Object& place, const Hint& hint, float above) {
    const glm::vec2 size{250, 84};
    Object& label = uikit::Panel(place, std::string("Hint ") + hint.control, {0, above + size.y * 0.5f}, size,
                                 uikit::colour::kPanel, 22);
    label.GetComponent<ui::Image>()->raycastTarget = false;
    ui::Text& text = uikit::Label(label, "Text", hint.text, {0, 0}, size - glm::vec2(24, 12), 34);
    text.raycastTarget = false;
    label.GetTransform().SetLocalScale({0, 0, 1});
    return label;
}

void BuildHints(RaceSceneParts& parts) {
    const Hint hints[] = {{"Gas", "Speed up", {1, 0}, {-180, 300}},
                          {"Brake", "Brake", {1, 0}, {-450, 300}},
                          {"Left", "Lean left", {0, 0}, {180, 300}},
                          {"Right", "Lean right", {0, 0}, {450, 300}}};
    Object* fallbackCanvas = parts.canvas;
    auto& tutorial = parts.engine.CreateObject("Tutorial").AddComponent<Tutorial>();
    for (const Hint& hint : hints) {
        Object* control = parts.mobileControls ? FindInTree(*parts.mobileControls, hint.control) : nullptr;
        Object* place = control ? PlaceOf(*control) : nullptr;
        if (place) {
            const auto* rect = control->GetComponent<ui::RectTransform>();
            const float above = rect ? rect->sizeDelta.y * 0.5f + 16 : 16;
            tutorial.tags.push_back(&HintLabel(*place, hint, above));
            continue;
        }
        if (!fallbackCanvas) fallbackCanvas = &uikit::MakeCanvas(parts.engine, "Hints canvas", kPhotoCanvasOrder - 1);
        Object& corner = uikit::Anchor(*fallbackCanvas, std::string(hint.control) + " corner", hint.corner);
        Object& spot = parts.engine.CreateObject(std::string(hint.control) + " place", &corner.GetTransform());
        spot.AddComponent<ui::RectTransform>().At(hint.fromCorner).Size({0, 0});
        tutorial.tags.push_back(&HintLabel(spot, hint, 0));
    }
}

}  // namespace

void BuildRacePhotoAndHints(RaceSceneParts& parts) {
    BuildPhoto(parts);
    BuildHints(parts);
}

}  // namespace pm::game
