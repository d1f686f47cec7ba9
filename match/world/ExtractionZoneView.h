#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform::core
{
class SceneObject;
}
namespace platform::render
{
class MeshRenderer;
}

namespace Zarnok
{

class ExtractionZone;
class Objective;
class Unit;

/// The look of an extraction zone: a lamp whose colour tells whether somebody is extracting, and a cap that opens
/// over the lamp meanwhile. Somebody extracts when exactly one contestant of the zone lives and it is no mob. The
/// view changes only on the zone's enter and exit notices; attaching shows the state at once. The cap turns about
/// its local X axis at a steady pace over the open or close duration. Main thread only.
class ExtractionZoneView final : public platform::core::Component
{
public:
	/// The lamp's body; none: only the cap changes.
	platform::core::Handle<platform::render::MeshRenderer> lightRenderer;
	platform::math::Color usualLightColor{0.55f, 0.95f, 0.65f, 1.0f};
	platform::math::Color usualLightEmissionColor{0.1f, 0.4f, 0.15f, 1.0f};
	platform::math::Color extractionLightColor{1.0f, 0.85f, 0.2f, 1.0f};
	platform::math::Color extractionLightEmissionColor{0.8f, 0.6f, 0.1f, 1.0f};
	/// The cap that opens; none: only the lamp changes.
	platform::core::Handle<platform::core::SceneObject> cap;
	/// Seconds.
	float capOpenDuration = 0.6f;
	float capCloseDuration = 0.4f;
	/// The cap's local X angle (degrees) closed and opened.
	float capClosedRotation = 0.0f;
	float capOpenedRotation = -110.0f;

	/// Shows zone: moves under it, follows its enter and exit notices and shows its state at once.
	void Attach(ExtractionZone& zone);
	bool SomebodyExtracting() const { return somebodyExtracting; }

protected:
	void Update() override;
	void OnDestroy() override;

private:
	void TryTransition(bool immediately, bool force);
	void TransitLight(bool extracting);
	void SetCapAngle(float angle);
	void Detach();

	platform::core::Handle<ExtractionZone> zone;
	Event<Objective&, Unit&>::Handler entersHandler;
	Event<Objective&, Unit&>::Handler exitsHandler;
	bool somebodyExtracting = false;
	/// The cap's local Euler angles when attached: Y and Z stay.
	platform::math::Vector3 capRest;
	float capAngle = 0.0f;
	float capTarget = 0.0f;
	/// Degrees per second of the running turn; 0 when the cap rests.
	float capSpeed = 0.0f;
};

} // namespace Zarnok
