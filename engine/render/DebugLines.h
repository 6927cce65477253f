#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace pm {

// World-space line segments that every camera draws over its scene, a pixel and a half wide and not
// hidden by depth (debug views such as the physics'). Whoever draws them refills the list each
// frame before the Render phase; it stays as it is until then.
class DebugLineList {
public:
    struct Line {
        glm::vec3 from, to;
        glm::vec4 color;
    };
    void Add(glm::vec3 from, glm::vec3 to, glm::vec4 color) { lines_.push_back({from, to, color}); }
    void Clear() { lines_.clear(); }
    const std::vector<Line>& Lines() const { return lines_; }

private:
    std::vector<Line> lines_;
};

}  // namespace pm
