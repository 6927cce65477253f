#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

namespace pm {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0, 1, 0};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

// The bones a vertex of a skinned mesh follows (indices into SkinnedMeshRenderer::bones), up to four,
// with weights that sum to 1.
struct SkinWeights {
    glm::u8vec4 joints{0};
    glm::vec4 weights{1, 0, 0, 0};
};

// Triangles in one vertex list, split into submeshes: submesh i is drawn with material slot i.
class Mesh {
public:
    explicit Mesh(std::string name = {}) : name_(std::move(name)) {}
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& Name() const { return name_; }
    std::vector<Vertex>& Vertices() { return vertices_; }
    const std::vector<Vertex>& Vertices() const { return vertices_; }
    // One entry per vertex for meshes drawn by a skinned renderer; empty for the others. Appending a
    // mesh without weights to one with them makes its vertices follow bone 0.
    std::vector<SkinWeights>& Skin() { return skin_; }
    const std::vector<SkinWeights>& Skin() const { return skin_; }
    // Throws RenderError naming the mesh when an index is past the vertices.
    void SetSubmesh(size_t index, std::vector<uint32_t> triangles);
    size_t SubmeshCount() const { return submeshes_.size(); }
    const std::vector<uint32_t>& Submesh(size_t i) const { return submeshes_[i]; }
    // Appends another mesh's triangles to submesh `into`, moved by `transform`.
    void Append(const Mesh& other, const glm::mat4& transform, size_t into = 0);
    // Recomputes the bounds; call after editing vertices (and the GPU copy is refreshed).
    void Changed();

    glm::vec3 BoundsMin() const { return boundsMin_; }
    glm::vec3 BoundsMax() const { return boundsMax_; }
    size_t TriangleCount() const;

    struct Gpu {
        uint32_t vao = 0, vbo = 0, ibo = 0, skinVbo = 0;
        uint64_t version = 0;
        uint64_t context = 0;  // gl::Generation() the names belong to
        std::vector<std::pair<uint32_t, uint32_t>> ranges;  // first index, count per submesh
    };
    Gpu& GpuState() const { return gpu_; }
    uint64_t Version() const { return version_; }

private:
    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<SkinWeights> skin_;
    std::vector<std::vector<uint32_t>> submeshes_;
    glm::vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
    uint64_t version_ = 1;
    mutable Gpu gpu_;
};

}  // namespace pm
