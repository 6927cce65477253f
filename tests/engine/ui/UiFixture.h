#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace pm::testing {

// Writes each pointer event it hears as "<name> down|up|click <pointer>".
class PointerRecorder : public Behaviour, public ui::PointerDownHandler, public ui::PointerUpHandler, public ui::PointerClickHandler {
public:
    PointerRecorder(std::vector<std::string>* journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void OnPointerDown(const ui::PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const ui::PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const ui::PointerEventData& e) override { Note("click", e); }

private:
    void Note(const char* what, const ui::PointerEventData& e) { journal_->push_back(name_ + " " + what + " " + std::to_string(e.pointer)); }
    std::vector<std::string>* journal_;
    std::string name_;
};

// An engine on a stepped clock with input, the UI at 1920x1080 and one screen-space canvas.
struct UiFixture : ::testing::Test {
    StepClock clock;
    Engine engine{clock};
    Input input;
    ui::UiSystem ui{engine, input};
    ui::Canvas* canvas = nullptr;
    std::vector<std::string> journal;

    UiFixture() {
        Object& o = engine.CreateObject("Canvas");
        o.AddComponent<ui::RectTransform>();
        canvas = &o.AddComponent<ui::Canvas>();
    }

    Object& CanvasObject() { return canvas->GetObject(); }

    // A plain image, anchored at the parent's bottom-left corner with its pivot there too, so `at`
    // and `size` read as a screen rectangle at the reference size.
    Object& Panel(const std::string& name, glm::vec2 at, glm::vec2 size, Object* parent = nullptr) {
        Object& o = engine.CreateObject(name, &(parent ? *parent : CanvasObject()).GetTransform());
        o.AddComponent<ui::RectTransform>().Anchors({0, 0}, {0, 0}).Pivot({0, 0}).At(at).Size(size);
        o.AddComponent<ui::Image>();
        return o;
    }
    ui::Button& ButtonAt(const std::string& name, glm::vec2 at, glm::vec2 size, Object* parent = nullptr) {
        return Panel(name, at, size, parent).AddComponent<ui::Button>();
    }

    void Frame() {
        clock.Step();
        engine.Frame();
    }
    void Down(glm::vec2 p, PointerId id = ui::UiSystem::kInjectedPointer) { ui.Injected().PointerDown(p, id); }
    void Move(glm::vec2 p, PointerId id = ui::UiSystem::kInjectedPointer) { ui.Injected().PointerMove(p, id); }
    void Up(glm::vec2 p, PointerId id = ui::UiSystem::kInjectedPointer) { ui.Injected().PointerUp(p, id); }
    void Tap(glm::vec2 p) {
        Down(p);
        Up(p);
        Frame();
    }
    // Counts the clicks of a button into `clicks`.
    static void CountClicks(ui::Button& b, int& clicks) {
        b.onClick.AddListener([&clicks] { ++clicks; });
    }
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }
};

}  // namespace pm::testing
