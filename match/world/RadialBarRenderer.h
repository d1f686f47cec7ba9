#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace platform::render
{
class Disc;
}

namespace Zarnok
{

/// A circular progress bar in the world, made of arc discs: the filled part and the background ring meet and
/// cover the circle together. The discs' start angles are set where they are built; the bar sets the end angles.
class RadialBarRenderer : public platform::core::Component
{
public:
	/// Fills toward negative angles (clockwise seen from the discs' front) when set.
	bool clockwise = false;
	/// The background ring.
	std::vector<platform::render::Disc*> bgRenderers;
	/// The filled part.
	std::vector<platform::render::Disc*> fgRenderers;

	/// Every background disc, then every foreground disc.
	std::vector<platform::render::Disc*> AllRenderers() const;

	/// Foreground arcs end at fill x 360 degrees, background arcs at (1 - fill) x 360 the other way.
	void FillImmediate(float fill);
	void SetRadius(float radius);
	void EnableRender();
	void DisableRender();
};

} // namespace Zarnok
