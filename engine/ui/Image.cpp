/*
 * Turns an image into quads or triangles for the builder. Populate draws a whole image as one
 * quad, or through Sliced when the sprite has a border, and a partial one as a cropped quad or a
 * fan around the centre. Apart from Sliced, texture coordinates are derived from positions in the
 * full rectangle, so a partial fill uncovers the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pm::ui {

namespace {

// Where a ray from the rectangle's centre at `radians` leaves it.
glm::vec2 OnBoundary(const Rect& r, float radians) {
    glm::vec2 c = r.Centre(), half = r.Size() * 0.5f;
    glm::vec2 d(std::cos(radians), std::sin(radians));
    // The ray meets a vertical side at distance tx and a horizontal one at ty, and leaves at the
    // nearer. A ray parallel to a pair of sides gets a huge distance instead of a division by
    // zero: at 0 radians in a 2 by 2 square, tx is 1 and the result is (1, 0).
    float tx = std::abs(d.x) > 1e-7f ? half.x / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-7f ? half.y / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

}  // namespace

// Draws a 3 by 3 grid in which corners keep their size, edges stretch along one axis and the
// middle along both. It dereferences the bitmap, so the caller must check for one first, as
// Populate does.
void Image::Sliced(GraphicBuilder& out, const Rect& r, Color c) const {
    const Bitmap& bitmap = *sprite.bitmap;
    const glm::vec2 texels(bitmap.width, bitmap.height);
    const glm::vec2 t0 = sprite.uv.min * texels, t1 = sprite.uv.max * texels;
    const glm::vec4 border = sprite.border;  // left, bottom, right, top
    const glm::vec4 units = border / std::max(sprite.pixelsPerUnit, 1e-6f);
    // A rectangle smaller than its borders shrinks them alike rather than turning them inside out.
    const float sx = std::min(1.0f, r.Size().x / std::max(units.x + units.z, 1e-6f));
    // With borders of 30 and 30 in a height of 40, sy is 40/60: each border takes 20 and the
    // middle row shrinks to nothing.
    const float sy = std::min(1.0f, r.Size().y / std::max(units.y + units.w, 1e-6f));
    const float xs[4] = {r.min.x, r.min.x + units.x * sx, r.max.x - units.z * sx, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + units.y * sy, r.max.y - units.w * sy, r.max.y};
    // Texture cuts use the unshrunk border, so a squeezed border still shows its full artwork.
    const float us[4] = {t0.x, t0.x + border.x, t1.x - border.z, t1.x};
    const float vs[4] = {t0.y, t0.y + border.y, t1.y - border.w, t1.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area, such as a side with no border or a middle squeezed away.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const glm::vec2 pos[4] = {{xs[i], ys[j]}, {xs[i], ys[j + 1]}, {xs[i + 1], ys[j + 1]}, {xs[i + 1], ys[j]}};
            const glm::vec2 uv[4] = {{us[i], vs[j]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j + 1]}, {us[i + 1], vs[j]}};
            out.Quad(&bitmap, pos, uv, c);
        }
}

void Image::Populate(GraphicBuilder& out, const ui::Rect& r) {
    const Bitmap* bitmap = sprite.bitmap.get();
    Color c = color * tint;
    const Rect& uvr = sprite.uv;
    // Measures p against the full rectangle r, not the piece being drawn. An axis of zero size
    // maps to the sprite's lower edge rather than dividing by zero.
    auto uvAt = [&](glm::vec2 p) {
        glm::vec2 size = r.Size();
        glm::vec2 t(size.x > 0 ? (p.x - r.min.x) / size.x : 0, size.y > 0 ? (p.y - r.min.y) / size.y : 0);
        glm::vec2 texels = bitmap ? glm::vec2(bitmap->width, bitmap->height) : glm::vec2(1);
        return (uvr.min + t * uvr.Size()) * texels;
    };
    auto quad = [&](const Rect& q) {
        glm::vec2 pos[4] = {q.min, {q.min.x, q.max.y}, q.max, {q.max.x, q.min.y}};
        glm::vec2 uv[4];
        for (int i = 0; i < 4; ++i) uv[i] = uvAt(pos[i]);
        out.Quad(bitmap, pos, uv, c);
    };
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    const bool whole = fillMethod == FillMethod::None || amount >= 1.0f;
    // Borders count only for a whole image; a partial fill stretches the sprite evenly.
    if (whole && bitmap && sprite.border != glm::vec4(0.0f)) return Sliced(out, r, c);
    if (whole) return quad(r);
    if (amount <= 0.0f) return;
    Rect q = r;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // Any origin but Right fills from the left. For x from 0 to 200 and an amount of 0.25,
            // Right leaves 150 to 200.
            if (fillOrigin == FillOrigin::Right)
                q.min.x = r.max.x - r.Size().x * amount;
            else
                q.max.x = r.min.x + r.Size().x * amount;
            return quad(q);
        case FillMethod::Vertical:
            if (fillOrigin == FillOrigin::Top)
                q.min.y = r.max.y - r.Size().y * amount;
            else
                q.max.y = r.min.y + r.Size().y * amount;
            return quad(q);
        case FillMethod::Radial360: {
            constexpr float kPi = 3.14159265358979f;
            float start = fillOrigin == FillOrigin::Bottom ? -kPi / 2 : fillOrigin == FillOrigin::Right ? 0.0f
                          : fillOrigin == FillOrigin::Top  ? kPi / 2
                                                           : kPi;
            // Angles grow counterclockwise with y up, so a clockwise sweep is negative.
            float sweep = amount * 2 * kPi * (fillClockwise ? -1.0f : 1.0f);
            // Angles are taken in the unit square and mapped onto the rectangle, so a fill amount is
            // the same share of any rectangle and a quarter always ends at a corner.
            const Rect square{{-1, -1}, {1, 1}};
            // The fan needs a point at each corner the sweep passes, or a triangle spanning two
            // sides would cut that corner off.
            std::vector<float> angles{start};
            for (float a : {kPi / 4, 3 * kPi / 4, -3 * kPi / 4, -kPi / 4}) {
                // the corner's angle, unwound into the sweep's direction from the start
                float rel = std::fmod((sweep < 0 ? start - a : a - start), 2 * kPi);
                if (rel < 0) rel += 2 * kPi;
                // Strict bounds keep the start and end angles from being added twice. From Top,
                // clockwise at 0.25, the sweep is pi/2: the corner at pi/4 has rel pi/4 and is
                // kept, while 3pi/4 gives -pi/4, unwound to 7pi/4, and is dropped.
                if (rel > 1e-6f && rel < std::abs(sweep)) angles.push_back(start + (sweep < 0 ? -rel : rel));
            }
            angles.push_back(start + sweep);
            // Corners were added in a fixed order; neighbours must follow the sweep before they
            // are paired into triangles.
            std::sort(angles.begin(), angles.end(), [&](float a, float b) { return sweep < 0 ? a > b : a < b; });
            auto onRect = [&](glm::vec2 unit) { return r.Centre() + unit * r.Size() * 0.5f; };
            for (size_t i = 0; i + 1 < angles.size(); ++i) {
                glm::vec2 pos[3] = {r.Centre(), onRect(OnBoundary(square, angles[i])), onRect(OnBoundary(square, angles[i + 1]))};
                glm::vec2 uv[3] = {uvAt(pos[0]), uvAt(pos[1]), uvAt(pos[2])};
                out.Triangle(bitmap, pos, uv, c);
            }
            return;
        }
        case FillMethod::None: return;
    }
}

}  // namespace pm::ui
