#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace platform::core
{
class Transform;
}
namespace platform::render
{
class Disc;
}

namespace Zarnok
{

/// The blob shadow under a unit: a dark disc lying on the ground, faded with the unit's model.
class UnitShadow : public platform::core::Component
{
public:
	/// The shadow's colour at full alpha.
	static constexpr platform::math::Color MaxColor{0.0f, 0.0f, 0.0f, 0.55f};

	/// A new shadow object under parent, at its origin, one unit in radius before scaling.
	static UnitShadow& Create(platform::core::Transform& parent);

	/// Colour = the full colour with its alpha times a; the disc is shown exactly when a is not 0.
	void SetAlpha(float a);
	platform::render::Disc& Renderer() const { return *renderer; }

protected:
	void Awake() override;

private:
	platform::render::Disc* renderer = nullptr;
	platform::math::Color maxColor = MaxColor;
};

} // namespace Zarnok
