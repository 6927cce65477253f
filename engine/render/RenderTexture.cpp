/*
 * Checks the size and sample count of an offscreen target, creates the colour texture that
 * materials sample, and deletes the GL objects at the end. The GL names start at zero and are
 * filled in from outside through GpuState().
 */
#include "engine/render/RenderTexture.h"

#include <fmt/format.h>

#include "engine/platform/GlFunctions.h"

namespace pm {

RenderTexture::RenderTexture(int width, int height, bool depth, int samples, std::string name)
    : width_(width), height_(height), depth_(depth), samples_(samples), name_(std::move(name)) {
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        throw RenderError(fmt::format("Render target \"{}\" cannot be {}x{}: each side must be 1..8192", name_, width, height));
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
        throw RenderError(fmt::format("Render target \"{}\": {} samples; use 1, 2, 4 or 8", name_, samples));
    color_ = std::make_shared<Texture>(width, height, Texture::GpuOnly{}, name_ + " colour");
    color_->GpuState().ownedByTarget = true;
    color_->wrap = WrapMode::Clamp;
}

RenderTexture::~RenderTexture() {
    // GL names count only in the context generation that made them. After a new context the same
    // numbers could belong to other objects, so nothing is deleted then.
    if (!gl::Loaded() || gpu_.context != gl::Generation()) return;
    if (gpu_.fbo) gl::DeleteFramebuffers(1, &gpu_.fbo);
    if (gpu_.resolveFbo) gl::DeleteFramebuffers(1, &gpu_.resolveFbo);
    if (gpu_.colorRb) gl::DeleteRenderbuffers(1, &gpu_.colorRb);
    if (gpu_.depthRb) gl::DeleteRenderbuffers(1, &gpu_.depthRb);
}

}  // namespace pm
