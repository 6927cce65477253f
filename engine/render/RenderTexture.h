#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace pm {

// An offscreen target: a colour texture (which materials can sample), an optional depth buffer and
// optional multisampling (resolved into the colour texture after each render).
class RenderTexture {
public:
    // Throws RenderError for a size outside 1..8192 or samples other than 1, 2, 4, 8.
    RenderTexture(int width, int height, bool depth = true, int samples = 1, std::string name = {});
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool HasDepth() const { return depth_; }
    int Samples() const { return samples_; }
    const std::string& Name() const { return name_; }
    // The resolved colour, for sampling; it holds no pixels in memory (RenderDevice::ReadPixels).
    const std::shared_ptr<Texture>& ColorTexture() const { return color_; }

    struct Gpu {
        uint32_t fbo = 0;          // drawn into
        uint32_t resolveFbo = 0;   // multisampled only: the colour texture's framebuffer
        uint32_t colorRb = 0, depthRb = 0;
        uint64_t context = 0;  // gl::Generation() the names belong to
    };
    Gpu& GpuState() const { return gpu_; }

private:
    int width_, height_;
    bool depth_;
    int samples_;
    std::string name_;
    std::shared_ptr<Texture> color_;
    mutable Gpu gpu_;
};

}  // namespace pm
