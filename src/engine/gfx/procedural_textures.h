#pragma once

#include <iterator>
#include <string_view>

#include "engine/gfx/frame_desc.h"
#include "engine/gfx/image.h"
#include "platform/math.h"

namespace sky::gfx {

// Textures the game draws before it has real art. White ones are meant to be tinted.
enum class BuiltinTexture {
  White,         // one white pixel: plain colour quads
  LockBracket,   // four white corner brackets framing a target being acquired
  LockedSquare,  // a red square with a centre dot: target locked
  RadarBlip,     // a round white dot with a soft rim
  Crosshair,     // a white ring broken at four points, with a centre dot: the gun's aim
  MarkerArrow,   // a white arrowhead pointing up: an enemy off the screen
  HitMarker,     // four short white strokes in an X around an empty centre: a hit landed
  HitFlash,      // clear in the middle, deepening to red at the rim: the screen's edge when hit
  Padlock,       // a white padlock (shackle over a body with a keyhole): something not open yet
  kCount
};

// Every builtin texture, in enum order.
inline constexpr BuiltinTexture kBuiltinTextures[] = {
    BuiltinTexture::White,     BuiltinTexture::LockBracket, BuiltinTexture::LockedSquare,
    BuiltinTexture::RadarBlip, BuiltinTexture::Crosshair,   BuiltinTexture::MarkerArrow,
    BuiltinTexture::HitMarker, BuiltinTexture::HitFlash,    BuiltinTexture::Padlock};
static_assert(std::size(kBuiltinTextures) == static_cast<size_t>(BuiltinTexture::kCount));

Image MakeBuiltinTexture(BuiltinTexture kind);
// The name content refers to a builtin texture by: "white", "lock_bracket", "lock_locked",
// "radar_blip", "crosshair", "marker_arrow", "hit_marker", "hit_flash", "padlock".
std::string_view BuiltinTextureName(BuiltinTexture kind);

// The particle looks side by side in one texture (soft puff, spark, flash), so that all particles
// of a blend mode go out in one draw call. cell is the edge of each look in pixels.
Image MakeParticleAtlas(int cell = 64);
// Where a particle kind sits in that texture.
Rect ParticleAtlasUv(ParticleKind kind);

}  // namespace sky::gfx
