/*
 * Keeps a fractional position_, counted in pages, that drags, snaps and SetPage move and Place
 * turns into offsets for the content, its pages and the scrollbar. page_ is the page settled on or
 * being snapped to, and changing it through ChangePage raises the event. A drag ends in SetPage,
 * which starts the snap that Update then carries out.
 */
#include "engine/ui/PagedScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/ui/CanvasGroup.h"

namespace pm::ui {

int PagedScrollView::PageCount() const {
    RectTransform* c = content.Get();
    if (!c) return 0;
    int n = 0;
    Transform& t = c->GetTransform();
    // Inactive children take no page number, so switching one off renumbers those after it.
    for (size_t i = 0; i < t.ChildCount(); ++i)
        if (t.Child(i).GetObject().ActiveSelf()) ++n;
    return n;
}

void PagedScrollView::OnSceneStart() {
    // Writes page_ directly, so the starting page raises no onPageChanged. With no pages the range
    // is 0 to 0.
    page_ = std::clamp(startingPage, 0, std::max(0, PageCount() - 1));
    position_ = static_cast<float>(page_);
    Place();
}

float PagedScrollView::PageExtent() const {
    const RectTransform* view = GetObject().GetComponent<RectTransform>();
    if (!view) return 0;
    return view->LocalRect().Size()[horizontal ? 0 : 1];
}

float PagedScrollView::LocalAlong(glm::vec2 screen) const {
    const RectTransform* view = GetObject().GetComponent<RectTransform>();
    glm::vec2 local{0};
    if (view) view->ScreenToLocal(screen, local);
    return local[horizontal ? 0 : 1];
}

void PagedScrollView::SetPage(int page, bool animate) {
    int last = std::max(0, PageCount() - 1);
    page = std::clamp(page, 0, last);
    // Ends a drag in progress, so its remaining OnDrag and OnEndDrag calls do nothing.
    dragging_ = false;
    if (animate && snapSeconds > 0) {
        snapping_ = true;
        // Starting from the current position, even between pages, avoids a jump.
        snapFrom_ = position_;
        snapElapsed_ = 0;
    } else {
        snapping_ = false;
        position_ = static_cast<float>(page);
    }
    // Update eases towards page_, so it changes now; listeners hear of the turn as the snap
    // begins, not when it ends.
    ChangePage(page);
    Place();
}

void PagedScrollView::ChangePage(int page) {
    if (page == page_) return;
    page_ = page;
    onPageChanged.Invoke(page);
}

void PagedScrollView::OnBeginDrag(const PointerEventData& event) {
    if (!CanvasGroup::AllowsInteraction(GetObject())) return;
    dragging_ = true;
    snapping_ = false;
    // Measuring from the press includes the movement made before the drag was recognised.
    dragStartAlong_ = LocalAlong(event.pressPosition);
    dragStartPosition_ = position_;
    dragStartPage_ = page_;
    OnDrag(event);
}

void PagedScrollView::OnDrag(const PointerEventData& event) {
    if (!dragging_) return;
    float extent = PageExtent();
    if (extent <= 0) return;
    float moved = LocalAlong(event.position) - dragStartAlong_;
    // Content follows the finger: moving left (or down) shows later pages.
    float sign = horizontal ? 1.0f : -1.0f;
    float last = static_cast<float>(std::max(0, PageCount() - 1));
    // In a view 300 wide, dragging 60 to the left from page 1 gives 1 + 60/300 = 1.2. The clamp
    // stops the content at the first and last page.
    position_ = std::clamp(dragStartPosition_ - sign * moved / extent, 0.0f, last);
    Place();
}

void PagedScrollView::OnEndDrag(const PointerEventData& event) {
    if (!dragging_) return;
    OnDrag(event);
    dragging_ = false;
    float travelled = position_ - static_cast<float>(dragStartPage_);
    int target = static_cast<int>(std::lround(position_));
    // Rounding alone would need half a page. From page 1, 1.2 rounds back to 1 but has passed a
    // threshold of 0.15, so the target becomes 2; 1.1 returns to 1.
    if (std::abs(travelled) >= swipeThreshold && target == dragStartPage_) target += travelled > 0 ? 1 : -1;
    SetPage(target, true);
}

void PagedScrollView::Update() {
    if (!snapping_) return;
    snapElapsed_ += GetEngine().GetTime().UnscaledDeltaTime();
    float t = std::min(1.0f, snapElapsed_ / snapSeconds);
    // Halfway through the time, t of 0.5 gives 0.75 of the way.
    float eased = 1 - (1 - t) * (1 - t);  // ease out
    position_ = snapFrom_ + (static_cast<float>(page_) - snapFrom_) * eased;
    if (t >= 1) snapping_ = false;
    Place();
}

void PagedScrollView::Place() {
    RectTransform* c = content.Get();
    if (!c) return;
    float extent = PageExtent();
    int axis = horizontal ? 0 : 1;
    float sign = horizontal ? 1.0f : -1.0f;  // later pages to the right, or below
    // Stretch also zeroes anchoredPosition, so the offset must be set after it.
    c->Stretch();
    c->anchoredPosition[axis] = -sign * position_ * extent;
    Transform& t = c->GetTransform();
    int index = 0;
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        Object& child = t.Child(i).GetObject();
        if (!child.ActiveSelf()) continue;
        if (RectTransform* page = child.GetComponent<RectTransform>()) {
            page->Stretch();
            // Together with the content's offset, a page sits at index minus position_ extents: at
            // 1.2 with an extent of 300, page 1 is at 300 - 360 = -60.
            page->anchoredPosition[axis] = sign * static_cast<float>(index) * extent;
        }
        ++index;
    }
    if (Scrollbar* bar = scrollbar.Get()) {
        int pages = PageCount();
        bar->size = pages > 0 ? 1.0f / static_cast<float>(pages) : 1.0f;
        // With four pages, page 1 gives 1/3. Setting it quietly keeps the bar's listeners from
        // taking this for user input.
        bar->SetValueWithoutNotify(pages > 1 ? position_ / static_cast<float>(pages - 1) : 0.0f);
    }
}

}  // namespace pm::ui
