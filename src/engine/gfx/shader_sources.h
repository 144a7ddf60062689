#pragma once

// GLSL 3.30 sources of the renderer's programs. Positions reaching these shaders are in world
// space; only the view matrix knows that OpenGL's axes differ from the world's.

namespace sky::gfx::shaders {

// Shared by the lit, water and sprite programs: linear fog by distance from the camera.
#define SKY_FOG_GLSL                                                                      \
  "uniform vec3 uCameraPosition;\n"                                                       \
  "uniform vec2 uFogRange;\n"                                                             \
  "uniform vec3 uFogColor;\n"                                                             \
  "float FogAmount(vec3 world) {\n"                                                       \
  "  float d = distance(world, uCameraPosition);\n"                                       \
  "  return clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);\n" \
  "}\n"

inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
flat out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = "#version 330 core\n" SKY_FOG_GLSL R"(
in vec3 vWorld;
flat in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uTint;
uniform sampler2D uTexture;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPositionRange[8];  // xyz position, w range
uniform vec3 uLightColor[8];          // colour times intensity
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec4 base = vColor * uTint * texture(uTexture, vUv);
  // Faces turned up catch more of the sky's light than those facing down.
  vec3 light = uAmbient * (0.8 + 0.2 * n.y) + uSunColor * max(dot(n, uToSun), 0.0);
  for (int i = 0; i < uLightCount; ++i) {
    vec3 toLight = uLightPositionRange[i].xyz - vWorld;
    float d = length(toLight);
    float fade = clamp(1.0 - d / uLightPositionRange[i].w, 0.0, 1.0);
    light += uLightColor[i] * (fade * fade * max(dot(n, toLight / max(d, 1e-4)), 0.0));
  }
  vec3 lit = base.rgb * light;
  fragColor = vec4(mix(lit, uFogColor, FogAmount(vWorld)), base.a);
}
)";

inline constexpr const char* kWaterVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform float uTime;
uniform float uWaveHeight;
uniform float uWaveLength;
out vec3 vWorld;
out float vCrest;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  float k = 6.2831853 / uWaveLength;
  vec2 p = world.xz;
  float h = 0.5 * sin(dot(p, vec2(0.96, 0.28)) * k + uTime * 1.1)
          + 0.3 * sin(dot(p, vec2(-0.37, 0.93)) * k * 1.73 + uTime * 1.7)
          + 0.2 * sin(dot(p, vec2(0.71, -0.7)) * k * 2.9 + uTime * 2.3);
  world.y += h * uWaveHeight;
  vWorld = world.xyz;
  vCrest = clamp(h * 0.5 + 0.5, 0.0, 1.0);
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kWaterFragment = "#version 330 core\n" SKY_FOG_GLSL R"(
in vec3 vWorld;
in float vCrest;
uniform vec4 uWaterColor;
uniform vec3 uShallowColor;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uSkyColor;
out vec4 fragColor;
void main() {
  // Each wave facet's own normal, from how the surface changes across the pixel.
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  if (n.y < 0.0) n = -n;
  vec3 toEye = normalize(uCameraPosition - vWorld);
  float facing = max(dot(n, toEye), 0.0);
  float fresnel = pow(1.0 - facing, 4.0);
  vec3 body = mix(uWaterColor.rgb, uShallowColor, vCrest * vCrest * 0.7);
  vec3 colour = body * (uAmbient + uSunColor * (0.35 + 0.65 * max(dot(n, uToSun), 0.0)));
  colour = mix(colour, uSkyColor, fresnel * 0.55);
  float glint = pow(max(dot(n, normalize(uToSun + toEye)), 0.0), 180.0);
  colour += uSunColor * glint * 1.6;
  float alpha = mix(uWaterColor.a, 1.0, fresnel);
  fragColor = vec4(mix(colour, uFogColor, FogAmount(vWorld)), alpha);
}
)";

inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  // One triangle covering the viewport.
  vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vNdc = corner;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w);
  vec3 colour = d.y >= 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.55))
                           : mix(uHorizon, uBottom, pow(-d.y, 0.35));
  float s = max(dot(d, uToSun), 0.0);
  colour += uSunColor * (pow(s, 900.0) * 1.2 + pow(s, 24.0) * 0.18);
  fragColor = vec4(colour, 1.0);
}
)";

inline constexpr const char* kSpriteVertex = "#version 330 core\n" SKY_FOG_GLSL R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
  vUv = aUv;
  vColor = aColor;
  vFog = FogAmount(aPosition);
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vFog;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform int uFogMode;  // 0: none (screen), 1: blend into fog, 2: fade out (additive light)
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  if (uFogMode == 1) c.rgb = mix(c.rgb, uFogColor, vFog);
  if (uFogMode == 2) c.a *= 1.0 - vFog;
  fragColor = c;
}
)";

#undef SKY_FOG_GLSL

}  // namespace sky::gfx::shaders
