#pragma once

#include "platform/render/LineRenderer.h"

#include <vector>

namespace platform::render
{

/// A line that follows its object: while emitting, the object's world position joins the line each frame it has
/// moved at least MinVertexDistance from the newest point, and points older than Time seconds (game time) drop
/// off. The line runs from the newest point (start width and colour) to the oldest. Main thread.
class TrailRenderer : public LineRenderer
{
public:
	/// Seconds a point lives; 5 unless set. [Limit: >= 0]
	float Time() const { return time; }
	void SetTime(float seconds) { time = seconds; }
	bool Emitting() const { return emitting; }
	void SetEmitting(bool value) { emitting = value; }
	/// World units; 0.1 unless set.
	float MinVertexDistance() const { return minVertexDistance; }
	void SetMinVertexDistance(float value) { minVertexDistance = value; }
	/// Drops every point.
	void Clear();

protected:
	void LateUpdate() override;

private:
	friend struct RenderDocumentTypes;

	float time = 5.0f;
	bool emitting = true;
	float minVertexDistance = 0.1f;
	std::vector<math::Vector3> points;
	/// Seconds since each point joined, parallel to points.
	std::vector<float> ages;
};

} // namespace platform::render
