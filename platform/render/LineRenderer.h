#pragma once

#include "platform/core/Gradient.h"
#include "platform/render/Renderer.h"

#include <memory>
#include <span>
#include <vector>

namespace platform::render
{

/// A strip through a list of points that faces the camera, with a width from start to end and a colour gradient
/// along its length. The strip is rebuilt in world space for each view it is drawn in.
class LineRenderer : public Renderer
{
public:
	LineRenderer();

	std::span<const math::Vector3> Positions() const { return positions; }
	void SetPositions(std::span<const math::Vector3> values);
	int PositionCount() const { return static_cast<int>(positions.size()); }
	/// Keeps the first count points, adding points at the origin when growing. [Limit: >= 0; clamped]
	void SetPositionCount(int count);
	/// [Limit: 0 <= index < PositionCount(); ignored otherwise]
	void SetPosition(int index, math::Vector3 value);
	/// Points are world positions when true (default), else local to the object.
	bool UseWorldSpace() const { return useWorldSpace; }
	void SetUseWorldSpace(bool value) { useWorldSpace = value; }
	/// Joins the last point to the first.
	bool Loop() const { return loop; }
	void SetLoop(bool value) { loop = value; }
	/// World units; both 1 unless set; the width along the line runs linearly from start to end.
	float StartWidth() const { return startWidth; }
	void SetStartWidth(float value) { startWidth = value; }
	float EndWidth() const { return endWidth; }
	void SetEndWidth(float value) { endWidth = value; }
	float WidthMultiplier() const { return widthMultiplier; }
	void SetWidthMultiplier(float value) { widthMultiplier = value; }
	/// Colour along the line by length fraction (0 at the first point, 1 at the last).
	const core::Gradient& ColorGradient() const { return colorGradient; }
	void SetColorGradient(const core::Gradient& value) { colorGradient = value; }
	/// A two-key gradient from start to end colour (alpha from their alpha).
	void SetColors(math::Color start, math::Color end);

	math::Bounds Bounds() const override;
	/// Two vertices per point; none with fewer than two points.
	std::optional<RendererGeometry> Geometry(const ViewInfo& view) override;

private:
	friend struct RenderDocumentTypes;

	math::Vector3 WorldPoint(std::size_t index) const;

	std::vector<math::Vector3> positions;
	core::Gradient colorGradient;
	float startWidth = 1.0f;
	float endWidth = 1.0f;
	float widthMultiplier = 1.0f;
	bool useWorldSpace = true;
	bool loop = false;
	std::shared_ptr<Mesh> strip;
};

} // namespace platform::render
