#pragma once
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "engine/render/Texture.h"

namespace pm::testing {

// Two pictures agree when no channel of a pixel differs by more than `tolerance`, except on at most
// `maxFraction` of the pixels.
struct Comparison {
    bool sameSize = false;
    int differing = 0;
    int worst = 0;  // the largest channel difference seen
    double fraction = 0;
    bool Agree(double maxFraction) const { return sameSize && fraction <= maxFraction; }
    std::string Describe() const {
        return sameSize ? fmt::format("{} pixels differ ({:.4f}%), worst channel difference {}", differing, fraction * 100, worst)
                        : "sizes differ";
    }
};

inline Comparison Compare(const Texture& a, const Texture& b, int tolerance) {
    Comparison c;
    c.sameSize = a.Width() == b.Width() && a.Height() == b.Height();
    if (!c.sameSize) return c;
    const auto& pa = a.Pixels();
    const auto& pb = b.Pixels();
    for (size_t i = 0; i < pa.size(); i += 4) {
        int d = 0;
        for (size_t k = 0; k < 4; ++k) d = std::max(d, std::abs(int(pa[i + k]) - int(pb[i + k])));
        c.worst = std::max(c.worst, d);
        if (d > tolerance) ++c.differing;
    }
    c.fraction = double(c.differing) / (a.Width() * a.Height());
    return c;
}

// Pixel (x, y) counted from the bottom-left, as screen points are.
inline glm::ivec4 At(const Texture& t, int x, int yFromBottom) {
    return glm::ivec4(t.GetPixel(x, t.Height() - 1 - yFromBottom));
}

}  // namespace pm::testing
