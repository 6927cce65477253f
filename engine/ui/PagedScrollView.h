#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiEvent.h"

namespace pm::ui {

// A view that shows one page at a time: the active children of `content`, each as large as the
// view, side by side. A swipe past `swipeThreshold` of a page turns to the next page in its
// direction; a shorter one snaps back to the nearest. Snapping runs on real time.
class PagedScrollView final : public Behaviour, public DragHandler {
public:
    Ref<RectTransform> content;
    Ref<Scrollbar> scrollbar;  // optional: follows the position, value 0..1 over the pages
    bool horizontal = true;
    int startingPage = 0;
    float swipeThreshold = 0.15f;  // of a page's width (or height)
    float snapSeconds = 0.25f;
    UiEvent<int> onPageChanged;

    int PageCount() const;
    // The page shown, or being snapped to.
    int CurrentPage() const { return page_; }
    // Turns to `page` (clamped), snapping there or at once.
    void SetPage(int page, bool animate = true);
    // 0 at the first page, PageCount()-1 at the last; fractional while moving.
    float Position() const { return position_; }

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

protected:
    void OnSceneStart() override;
    void Update() override;
    void LateUpdate() override { Place(); }

private:
    float PageExtent() const;
    float LocalAlong(glm::vec2 screen) const;
    void Place();
    void ChangePage(int page);

    int page_ = 0;
    float position_ = 0;
    bool dragging_ = false;
    float dragStartAlong_ = 0, dragStartPosition_ = 0;
    int dragStartPage_ = 0;
    bool snapping_ = false;
    float snapFrom_ = 0, snapElapsed_ = 0;
};

}  // namespace pm::ui
