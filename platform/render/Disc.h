#pragma once

#include "platform/math/Color.h"
#include "platform/render/ShapeRenderer.h"

namespace platform::render
{

/// Filled disc or ring in the local xy plane, optionally cut to an arc.
enum class DiscType : std::uint8_t
{
	/// Filled, full circle.
	Disc,
	/// Filled, between the start and end angles.
	Pie,
	/// A band of Thickness centred on Radius, full circle.
	Ring,
	/// A band between the start and end angles.
	Arc,
};

/// How a disc is coloured.
enum class DiscColorMode : std::uint8_t
{
	/// Color everywhere.
	Single,
	/// ColorInner at the inner edge (the centre for filled discs) to ColorOuter at the outer edge.
	Radial,
};

/// A vector disc or ring. Angles are degrees counter-clockwise from local +x (towards +y); an arc whose end is
/// below its start runs clockwise from the start to the end.
class Disc : public ShapeRenderer
{
public:
	DiscType Type() const { return type; }
	void SetType(DiscType value) { type = value; }
	/// Outer radius of filled discs, centre radius of rings, in local units; 1 unless set.
	float Radius() const { return radius; }
	void SetRadius(float value) { radius = value; }
	/// Width of a ring's band; 0.5 unless set. Ignored by filled discs.
	float Thickness() const { return thickness; }
	void SetThickness(float value) { thickness = value; }
	float AngleStart() const { return angleStart; }
	void SetAngleStart(float degrees) { angleStart = degrees; }
	float AngleEnd() const { return angleEnd; }
	void SetAngleEnd(float degrees) { angleEnd = degrees; }
	DiscColorMode ColorMode() const { return colorMode; }
	void SetColorMode(DiscColorMode value) { colorMode = value; }
	math::Color Color() const { return color; }
	void SetColor(math::Color value) { color = value; }
	math::Color ColorInner() const { return colorInner; }
	void SetColorInner(math::Color value) { colorInner = value; }
	math::Color ColorOuter() const { return colorOuter; }
	void SetColorOuter(math::Color value) { colorOuter = value; }

	/// The radii the band covers: (0, Radius) filled, (Radius - Thickness / 2, Radius + Thickness / 2) for rings,
	/// the inner one at least 0.
	float InnerRadius() const;
	float OuterRadius() const;

protected:
	RendererGeometry LocalGeometry(PropertySheet& values) override;
	math::Bounds LocalBounds() const override;

private:
	DiscType type = DiscType::Disc;
	DiscColorMode colorMode = DiscColorMode::Single;
	float radius = 1.0f;
	float thickness = 0.5f;
	float angleStart = 0.0f;
	float angleEnd = 360.0f;
	math::Color color = math::Color::White();
	math::Color colorInner = math::Color::White();
	math::Color colorOuter = math::Color::White();
};

} // namespace platform::render
