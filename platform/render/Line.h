#pragma once

#include "platform/math/Color.h"
#include "platform/render/ShapeRenderer.h"

#include <memory>

namespace platform::render
{

/// A vector line segment in the local xy plane, solid or dashed. Dashes repeat every DashSize + DashSpacing along
/// the line; DashOffset shifts the pattern by that fraction of one period.
class Line : public ShapeRenderer
{
public:
	/// Most dashes one line draws; a longer pattern is drawn solid from that dash on.
	static constexpr int MaxDashes = 4096;

	Line();

	/// Local end points; (0, 0, 0) and (1, 0, 0) unless set.
	math::Vector3 StartPoint() const { return start; }
	void SetStartPoint(math::Vector3 value) { start = value; }
	math::Vector3 EndPoint() const { return end; }
	void SetEndPoint(math::Vector3 value) { end = value; }
	/// Width in local units; 0.1 unless set.
	float Thickness() const { return thickness; }
	void SetThickness(float value) { thickness = value; }
	math::Color Color() const { return color; }
	void SetColor(math::Color value) { color = value; }
	bool Dashed() const { return dashed; }
	void SetDashed(bool value) { dashed = value; }
	/// Length of a dash in local units; 1 unless set. A dash size of 0 or less draws the line solid.
	float DashSize() const { return dashSize; }
	void SetDashSize(float value) { dashSize = value; }
	/// Gap between dashes; the dash size unless set.
	float DashSpacing() const { return dashSpacing.value_or(dashSize); }
	void SetDashSpacing(float value) { dashSpacing = value; }
	float DashOffset() const { return dashOffset; }
	void SetDashOffset(float value) { dashOffset = value; }

	/// The pieces drawn, as (from, to) distances along the line: one for a solid line.
	std::vector<std::pair<float, float>> Pieces() const;

protected:
	RendererGeometry LocalGeometry(PropertySheet& values) override;
	math::Bounds LocalBounds() const override;

private:
	math::Vector3 start;
	math::Vector3 end = math::Vector3::Right();
	float thickness = 0.1f;
	math::Color color = math::Color::White();
	bool dashed = false;
	float dashSize = 1.0f;
	std::optional<float> dashSpacing;
	float dashOffset = 0.0f;
	std::shared_ptr<Mesh> mesh;
};

} // namespace platform::render
