#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Draw.h"
#include "engine/ui/Font.h"
#include "engine/ui/PointerEvents.h"

namespace pm::ui {

class Canvas;

// The UI's frame work and its service (engine.Service<UiSystem>()): at the start of each frame it
// polls the input service and delivers this frame's pointer events, in the order they came, to the
// elements they hit. Drawing goes through the render system (UiRenderOverlay).
// Hit-testing takes the topmost element first: the overlay layer, then canvases by sort order (later
// ones on ties), inside a canvas later siblings and children before their parents.
class UiSystem {
public:
    // A finger the script runner and tests tap with; other fingers and the mouse are unaffected.
    static constexpr PointerId kInjectedPointer = 100;

    // Provides itself and `input` as services. Both must outlive the engine's frames.
    UiSystem(Engine& engine, Input& input);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The drawable's size in pixels: canvases scale to it.
    glm::ivec2 ScreenSize() const { return screen_; }
    void SetScreenSize(glm::ivec2 size);

    Input& GetInput() const { return input_; }
    FontLibrary& Fonts() { return fonts_; }
    // Events pushed here arrive with the next frame's input.
    InjectedInput& Injected() { return injected_; }

    // The layer above all scenes for what packages draw (ads, the consent form): a screen-space
    // canvas on an object that survives scene loads, drawn after every other canvas and hit first.
    Canvas& Overlay();

    // The topmost element that catches a touch at a screen point, or null.
    Object* Raycast(glm::vec2 screen) const;

    // --- for scripted play ---
    // The centre of an element's rectangle on the screen; nullopt when it has none or is inactive.
    std::optional<glm::vec2> ScreenCentreOf(const Object& element) const;
    // What a touch at the element's centre would reach instead of it (another element covering it),
    // or null when the touch reaches the element or one of its children, or reaches nothing.
    Object* CoveringElement(const Object& element) const;
    // The string of the element's text (on it, else the first active one under it).
    static std::optional<std::string> ReadText(const Object& element);

    // Delivers this frame's pointer events (run by the engine at the start of each frame).
    void ProcessPointerEvents();
    // The triangles of every canvas, back to front.
    const UiDrawList& BuildDrawList();

private:
    struct PointerState {
        Ref<Behaviour> down, up, click, drag;
        bool dragging = false;
        bool clickAllowed = true;
        glm::vec2 pressPosition{0}, lastPosition{0};
    };
    std::vector<Canvas*> CanvasesInDrawOrder() const;
    Object* RaycastIn(Object& object, glm::vec2 screen) const;
    void DrawTree(Object& object, const CanvasMapping& mapping, float pixelScale, float alpha, const Rect* clip);
    void OnDown(PointerId id, glm::vec2 at);
    void OnMove(PointerId id, glm::vec2 at);
    void OnUp(PointerId id, glm::vec2 at);
    PointerEventData EventFor(PointerId id, const PointerState& s, glm::vec2 at, Object* hit) const;

    Engine& engine_;
    Input& input_;
    InjectedInput injected_;
    FontLibrary fonts_;
    glm::ivec2 screen_{1920, 1080};
    std::map<PointerId, PointerState> pointers_;
    Ref<Canvas> overlay_;
    UiDrawList drawList_;
    Engine::SystemId inputSystem_ = 0;
};

}  // namespace pm::ui
