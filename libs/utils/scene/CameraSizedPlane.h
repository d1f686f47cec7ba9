#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform::render
{
class Camera;
}

namespace TavrikLib::Utils
{

/// Scales its object every frame so that a plane of size 1 x 1 (in its local x and y) fills the view of a
/// perspective camera at the distance between the two. Without a camera set it takes its parent's camera when it
/// starts; with neither it logs the error "CameraSizedPlane needs reference to Camera or be child of Camera" and
/// switches itself off. Main thread only.
class CameraSizedPlane : public platform::core::Component
{
public:
	/// The camera whose view the plane fills; nullptr until set or taken from the parent (and once destroyed).
	platform::render::Camera* GetCamera() const { return camera.Get(); }
	/// Sets the camera; nullptr leaves the choice to the start (the parent's camera). Takes effect the next frame.
	void SetCamera(platform::render::Camera* value);

protected:
	void Start() override;
	/// Local scale = (h x aspect, h, 1) with h = 2 x distance x tan(vertical field of view / 2); nothing once the
	/// camera is gone.
	void Update() override;

private:
	platform::core::Handle<platform::render::Camera> camera;
};

} // namespace TavrikLib::Utils
