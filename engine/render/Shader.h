#pragma once
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

namespace pm {

// A shader failed to compile or link: the message names the shader, the stage, the GLSL dialect
// and the driver's log.
class ShaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class GlslDialect { Core330, Es300 };
enum class ShaderStage { Vertex, Fragment };

// What a shader draws, which fixes the vertex layout and the uniforms the renderer sets:
// - Surface: meshes (aPosition, aNormal, aUv, aColor; uModel, uViewProj, lights, fog; with "SKINNED",
//   aJoints, aWeights and the joint palette uBones instead of uModel)
// - Sky: a full-screen triangle (aPosition in clip space; uInvViewProj)
// - Screen: 2D quads and particles (aPosition, aUv, aColor; uViewProj)
enum class ShaderKind { Surface, Sky, Screen };

// GLSL bodies written in the subset that GLSL 330 core and GLSL ES 300 share; the `#version` line,
// the precision statements and one `#define` per keyword are put in front of them.
class Shader {
public:
    Shader(std::string name, ShaderKind kind, std::string vertexBody, std::string fragmentBody);

    const std::string& Name() const { return name_; }
    ShaderKind Kind() const { return kind_; }
    const std::string& VertexBody() const { return vertex_; }
    const std::string& FragmentBody() const { return fragment_; }

    // The full text of one stage, as handed to the driver or to glslangValidator.
    std::string Text(ShaderStage stage, GlslDialect dialect, const std::set<std::string>& keywords = {}) const;

    // Built-in shaders.
    static std::shared_ptr<const Shader> Standard();   // lit, fog, shadows, "_MainTex", "_EMISSION", bones
    static std::shared_ptr<const Shader> Unlit();      // colour times texture, fog
    static std::shared_ptr<const Shader> SkyGradient();  // "_SkyColor", "_HorizonColor", "_GroundColor"
    static std::shared_ptr<const Shader> SkyCube();    // "_Cube" faces
    static std::shared_ptr<const Shader> ScreenQuad(); // 2D quads and particles: texture times vertex colour
    static std::shared_ptr<const Shader> ShadowDepth();  // depth only, for the light's shadow map

private:
    std::string name_;
    ShaderKind kind_;
    std::string vertex_;
    std::string fragment_;
};

}  // namespace pm
