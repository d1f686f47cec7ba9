#pragma once

#include "platform/core/Component.h"

namespace Zarnok
{

/// On a ground collider: how loud footsteps on it are, as a factor of the footstep range.
class NoiseSurface final : public platform::core::Component
{
public:
	/// The factor of ground without a surface.
	static constexpr float DefaultFactor = 1.0f;

	float factor = 0.5f;
};

} // namespace Zarnok
