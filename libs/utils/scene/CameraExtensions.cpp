/*
 * Tests whether a world point projects into a rectangle of the camera's view. The overloads
 * without margins or without an output fill in defaults or a dummy and forward to the last one, so
 * the comparison exists in a single place.
 */
#include "libs/utils/scene/CameraExtensions.h"

#include "platform/render/Camera.h"

namespace OlvernLib::Extensions
{

namespace
{

// These margins span the whole view in normalised coordinates.
const CameraExtensions::Vector2 DefaultMarginsMin{0.0f, 0.0f};
const CameraExtensions::Vector2 DefaultMarginsMax{1.0f, 1.0f};

} // namespace

CameraExtensions::Vector3 CameraExtensions::WorldToScreenPointNormalized(const platform::render::Camera& camera,
                                                                         Vector3 worldPosition)
{
	Vector3 screen = camera.WorldToScreenPoint(worldPosition);
	// In a 1920 x 1080 view the screen point (960, 270, 5) becomes (0.5, 0.25, 5). The casts keep
	// the division in floating point.
	screen.x /= static_cast<float>(camera.PixelWidth());
	screen.y /= static_cast<float>(camera.PixelHeight());
	return screen;
}

bool CameraExtensions::PointIsInsideViewport(const platform::render::Camera& camera, Vector3 worldPosition)
{
	Vector3 ignored;
	return PointIsInsideViewport(camera, worldPosition, DefaultMarginsMin, DefaultMarginsMax, ignored);
}

bool CameraExtensions::PointIsInsideViewport(const platform::render::Camera& camera, Vector3 worldPosition,
                                             Vector2 marginsMin, Vector2 marginsMax)
{
	Vector3 ignored;
	return PointIsInsideViewport(camera, worldPosition, marginsMin, marginsMax, ignored);
}

bool CameraExtensions::PointIsInsideViewport(const platform::render::Camera& camera, Vector3 worldPosition,
                                             Vector3& normalizedPosition)
{
	return PointIsInsideViewport(camera, worldPosition, DefaultMarginsMin, DefaultMarginsMax, normalizedPosition);
}

bool CameraExtensions::PointIsInsideViewport(const platform::render::Camera& camera, Vector3 worldPosition,
                                             Vector2 marginsMin, Vector2 marginsMax, Vector3& normalizedPosition)
{
	// The output is written before the test, so callers can use it after a false result too. With
	// margins 0.1 to 0.9 on both axes, (0.95, 0.5) fails on x but is still returned.
	normalizedPosition = WorldToScreenPointNormalized(camera, worldPosition);
	// Written as range checks so that NaN fails them.
	return marginsMin.y <= normalizedPosition.y && normalizedPosition.y <= marginsMax.y &&
	       marginsMin.x <= normalizedPosition.x && normalizedPosition.x <= marginsMax.x;
}

} // namespace OlvernLib::Extensions
