/*
 * Keeps the GLSL bodies of the built-in shaders and turns them into complete stage sources. The
 * bodies hold no header: Text puts the dialect's header and the keyword defines in front on each
 * call, so one body serves both dialects and every keyword set. The shared skinning and fog code
 * is spliced into the %SKIN% and %FOG% marks when a built-in shader is first requested. Each
 * factory function then keeps its shader in a local static, and its callers share that one
 * immutable object.
 */
#include "engine/render/Shader.h"

#include <fmt/format.h>

namespace pm {

Shader::Shader(std::string name, ShaderKind kind, std::string vertexBody, std::string fragmentBody)
    : name_(std::move(name)), kind_(kind), vertex_(std::move(vertexBody)), fragment_(std::move(fragmentBody)) {}

std::string Shader::Text(ShaderStage stage, GlslDialect dialect, const std::set<std::string>& keywords) const {
    // GLSL wants the version directive before anything else, so the precision statements and
    // defines can only follow it.
    std::string text = dialect == GlslDialect::Core330 ? "#version 330 core\n" : "#version 300 es\n";
    // ES fragment shaders have no default precision for floats; without this line their float
    // declarations would not compile.
    if (dialect == GlslDialect::Es300) text += "precision highp float;\nprecision highp int;\n";
    // A std::set iterates in sorted order, so equal keyword sets give identical text: SHADOWS
    // comes before SKINNED whichever was inserted first.
    for (const std::string& k : keywords) text += fmt::format("#define {}\n", k);
    text += "#line 1\n";
    text += stage == ShaderStage::Vertex ? vertex_ : fragment_;
    return text;
}

namespace {

// The mark follows uModel because the unskinned ModelMatrix() reads that uniform. _MainTex_ST
// scales, then offsets: with (2, 2, 0.5, 0) a u of 0.25 becomes 1.0. The normal is not normalised
// here; the lit fragment does that after interpolation.
constexpr const char* kSurfaceVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 _MainTex_ST;
%SKIN%
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLightPos;
void main() {
    mat4 model = ModelMatrix();
    vec4 world = model * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = mat3(model) * aNormal;
    vUv = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor;
    vLightPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// A skinned vertex moves with the weighted sum of its bones' matrices (the joint palette: mesh space
// to world, SkinnedMeshRenderer::BoneMatrices).
constexpr const char* kSkinFunction = R"(
#ifdef SKINNED
in vec4 aJoints;
in vec4 aWeights;
uniform mat4 uBones[32];
mat4 ModelMatrix() {
    return uBones[int(aJoints.x)] * aWeights.x + uBones[int(aJoints.y)] * aWeights.y +
           uBones[int(aJoints.z)] * aWeights.z + uBones[int(aJoints.w)] * aWeights.w;
}
#else
mat4 ModelMatrix() { return uModel; }
#endif
)";

// Fog modes: 0 none, 1 linear (start, end), 2 exponential (density), 3 exponential squared.
constexpr const char* kFogFunction = R"(
uniform int uFogMode;
uniform vec4 uFogColor;
uniform vec3 uFogParams;  // start, end, density
uniform vec3 uCameraPos;
vec3 ApplyFog(vec3 color, vec3 worldPos) {
    if (uFogMode == 0) return color;
    float d = length(worldPos - uCameraPos);
    float f;
    if (uFogMode == 1) f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.0001), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.z * d);
    else f = exp(-(uFogParams.z * d) * (uFogParams.z * d));
    return mix(uFogColor.rgb, color, f);
}
)";

// Shadow dims the diffuse part alone, so ambient light still reaches shaded surfaces. Points
// outside the shadow map count as lit, and inside it nine samples give steps of 1/9. The bias
// falls from 0.006 at ndl 0 to 0.003 at 0.5 and stops at 0.0015. Emission is added before fog, so
// distance hides a glowing surface too.
constexpr const char* kStandardFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLightPos;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform vec3 uLightDir;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#ifdef SHADOWS
uniform sampler2D uShadowMap;
uniform float uShadowTexel;
float Lit(float ndl) {
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Surfaces at a grazing angle to the light need more bias, or they shadow themselves in stripes.
    float bias = max(0.006 * (1.0 - ndl), 0.0015);
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += (p.z - bias > texture(uShadowMap, p.xy + vec2(float(x), float(y)) * uShadowTexel).r) ? 0.0 : 1.0;
    return lit / 9.0;
}
#else
float Lit(float ndl) { return 1.0; }
#endif
%FOG%
out vec4 fragColor;
void main() {
    vec4 albedo = texture(_MainTex, vUv) * _Color * vColor;
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, normalize(uLightDir)), 0.0);
    float diffuse = ndl * Lit(ndl);
    vec3 color = albedo.rgb * (uAmbient + uLightColor * diffuse);
