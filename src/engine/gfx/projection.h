#pragma once

#include "engine/gfx/camera.h"
#include "platform/math.h"

namespace sky::gfx {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

// The camera's viewport in pixels of a window of the given size.
Rect PixelViewport(const Camera& camera, float windowWidth, float windowHeight);

// World to OpenGL eye space. The world is left-handed and OpenGL is right-handed; this is the one
// place where the two meet (the camera's forward axis is flipped onto OpenGL's -z).
Mat4 ViewMatrix(const Camera& camera);
// OpenGL perspective projection for the camera's field of view and clip planes.
Mat4 ProjectionMatrix(const Camera& camera, float aspect);

// A world point on screen: x and y in pixels from the bottom-left of the window (the viewport's
// own position included), z the distance in front of the camera along its forward axis. When z is
// not positive the point is behind the camera and x, y mean nothing.
Vec3 WorldToScreen(const Camera& camera, const Rect& viewport, Vec3 point);

// The ray from the camera through a pixel (from the bottom-left of the window), starting on the
// near clip plane.
Ray ScreenPointToRay(const Camera& camera, const Rect& viewport, Vec2 pixel);

}  // namespace sky::gfx
