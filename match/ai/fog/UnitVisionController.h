#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace FOW
{
class FogOfWarRevealer3D;
}

namespace Zarnok
{

class FogOfWarConfig;
class Unit;
class VitalityComponent;
struct DamageInfoValidated;

/// The observed unit's two fog eyes, a forward cone and a surrounding circle, on children of its object. Their
/// radii are the alive radii of the config until the unit's validated death, then move to the dead radii over
/// tweenDuration. Main thread only.
class UnitVisionController final : public platform::core::Component
{
public:
	float tweenDuration = 0.3f;

	/// Makes both eyes with config's settings (disabled until Bind); config must outlive the component.
	void Setup(const FogOfWarConfig& config);
	/// Enables the eyes and sets their radii for the unit's state; a unit without vitality keeps the radii.
	void Bind(Unit& unit);
	/// Disables the eyes.
	void Unbind(Unit& unit);
	/// Sets both radii at once, stopping running tweens.
	void SetVisionImmediate(bool isDead);
	/// Moves both radii from where they are to their targets over tweenDuration.
	void SetVisionAnimated(bool isDead);

	FOW::FogOfWarRevealer3D& Cone() const { return *revealerCone; }
	FOW::FogOfWarRevealer3D& Circle() const { return *revealerCircle; }

protected:
	void Update() override;
	void OnDestroy() override;

private:
	/// A radius moving from its start to its end.
	struct RadiusTween
	{
		float from = 0.0f;
		float to = 0.0f;
		float elapsed = 0.0f;
		bool running = false;
	};

	void Unsubscribe();
	void Step(FOW::FogOfWarRevealer3D& eye, RadiusTween& tween, float deltaTime) const;

	const FogOfWarConfig* config = nullptr;
	FOW::FogOfWarRevealer3D* revealerCone = nullptr;
	FOW::FogOfWarRevealer3D* revealerCircle = nullptr;
	RadiusTween coneTween;
	RadiusTween circleTween;
	platform::core::Handle<VitalityComponent> vitality;
	Event<const DamageInfoValidated&>::Handler diedHandler;
};

} // namespace Zarnok
