/*
 * Keeps a mesh's triangle lists, bounds and version number in step as its geometry changes, and
 * frees its GL objects. SetSubmesh and Append both finish in Changed(), so bounds and version
 * follow each edit made through them.
 */
#include "engine/render/Mesh.h"

#include <fmt/format.h>

#include "engine/platform/GlFunctions.h"
#include "engine/render/Texture.h"

namespace pm {

Mesh::~Mesh() {
    // GL names mean something only in the context that made them. Once the generation has moved
    // on, the same numbers may belong to other objects, so they are dropped without a delete.
    if (!gl::Loaded() || gpu_.context != gl::Generation()) return;
    if (gpu_.vao) gl::DeleteVertexArrays(1, &gpu_.vao);
    if (gpu_.vbo) gl::DeleteBuffers(1, &gpu_.vbo);
    if (gpu_.ibo) gl::DeleteBuffers(1, &gpu_.ibo);
    if (gpu_.skinVbo) gl::DeleteBuffers(1, &gpu_.skinVbo);
}

void Mesh::SetSubmesh(size_t index, std::vector<uint32_t> triangles) {
    if (triangles.size() % 3 != 0)
        throw RenderError(fmt::format("Mesh \"{}\": submesh {} has {} indices, not a whole number of triangles", name_,
                                      index, triangles.size()));
    for (uint32_t i : triangles)
        if (i >= vertices_.size())
            throw RenderError(fmt::format("Mesh \"{}\": submesh {} uses vertex {} of {}", name_, index, i, vertices_.size()));
    if (submeshes_.size() <= index) submeshes_.resize(index + 1);
    submeshes_[index] = std::move(triangles);
    Changed();
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform, size_t into) {
    const auto base = static_cast<uint32_t>(vertices_.size());
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling. It
    // needs a transform that can be inverted.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (Vertex v : other.vertices_) {
        v.position = glm::vec3(transform * glm::vec4(v.position, 1));
        v.normal = glm::normalize(normalMatrix * v.normal);
        vertices_.push_back(v);
    }
    if (!skin_.empty() || !other.skin_.empty()) {
        // Weights must stay one per vertex. The first resize gives this mesh's unweighted vertices
        // the default weights, the last does the same for the other mesh's.
        skin_.resize(base);
        skin_.insert(skin_.end(), other.skin_.begin(), other.skin_.end());
        skin_.resize(vertices_.size());
    }
    if (submeshes_.size() <= into) submeshes_.resize(into + 1);
    for (const auto& sub : other.submeshes_)
        for (uint32_t i : sub) submeshes_[into].push_back(base + i);
    Changed();
}

void Mesh::Changed() {
    ++version_;
    if (vertices_.empty()) {
        boundsMin_ = boundsMax_ = glm::vec3(0.0f);
        return;
    }
    boundsMin_ = boundsMax_ = vertices_[0].position;
    for (const Vertex& v : vertices_) {
        boundsMin_ = glm::min(boundsMin_, v.position);
        boundsMax_ = glm::max(boundsMax_, v.position);
    }
}

size_t Mesh::TriangleCount() const {
    size_t n = 0;
    for (const auto& s : submeshes_) n += s.size() / 3;
    return n;
}

}  // namespace pm