#ifdef _EMISSION
    color += _EmissionColor.rgb;
#endif
    fragColor = vec4(ApplyFog(color, vWorldPos), albedo.a);
}
)";

constexpr const char* kUnlitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLightPos;
uniform sampler2D _MainTex;
uniform vec4 _Color;
%FOG%
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vUv) * _Color * vColor;
    fragColor = vec4(ApplyFog(c.rgb, vWorldPos), c.a);
}
)";

// Unprojects each corner on the far and near planes and subtracts, which leaves a view direction
// free of the camera's position. It is interpolated unnormalised, so the fragments normalise it.
// Depth comes out at 1.0, the farthest value, and a strict less-than test against a buffer cleared
// to 1.0 would reject it.
constexpr const char* kSkyVertex = R"(
in vec3 aPosition;
uniform mat4 uInvViewProj;
out vec3 vDirection;
void main() {
    vec4 far = uInvViewProj * vec4(aPosition.xy, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(aPosition.xy, -1.0, 1.0);
    vDirection = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(aPosition.xy, 1.0, 1.0);
}
)";

// pow is undefined for a negative base, so the half below the horizon uses -y. With _Exponent 0.5,
// a y of 0.25 lies halfway between horizon and sky colour.
constexpr const char* kSkyGradientFragment = R"(
in vec3 vDirection;
uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
uniform float _Exponent;
out vec4 fragColor;
void main() {
    float y = normalize(vDirection).y;
    vec3 c = y >= 0.0 ? mix(_HorizonColor.rgb, _SkyColor.rgb, pow(y, _Exponent))
                      : mix(_HorizonColor.rgb, _GroundColor.rgb, pow(-y, 0.5));
    fragColor = vec4(c, 1.0);
}
)";

constexpr const char* kSkyCubeFragment = R"(
in vec3 vDirection;
uniform samplerCube _Cube;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(_Cube, normalize(vDirection)).rgb * _Color.rgb, 1.0);
}
)";

// There is no model matrix, so positions must already be in the space uViewProj starts from.
constexpr const char* kScreenVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

constexpr const char* kScreenFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, vUv) * vColor * _Color;
}
)";

// Uses the same ModelMatrix() as the surface shaders, so a skinned mesh casts the shadow of its
// current pose. For the depths to be comparable with vLightPos, uViewProj must carry the light's
// matrix here.
constexpr const char* kShadowVertex = R"(
in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
%SKIN%
void main() {
    gl_Position = uViewProj * ModelMatrix() * vec4(aPosition, 1.0);
}
)";

constexpr const char* kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Replaces the first occurrence of the mark. The body must contain it: otherwise find returns npos
// and replace throws std::out_of_range.
std::string With(const char* body, const std::string& mark, const char* part) {
    std::string s = body;
    s.replace(s.find(mark), mark.size(), part);
    return s;
}
std::string WithFog(const char* body) { return With(body, "%FOG%", kFogFunction); }
std::string WithSkin(const char* body) { return With(body, "%SKIN%", kSkinFunction); }

}  // namespace

std::shared_ptr<const Shader> Shader::Standard() {
    static auto s = std::make_shared<const Shader>("Standard", ShaderKind::Surface, WithSkin(kSurfaceVertex), WithFog(kStandardFragment));
    return s;
}
std::shared_ptr<const Shader> Shader::Unlit() {
    static auto s = std::make_shared<const Shader>("Unlit", ShaderKind::Surface, WithSkin(kSurfaceVertex), WithFog(kUnlitFragment));
    return s;
}
std::shared_ptr<const Shader> Shader::SkyGradient() {
    static auto s = std::make_shared<const Shader>("Sky/Gradient", ShaderKind::Sky, kSkyVertex, kSkyGradientFragment);
    return s;
}
std::shared_ptr<const Shader> Shader::SkyCube() {
    static auto s = std::make_shared<const Shader>("Sky/Cube", ShaderKind::Sky, kSkyVertex, kSkyCubeFragment);
    return s;
}
std::shared_ptr<const Shader> Shader::ScreenQuad() {
    static auto s = std::make_shared<const Shader>("Screen", ShaderKind::Screen, kScreenVertex, kScreenFragment);
    return s;
}
// The kind is Surface because it draws the same meshes, including the SKINNED vertex inputs.
std::shared_ptr<const Shader> Shader::ShadowDepth() {
    static auto s = std::make_shared<const Shader>("ShadowDepth", ShaderKind::Surface, WithSkin(kShadowVertex), kShadowFragment);
    return s;
}

}  // namespace pm
