#pragma once

namespace platform::render
{
class Camera;
}

namespace TavrikLib::Utils
{

/// Tells which camera the player currently looks through (the camera stack of the camera tools implements it and
/// registers itself under it), so that utilities can read the top camera without depending on the tools.
class ITopCameraSource
{
public:
	virtual ~ITopCameraSource() = default;
	/// The camera on top; nullptr when there is none.
	virtual platform::render::Camera* TopCamera() const = 0;
};

} // namespace TavrikLib::Utils
