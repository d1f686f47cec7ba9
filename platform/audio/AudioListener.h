#pragma once

#include "platform/core/Component.h"

namespace platform::audio
{

/// Where 3D sounds are heard from: the object's position, with its right vector for panning. The listener enabled
/// last is the one in use; without one the audio system's own listener pose is used.
class AudioListener : public core::Component
{
public:
	/// The listener in use; nullptr when none is enabled.
	static AudioListener* Current();

protected:
	void OnEnable() override;
	void OnDisable() override;
};

} // namespace platform::audio
