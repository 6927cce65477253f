/*
 * Draws meshes, quads, skies and shadow maps through OpenGL, creating each GL object the first
 * time it is needed. Textures, cubemaps, meshes and render targets carry their own GL names with
 * the context generation they were made in; on a mismatch the old names are dropped and new ones
 * made, and a content version decides when data is sent again. A draw normally binds a target,
 * gets a linked program from the cache, applies a material to it and then issues triangles. Blend,
 * depth, cull and scissor settings are plain GL state that persists between calls, and `target_`
 * remembers which framebuffer to return to after a helper has bound another.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/platform/GlFunctions.h"
#include "engine/platform/Log.h"

namespace pm {
namespace {

// Fixed slots shared by every vertex array and program here: `Program` ties the shader's attribute
// names to these numbers before linking, so one vertex array works with whichever program is in
// use.
enum Attribute : GLuint { kPosition = 0, kNormal = 1, kUv = 2, kColor = 3, kJoints = 4, kWeights = 5 };

// Layout of the streamed quad buffer. The constructor describes it to GL through `offsetof` and
// `DrawQuadBatch` fills it, so a new or retyped field needs a matching attribute pointer.
struct QuadVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// The set is sorted, so the same keywords give the same key whatever order they were added in:
// {"B", "A"} gives "A B ", and no keywords give an empty key.
std::string KeywordKey(const std::set<std::string>& keywords) {
    std::string key;
    for (const auto& k : keywords) key += k + ' ';
    return key;
}

#if defined(__ANDROID__)
constexpr GlslDialect kDialect = GlslDialect::Es300;
#else
constexpr GlslDialect kDialect = GlslDialect::Core330;
#endif

const char* DialectName(GlslDialect d) { return d == GlslDialect::Core330 ? "GLSL 330 core" : "GLSL ES 300"; }

// Returns a shader object that the caller must delete. On failure the object is deleted here and
// the driver's log goes into the exception, cut to what fits in the 2048-byte buffer.
GLuint CompileStage(const Shader& shader, ShaderStage stage, const std::set<std::string>& keywords) {
    const std::string text = shader.Text(stage, kDialect, keywords);
    const GLuint id = gl::CreateShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    // GL reads the source during `ShaderSource` and keeps its own copy, so `text` has to live only
    // until that call returns.
    const char* src = text.c_str();
    gl::ShaderSource(id, 1, &src, nullptr);
    gl::CompileShader(id);
    GLint ok = 0;
    gl::GetShaderiv(id, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetShaderInfoLog(id, sizeof log, nullptr, log);
        gl::DeleteShader(id);
        throw ShaderError(fmt::format("Shader \"{}\" failed to compile ({} stage, {}{}): {}", shader.Name(),
                                      stage == ShaderStage::Vertex ? "vertex" : "fragment", DialectName(kDialect),
                                      keywords.empty() ? "" : ", keywords " + KeywordKey(keywords), log));
    }
    return id;
}

// `mips` is false for the magnification filter, for which GL accepts no mipmap modes; trilinear
// then falls back to plain linear.
GLint GlFilter(FilterMode f, bool mips) {
    if (f == FilterMode::Point) return GL_NEAREST;
    if (f == FilterMode::Trilinear && mips) return GL_LINEAR_MIPMAP_LINEAR;
    return GL_LINEAR;
}

}  // namespace

// ---------------------------------------------------------------- programs

GpuProgram::~GpuProgram() {
    // An id of 0 means no program was ever created. Without loaded GL functions there is nothing
    // to call, so the name is simply let go.
    if (id_ && gl::Loaded()) gl::DeleteProgram(id_);
}

// Asks the driver once per name and remembers the answer, including -1 for a uniform the linked
// program lacks. GL ignores writes to location -1, so callers may set values that a given shader
// does not use.
int GpuProgram::Location(const std::string& uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const int loc = gl::GetUniformLocation(id_, uniform.c_str());
    locations_.emplace(uniform, loc);
    return loc;
}

// The `Set` overloads write to whichever program is current in GL, not necessarily this one, so
// `gl::UseProgram` with this program's id must come first.
void GpuProgram::Set(const std::string& u, int v) { gl::Uniform1i(Location(u), v); }
void GpuProgram::Set(const std::string& u, float v) { gl::Uniform1f(Location(u), v); }
void GpuProgram::Set(const std::string& u, glm::vec2 v) { gl::Uniform2f(Location(u), v.x, v.y); }
void GpuProgram::Set(const std::string& u, glm::vec3 v) { gl::Uniform3f(Location(u), v.x, v.y, v.z); }
void GpuProgram::Set(const std::string& u, glm::vec4 v) { gl::Uniform4f(Location(u), v.x, v.y, v.z, v.w); }
void GpuProgram::Set(const std::string& u, const glm::mat4& v) { gl::UniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(v)); }
// Uploads `count` consecutive matrices starting at `v`, as one uniform array. `v[0]` is read to
// find the data, so the pointer must not be null.
void GpuProgram::Set(const std::string& u, const glm::mat4* v, int count) {
    gl::UniformMatrix4fv(Location(u), count, GL_FALSE, glm::value_ptr(v[0]));
}

// ---------------------------------------------------------------- device

#if defined(__SANITIZE_ADDRESS__)
// Mesa's software renderer runs JIT-compiled code whose allocations LeakSanitizer cannot walk back to
// a library, so no suppression can name them: a process that drew with GL skips the leak check at exit
// (every other process keeps it).
namespace {
std::atomic<bool> drewWithGl{false};
}
// LeakSanitizer looks this hook up by its exact name, hence the C linkage; a nonzero result turns
// the leak check off.
extern "C" int __lsan_is_turned_off() { return drewWithGl ? 1 : 0; }
#endif

RenderDevice::RenderDevice() {
    if (!gl::Loaded()) throw RenderError("The render device needs the window's OpenGL context; open the Window first");
#if defined(__SANITIZE_ADDRESS__)
    drewWithGl = true;
#endif
    // One opaque white pixel that `BindTexture` uses in place of a null texture; sampling it gives
    // 1 in all channels.
    white_ = std::make_shared<Texture>(1, 1, "White");
    white_->Fill({255, 255, 255, 255});

    gl::GenVertexArrays(1, &quadVao_);
    gl::GenBuffers(1, &quadVbo_);
    gl::BindVertexArray(quadVao_);
    // `VertexAttribPointer` records the buffer bound at that moment in the vertex array.
    // `quadVbo_` must therefore be bound first, and `DrawQuadBatch` can later refill the same
    // buffer without describing the layout again.
    gl::BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    gl::EnableVertexAttribArray(kPosition);
    gl::VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    gl::EnableVertexAttribArray(kUv);
    gl::VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    gl::EnableVertexAttribArray(kColor);
    gl::VertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, color)));

    // One triangle larger than the screen: its corners (-1,-1), (3,-1) and (-1,3) put the long
    // edge through (1,1), so the whole clip square from -1 to 1 is covered without a diagonal
    // seam.
    const float sky[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
    gl::GenVertexArrays(1, &skyVao_);
    gl::GenBuffers(1, &skyVbo_);
    gl::BindVertexArray(skyVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof sky, sky, GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(kPosition);
    gl::VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    gl::BindVertexArray(0);
    // Rows are treated as tightly packed in both directions, which matches the byte vectors used
    // for uploads and read back.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

RenderDevice::~RenderDevice() {
    // This may come before the GL test because each program makes the same test in its own
    // destructor.
    programs_.clear();
    if (!gl::Loaded()) return;
    gl::DeleteVertexArrays(1, &quadVao_);
    gl::DeleteBuffers(1, &quadVbo_);
    gl::DeleteVertexArrays(1, &skyVao_);
    gl::DeleteBuffers(1, &skyVbo_);
    if (shadowFbo_) gl::DeleteFramebuffers(1, &shadowFbo_);
    if (shadowDepth_) gl::DeleteTextures(1, &shadowDepth_);
}

// Compiles and links on first use, then serves the result from a cache keyed by the shader's
// address and its keywords. The reference stays valid as long as the cache entry does, since the
// entry owns the program.
GpuProgram& RenderDevice::Program(const Shader& shader, const std::set<std::string>& keywords) {
    auto& entry = programs_[{&shader, KeywordKey(keywords)}];
    if (entry.program) return *entry.program;
    // A failed build is remembered as its message, so a broken shader drawn every frame throws
    // again at once instead of being compiled each time.
    if (!entry.error.empty()) throw ShaderError(entry.error);
    try {
        const GLuint vs = CompileStage(shader, ShaderStage::Vertex, keywords);
        GLuint fs = 0;
        try {
            fs = CompileStage(shader, ShaderStage::Fragment, keywords);
        } catch (...) {
            // The vertex stage has already compiled at this point and nothing else owns it, so it
            // is released before the error travels on.
            gl::DeleteShader(vs);
            throw;
        }
        auto program = std::make_unique<GpuProgram>();
        program->id_ = gl::CreateProgram();
        gl::AttachShader(program->id_, vs);
        gl::AttachShader(program->id_, fs);
        // Attribute bindings take effect only at the next link, so these calls must stay ahead of
        // `LinkProgram`. Names that the shader does not declare are ignored.
        gl::BindAttribLocation(program->id_, kPosition, "aPosition");
        gl::BindAttribLocation(program->id_, kNormal, "aNormal");
        gl::BindAttribLocation(program->id_, kUv, "aUv");
        gl::BindAttribLocation(program->id_, kColor, "aColor");
        gl::BindAttribLocation(program->id_, kJoints, "aJoints");
        gl::BindAttribLocation(program->id_, kWeights, "aWeights");
        gl::LinkProgram(program->id_);
        // Deleting an attached shader only marks it; GL frees it once the program it belongs to is
        // deleted.
        gl::DeleteShader(vs);
        gl::DeleteShader(fs);
        GLint ok = 0;
        gl::GetProgramiv(program->id_, GL_LINK_STATUS, &ok);
        // When this throws, the `unique_ptr` still owns the program and deletes it on the way out;
        // the log has been copied by then.
        if (!ok) {
            char log[2048] = {};
            gl::GetProgramInfoLog(program->id_, sizeof log, nullptr, log);
            throw ShaderError(fmt::format("Shader \"{}\" failed to link ({}): {}", shader.Name(), DialectName(kDialect), log));
        }
        entry.program = std::move(program);
        return *entry.program;
    } catch (const ShaderError& e) {
        entry.error = e.what();
        throw;
    }
}

// ---------------------------------------------------------------- targets

void RenderDevice::EnsureTarget(RenderTexture& t) {
    auto& g = t.GpuState();
    Texture::Gpu& color = t.ColorTexture()->GpuState();
    // The names belong to a context that is gone, so they are forgotten rather than deleted: the
    // same numbers may now denote other objects.
    if (g.context != gl::Generation()) {
        g = {};
        color.name = 0;
    }
    if (g.fbo) return;
    g.context = gl::Generation();
    color.context = g.context;
    gl::GenTextures(1, &color.name);
    gl::BindTexture(GL_TEXTURE_2D, color.name);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    color.filter = FilterMode::Bilinear;
    color.wrap = WrapMode::Clamp;

    gl::GenFramebuffers(1, &g.fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    if (t.Samples() > 1) {
        gl::GenRenderbuffers(1, &g.colorRb);
        gl::BindRenderbuffer(GL_RENDERBUFFER, g.colorRb);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, t.Samples(), GL_RGBA8, t.Width(), t.Height());
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.colorRb);
    } else {
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.name, 0);
    }
    if (t.HasDepth()) {
        gl::GenRenderbuffers(1, &g.depthRb);
        gl::BindRenderbuffer(GL_RENDERBUFFER, g.depthRb);
        // Depth must have the same sample count as colour or the framebuffer is incomplete. A
        // count of 0 means ordinary storage, so `Samples()` of 1 passes 0 and 4 passes 4.
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, t.Samples() > 1 ? t.Samples() : 0, GL_DEPTH_COMPONENT24,
                                           t.Width(), t.Height());
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depthRb);
    }
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw RenderError(fmt::format("Render target \"{}\" ({}x{}, {} samples) is not supported by this GPU", t.Name(),
                                      t.Width(), t.Height(), t.Samples()));
    if (t.Samples() > 1) {
        gl::GenFramebuffers(1, &g.resolveFbo);
        gl::BindFramebuffer(GL_FRAMEBUFFER, g.resolveFbo);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.name, 0);
    }
}

// Null selects the window's framebuffer. The pointer is kept without ownership, so the target must
// outlive its time as the current one. The viewport is reset to the whole target, undoing an
// earlier `SetViewport`.
void RenderDevice::BindTarget(RenderTexture* target) {
    target_ = target;
    if (target) {
        EnsureTarget(*target);
        gl::BindFramebuffer(GL_FRAMEBUFFER, target->GpuState().fbo);
    } else {
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    const glm::ivec2 size = TargetSize();
    gl::Viewport(0, 0, size.x, size.y);
}

glm::ivec2 RenderDevice::TargetSize() const {
    return target_ ? glm::ivec2(target_->Width(), target_->Height()) : screenSize_;
}

// The area is x, y, width, height in pixels from the bottom-left corner. The scissor rectangle
// only has an effect while the scissor test is enabled, and this call does not enable it.
void RenderDevice::SetViewport(glm::ivec4 p) {
    gl::Viewport(p.x, p.y, p.z, p.w);
    gl::Scissor(p.x, p.y, p.z, p.w);
}

void RenderDevice::Clear(bool color, glm::vec4 c, bool depth) {
    if (!color && !depth) return;
    GLbitfield bits = 0;
    if (color) {
        gl::ClearColor(c.r, c.g, c.b, c.a);
        // `glClear` obeys the write masks. A mask left off by an earlier draw, such as
        // `SetDepth(false, false)`, would make the clear do nothing, so the masks are opened here
        // and stay open.
        gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        gl::DepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    gl::Clear(bits);
}

void RenderDevice::ClearArea(glm::vec4 c, PixelArea area) {
    // `glClear` ignores the viewport but respects the scissor, so the scissor is what limits the
    // clear. The test is off on return, even if it was on before.
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(area.x, area.y, area.z, area.w);
    Clear(true, c, false);
    gl::Disable(GL_SCISSOR_TEST);
}

// Averages the samples into the colour texture so that it can be sampled or read. Targets with one
// sample have no `resolveFbo` and need nothing. `EnsureTarget` must already have run for this
// target.
void RenderDevice::Resolve(RenderTexture& t) {
    auto& g = t.GpuState();
    if (!g.resolveFbo) return;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, g.resolveFbo);
    // Blits are cut by the scissor as well, so a leftover clip would leave part of the texture
    // stale.
    gl::Disable(GL_SCISSOR_TEST);
    gl::BlitFramebuffer(0, 0, t.Width(), t.Height(), 0, 0, t.Width(), t.Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binding `GL_FRAMEBUFFER` sets both the read and the draw side, which undoes the split
    // binding above.
    gl::BindFramebuffer(GL_FRAMEBUFFER, target_ ? target_->GpuState().fbo : 0);
}

// ---------------------------------------------------------------- textures and meshes

void RenderDevice::Upload(const Texture& t) {
    Texture::Gpu& g = t.GpuState();
    // A render target's colour texture is created by `EnsureTarget` and filled by drawing, so
    // there are no pixels to send.
    if (g.ownedByTarget) return;
    if (g.context != gl::Generation()) {
        g.name = 0;
        g.version = 0;
        g.context = gl::Generation();
    }
    if (!g.name) gl::GenTextures(1, &g.name);
    gl::BindTexture(GL_TEXTURE_2D, g.name);
    // Pixels are required only when an upload is due. A texture that has released them keeps
    // drawing until its version or the context changes.
    if (g.version != t.Version()) {
        if (!t.HasPixels())
            throw RenderError(fmt::format("Texture \"{}\" has no pixels in memory to upload to this GL context (it "
                                          "was made GPU-only, or released them once uploaded); make it anew from its picture",
                                          t.Name()));
        // GL's first row is the bottom one: upload bottom-up so that v = 0 is the picture's bottom.
        const size_t row = static_cast<size_t>(t.Width()) * 4;
        // For a 2x3 picture a row is 8 bytes, so row 0 lands at offset (3 - 1 - 0) * 8 = 16 and
        // row 2 at offset 0.
        std::vector<uint8_t> flipped(t.Pixels().size());
        for (int y = 0; y < t.Height(); ++y)
            std::memcpy(&flipped[(t.Height() - 1 - y) * row], &t.Pixels()[y * row], row);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        if (t.filter == FilterMode::Trilinear) gl::GenerateMipmap(GL_TEXTURE_2D);
        g.version = t.Version();
        // A filter value that matches no real one makes the comparison below fail, so the
        // parameters are set again after each upload.
        g.filter = FilterMode(-1);
    }
    if (g.filter != t.filter || g.wrap != t.wrap) {
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GlFilter(t.filter, true));
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GlFilter(t.filter, false));
        const GLint wrap = t.wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // Covers a switch to trilinear without new pixels: with a mipmapping filter but no full
        // mip chain the texture is incomplete and would sample as black.
        if (t.filter == FilterMode::Trilinear) gl::GenerateMipmap(GL_TEXTURE_2D);
        g.filter = t.filter;
        g.wrap = t.wrap;
    }
}

// Makes `unit` the active unit and leaves it so. A target's texture from an earlier context binds
// as 0, because its name means nothing in the current one.
void RenderDevice::BindTexture(const Texture* texture, int unit) {
    const Texture& t = texture ? *texture : *white_;
    gl::ActiveTexture(GL_TEXTURE0 + unit);
    if (t.GpuState().ownedByTarget) {
        gl::BindTexture(GL_TEXTURE_2D, t.GpuState().context == gl::Generation() ? t.GpuState().name : 0);
        return;
    }
    Upload(t);
}

void RenderDevice::BindCubemap(const Cubemap& cube, int unit) {
    gl::ActiveTexture(GL_TEXTURE0 + unit);
    Texture::Gpu& g = cube.GpuState();
    if (g.context != gl::Generation()) {
        g.name = 0;
        g.version = 0;
        g.context = gl::Generation();
    }
    if (!g.name) gl::GenTextures(1, &g.name);
    gl::BindTexture(GL_TEXTURE_CUBE_MAP, g.name);
    // The sampling parameters below are fixed and stored in the texture object, so an unchanged
    // version needs only the bind.
    if (g.version == cube.Version()) return;
    for (int i = 0; i < 6; ++i) {
        const Texture& f = *cube.Faces()[i];
        // The six face constants are consecutive: +X, -X, +Y, -Y, +Z, -Z, and `Faces()` must
        // follow that order. Rows go up unflipped, unlike in `Upload`, because GL takes cubemap
        // faces with the top row first.
        gl::TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, GL_RGBA8, f.Width(), f.Height(), 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, f.Pixels().data());
    }
    gl::TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    g.version = cube.Version();
}

// Needs `program` to be in use already. Texture units are handed out in sequence from `unit`:
// starting at 0, the main texture takes 0, two further textures take 1 and 2, and a cubemap takes
// 3.
void RenderDevice::ApplyMaterial(GpuProgram& program, const Material& m, int unit) {
    for (const auto& [name, v] : m.Vectors()) program.Set(name, v);
    for (const auto& [name, v] : m.Floats()) program.Set(name, v);
    BindTexture(m.MainTexture().get(), unit);
    program.Set("_MainTex", unit++);
    for (const auto& [name, tex] : m.Textures()) {
        // The main texture already has its unit; without this skip it would take a second one.
        if (name == "_MainTex") continue;
        BindTexture(tex.get(), unit);
        program.Set(name, unit++);
    }
    for (const auto& [name, cube] : m.Cubemaps()) {
        // Null 2D textures become white in `BindTexture`, but cubemaps have no such substitute, so
        // a null one is passed over and its uniform left alone.
        if (!cube) continue;
        BindCubemap(*cube, unit);
        program.Set(name, unit++);
    }
}

void RenderDevice::SetBlend(bool transparent) {
    if (transparent) {
        gl::Enable(GL_BLEND);
        // Alpha uses its own factors so that a target keeps its coverage: 0.5 drawn over 1 gives
        // 0.5 + 1 * 0.5 = 1. With the colour factors it would be 0.25 + 0.5 = 0.75, and an opaque
        // target would turn partly see-through.
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        gl::Disable(GL_BLEND);
    }
}

// GL writes no depth while the test is disabled, so `write` matters to drawing only when `test` is
// true. Less-or-equal lets a surface be drawn again at the very same depth.
void RenderDevice::SetDepth(bool test, bool write) {
    if (test) {
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_LEQUAL);
    } else {
        gl::Disable(GL_DEPTH_TEST);
    }
    gl::DepthMask(write ? GL_TRUE : GL_FALSE);
}

// Triangles wound counter-clockwise on screen are front faces; with `back` false both sides are
// drawn.
void RenderDevice::SetCull(bool back) {
    if (back) {
        gl::Enable(GL_CULL_FACE);
        gl::CullFace(GL_BACK);
        gl::FrontFace(GL_CCW);
    } else {
        gl::Disable(GL_CULL_FACE);
    }
}

// Returns early when the buffers match the mesh's version; otherwise refills all of them in place.
// Leaves the mesh's vertex array bound if it did any work.
void RenderDevice::Upload(const Mesh& mesh) {
    Mesh::Gpu& g = mesh.GpuState();
    if (g.context != gl::Generation()) g = {};
    g.context = gl::Generation();
    if (g.version == mesh.Version() && g.vao) return;
    if (!g.vao) {
        gl::GenVertexArrays(1, &g.vao);
        gl::GenBuffers(1, &g.vbo);
        gl::GenBuffers(1, &g.ibo);
    }
    // The vertex array must be bound before anything below, as it records the attribute pointers
    // and the index buffer binding.
    gl::BindVertexArray(g.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(Vertex)), mesh.Vertices().data(),
                   GL_STATIC_DRAW);
    auto attrib = [](GLuint index, int size, GLenum type, GLsizei stride, size_t offset) {
        gl::EnableVertexAttribArray(index);
        gl::VertexAttribPointer(index, size, type, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    attrib(kPosition, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, position));
    attrib(kNormal, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, normal));
    attrib(kUv, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, uv));
    attrib(kColor, 4, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, color));
    // Joint weights live in a second buffer, so that meshes drawn rigidly carry none.
    if (!mesh.Skin().empty()) {
        if (!g.skinVbo) gl::GenBuffers(1, &g.skinVbo);
        gl::BindBuffer(GL_ARRAY_BUFFER, g.skinVbo);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Skin().size() * sizeof(SkinWeights)),
                       mesh.Skin().data(), GL_STATIC_DRAW);
        // Bone indices as bytes, read by the shader as whole floats.
        attrib(kJoints, 4, GL_UNSIGNED_BYTE, sizeof(SkinWeights), offsetof(SkinWeights, joints));
        attrib(kWeights, 4, GL_FLOAT, sizeof(SkinWeights), offsetof(SkinWeights, weights));
    }
    // All submeshes share one index buffer, each remembered as (first index, count). Submeshes of
    // 6 and 12 indices give the ranges (0, 6) and (6, 12).
    std::vector<uint32_t> indices;
    g.ranges.clear();
    for (size_t s = 0; s < mesh.SubmeshCount(); ++s) {
        g.ranges.emplace_back(static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(mesh.Submesh(s).size()));
        indices.insert(indices.end(), mesh.Submesh(s).begin(), mesh.Submesh(s).end());
    }
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    g.version = mesh.Version();
}

// Uses whatever program, target and state the caller has set. A submesh that is out of range or
// empty draws nothing and is not counted.
void RenderDevice::DrawMesh(const Mesh& mesh, size_t submesh) {
    Upload(mesh);
    const Mesh::Gpu& g = mesh.GpuState();
    if (submesh >= g.ranges.size() || g.ranges[submesh].second == 0) return;
    gl::BindVertexArray(g.vao);
    // GL wants a byte offset into the index buffer, passed as a pointer: a range starting at index
    // 6 begins at byte 24, four bytes per index.
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(g.ranges[submesh].second), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(g.ranges[submesh].first) * 4));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(g.ranges[submesh].second / 3);
}

// A shader that fails to build throws out to the caller here, whereas `DrawQuadBatch` logs it and
// goes on.
void RenderDevice::DrawSky(const Material& sky, const glm::mat4& invViewProj) {
    GpuProgram& p = Program(*sky.GetShader(), sky.Keywords());
    gl::UseProgram(p.Id());
    ApplyMaterial(p, sky);
    p.Set("uInvViewProj", invViewProj);
    // With no depth test the sky covers everything already in the viewport, so it has to be drawn
    // before the scene. These settings remain in force afterwards.
    SetDepth(false, false);
    SetBlend(false);
    SetCull(false);
    gl::BindVertexArray(skyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    ++stats_.triangles;
}

// ---------------------------------------------------------------- quads

void RenderDevice::DrawQuadBatch(const std::vector<ScreenQuads::Quad>& quads, size_t begin, size_t end,
                                 const glm::mat4& viewProj, const Material* material) {
    const ScreenQuads::Quad& first = quads[begin];
    const Material* m = first.material ? first.material.get() : material;
    const Shader& shader = m ? *m->GetShader() : *Shader::ScreenQuad();
    GpuProgram* program = nullptr;
    try {
        program = &Program(shader, m ? m->Keywords() : std::set<std::string>{});
    } catch (const ShaderError& e) {
        // The same message is logged only once, since a broken shader would otherwise repeat it
        // for each batch in every frame.
        if (reportedErrors_.insert(e.what()).second) Log::Error(e.what());
        return;
    }
    gl::UseProgram(program->Id());
    if (m) {
        ApplyMaterial(*program, *m);
    } else {
        program->Set("_Color", glm::vec4(1.0f));
    }
    // The quad's own texture wins over the material's.
    if (first.texture || !m) {
        BindTexture(first.texture.get(), 0);
        program->Set("_MainTex", 0);
    }
    program->Set("uViewProj", viewProj);

    std::vector<QuadVertex> vertices;
    vertices.reserve((end - begin) * 6);
    for (size_t i = begin; i < end; ++i) {
        const auto& q = quads[i];
        auto v = [&](int c) {
            vertices.push_back({q.corners[c], q.uvs[c], q.color});
        };
        // The corners run around the quad, so triangles 0-1-2 and 0-2-3 share the diagonal from 0
        // to 2: six vertices for each quad.
        v(0), v(1), v(2), v(0), v(2), v(3);
    }
    gl::BindVertexArray(quadVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    // Replacing the whole store for each batch lets the driver hand out fresh memory while earlier
    // draws still read the old contents.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)), vertices.data(),
                   GL_STREAM_DRAW);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>((end - begin) * 2);
}

// Only neighbouring quads with equal texture, material and clip are merged, because blending
// depends on list order: textures A, A, B, A make three batches, not two. An empty list returns
// before the target is touched.
void RenderDevice::DrawScreenQuads(const ScreenQuads& list, RenderTexture* target, std::optional<PixelArea> within) {
    const auto& quads = list.Quads();
    if (quads.empty()) return;
    RenderTexture* previous = target_;
    BindTarget(target);
    const glm::ivec2 size = TargetSize();
    // One unit is one pixel, with the origin at the bottom left: in a target 800 wide, x = 0 maps
    // to -1 and x = 800 to 1.
    const glm::mat4 proj = glm::ortho(0.0f, float(size.x), 0.0f, float(size.y), -1.0f, 1.0f);
    SetDepth(false, false);
    SetBlend(true);
    SetCull(false);
    size_t begin = 0;
    while (begin < quads.size()) {
        const auto& a = quads[begin];
        size_t end = begin + 1;
        auto sameClip = [&](const ScreenQuads::Quad& b) {
            return a.clipped == b.clipped && (!a.clipped || (a.clip.x == b.clip.x && a.clip.y == b.clip.y &&
                                                             a.clip.width == b.clip.width && a.clip.height == b.clip.height));
        };
        while (end < quads.size() && quads[end].texture == a.texture && quads[end].material == a.material &&
               sameClip(quads[end]))
            ++end;
        std::optional<PixelArea> scissor = within;
        if (a.clipped) {
            const PixelArea clip(static_cast<int>(a.clip.x), static_cast<int>(a.clip.y), static_cast<int>(a.clip.width),
                                 static_cast<int>(a.clip.height));
            // A quad's clip can only narrow `within`, never reach outside it. The casts above cut
            // fractions off to whole pixels.
            scissor = within ? Intersection(*within, clip) : clip;
        }
        if (scissor) {
            gl::Enable(GL_SCISSOR_TEST);
            // An intersection of areas that do not meet may have a negative size, which
            // `glScissor` rejects as an error, so it is raised to 0. The batch itself is then
            // skipped below.
            gl::Scissor(scissor->x, scissor->y, std::max(scissor->z, 0), std::max(scissor->w, 0));
        } else {
            gl::Disable(GL_SCISSOR_TEST);
        }
        if (!scissor || !IsEmpty(*scissor)) DrawQuadBatch(quads, begin, end, proj, nullptr);
        begin = end;
    }
    gl::Disable(GL_SCISSOR_TEST);
    // Must follow the last batch, or a multisampled target's texture would lack these quads.
    if (target) Resolve(*target);
    // This also resets the viewport to the whole previous target, so a caller drawing into a
    // smaller area must set it again.
    BindTarget(previous);
}

// The list goes out as a single batch, so per-quad clips are ignored. Depth, blend and cull stay
// as the caller set them.
void RenderDevice::DrawWorldQuads(const std::vector<ScreenQuads::Quad>& quads, const glm::mat4& viewProj,
                                  const Material* material) {
    if (quads.empty()) return;
    DrawQuadBatch(quads, 0, quads.size(), viewProj, material);
}

// Copies colour only, scaling to `toRect` (x, y, width, height). Both targets are prepared before
// any binding because `EnsureTarget` may change the bound framebuffer.
void RenderDevice::Blit(RenderTexture& from, RenderTexture* to, glm::ivec4 toRect) {
    EnsureTarget(from);
    Resolve(from);
    if (to) EnsureTarget(*to);
    const auto& g = from.GpuState();
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, g.resolveFbo ? g.resolveFbo : g.fbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, to ? to->GpuState().fbo : 0);
    gl::Disable(GL_SCISSOR_TEST);
    // Equal sizes copy pixel for pixel; only a real change of size is smoothed.
    const bool sameSize = toRect.z == from.Width() && toRect.w == from.Height();
    // GL takes opposite corners rather than a size: a `toRect` of (100, 0, 200, 50) runs from
    // (100, 0) to (300, 50).
    gl::BlitFramebuffer(0, 0, from.Width(), from.Height(), toRect.x, toRect.y, toRect.x + toRect.z, toRect.y + toRect.w,
                        GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, target_ ? target_->GpuState().fbo : 0);
}

// ---------------------------------------------------------------- read back

void RenderDevice::ReadPixelsInto(RenderTexture* target, Texture& into) {
    const glm::ivec2 size = target ? glm::ivec2(target->Width(), target->Height()) : screenSize_;
    if (into.Width() != size.x || into.Height() != size.y)
        throw RenderError(fmt::format("Cannot read {}x{} pixels into texture \"{}\" of {}x{}", size.x, size.y, into.Name(),
                                      into.Width(), into.Height()));
    if (target) {
        EnsureTarget(*target);
        Resolve(*target);
        const auto& g = target->GpuState();
        // `glReadPixels` cannot read a multisampled framebuffer, so the resolved copy is read when
        // there is one.
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, g.resolveFbo ? g.resolveFbo : g.fbo);
        gl::ReadBuffer(GL_COLOR_ATTACHMENT0);
    } else {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // The window's picture is taken from the back buffer, so this has to happen before the
        // buffers are swapped; their contents are undefined after that.
        gl::ReadBuffer(GL_BACK);
    }
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    // Widening the first factor keeps the whole product in `size_t`, so a large capture does not
    // overflow `int`.
    std::vector<uint8_t> pixels(static_cast<size_t>(size.x) * size.y * 4);
    gl::ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Rows come bottom-up; textures keep the top row first.
    const size_t row = static_cast<size_t>(size.x) * 4;
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < size.y; ++y) std::memcpy(&flipped[(size.y - 1 - y) * row], &pixels[y * row], row);
    into.SetPixels(std::move(flipped));
    into.Apply();
    gl::BindFramebuffer(GL_FRAMEBUFFER, target_ ? target_->GpuState().fbo : 0);
}

// Creates the texture at exactly the size that `ReadPixelsInto` insists on.
std::shared_ptr<Texture> RenderDevice::ReadPixels(RenderTexture* target) {
    const glm::ivec2 size = target ? glm::ivec2(target->Width(), target->Height()) : screenSize_;
    auto texture = std::make_shared<Texture>(size.x, size.y, target ? target->Name() + " pixels" : "Screen capture");
    ReadPixelsInto(target, *texture);
    return texture;
}

// ---------------------------------------------------------------- shadows

uint32_t RenderDevice::ShadowMap(int size) {
    if (shadowSize_ == size && shadowDepth_) return shadowDepth_;
    if (shadowFbo_) gl::DeleteFramebuffers(1, &shadowFbo_);
    if (shadowDepth_) gl::DeleteTextures(1, &shadowDepth_);
    gl::GenTextures(1, &shadowDepth_);
    gl::BindTexture(GL_TEXTURE_2D, shadowDepth_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // No comparison mode is set, so shaders read raw depth values; OpenGL ES 3.0 requires nearest
    // filtering for a depth texture used that way.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::GenFramebuffers(1, &shadowFbo_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth_, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are switched off; desktop GL
    // 3.3 can otherwise treat the framebuffer as incomplete.
    gl::DrawBuffers(1, &none);
    gl::ReadBuffer(GL_NONE);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw RenderError(fmt::format("A {}x{} shadow map is not supported by this GPU; choose a quality without shadows", size, size));
    shadowSize_ = size;
    gl::BindFramebuffer(GL_FRAMEBUFFER, target_ ? target_->GpuState().fbo : 0);
    return shadowDepth_;
}

// Leaves `target_` unchanged, so `BindTarget` is needed to end the shadow pass. Helpers that
// rebind `target_`, such as `Resolve` on a multisampled target or `Blit`, would redirect shadow
// drawing if called in between.
void RenderDevice::BindShadowTarget(int size) {
    ShadowMap(size);
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    gl::Viewport(0, 0, size, size);
    gl::Disable(GL_SCISSOR_TEST);
}

}  // namespace pm
