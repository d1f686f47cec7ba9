#pragma once

#include "libs/utils/Event.h"
#include "libs/utils/ITopCameraSource.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <vector>

namespace platform::render
{
class Camera;
}

namespace CameraTools
{

/// A stack of cameras in which only the top one (and the audio listener on its object) is enabled. Registers
/// itself in the root container when it wakes, under CameraStack and ITopCameraSource, and unregisters when
/// destroyed. A camera destroyed while in the stack reads as none; it
/// can still be removed from inside its object's destroy callbacks. Main thread only.
class CameraStack : public platform::core::Component, public TavrikLib::Utils::ITopCameraSource
{
public:
	/// Raised with (camera, false) when a camera stops being the top one and (camera, true) when it becomes it.
	Event<platform::render::Camera*, bool> OnCameraChanged;

	/// Takes cam out of the stack when it is in it, deactivates the current top, puts cam on top and activates it.
	/// nullptr logs the error "Can't push null to camera stack" and changes nothing.
	void Push(platform::render::Camera* cam);
	/// The top camera is popped (the one below is activated) unless it is the only one, which is just removed; a
	/// lower camera is removed without any activation change; a camera not in the stack changes nothing.
	void RemoveCamera(platform::render::Camera* cam);
	/// The last camera of the stack; nullptr when the stack is empty.
	platform::render::Camera* TopCamera() const override;

protected:
	void Awake() override;
	void OnDestroy() override;

private:
	/// Raises OnCameraChanged(top, state), then enables or disables the top camera and its object's listener.
	void SetTopActive(bool state);
	/// Deactivates and removes the top, then activates the new top. [Limit: more than one camera]
	void Pop();
	struct Entry
	{
		platform::core::Handle<platform::render::Camera> Camera;
		/// Identifies the camera also while it is being destroyed (its handle already reads none then).
		std::uint64_t InstanceId = 0;
	};

	std::vector<Entry>::iterator Find(const platform::render::Camera& cam);

	std::vector<Entry> cameras; // bottom first, top last
};

} // namespace CameraTools
