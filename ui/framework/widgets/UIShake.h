#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <vector>

namespace platform::tween
{
class Sequence;
}

namespace Zarnok::UI
{

/// Feedback on UI graphics each time it is enabled: each target's colour pulses to Color and back (one target after
/// another), while all targets pulse their scale (and optionally shake their rotation) together from the start.
/// Re-enabling stops a running effect first.
class UIShake final : public platform::core::Component
{
public:
	void SetTargets(std::vector<platform::ui::Graphic*> value);
	void SetColor(platform::math::Color value) { color = value; }
	void SetDoShake(bool value) { doShake = value; }
	void SetDoScale(bool value) { doScale = value; }
	/// The running effect; nullptr before the first.
	const std::shared_ptr<platform::tween::Sequence>& Effect() const { return seq; }

protected:
	void OnEnable() override;

private:
	std::vector<platform::core::Handle<platform::ui::Graphic>> shakeTargets;
	std::shared_ptr<platform::tween::Sequence> seq;
	platform::math::Color color{1.0f, 0.0f, 0.0f, 0.5f};
	bool doShake = false;
	bool doScale = true;
};

} // namespace Zarnok::UI
