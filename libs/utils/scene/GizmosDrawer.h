#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <vector>

namespace platform::core
{
class Transform;
}

namespace platform::render
{
class Mesh;
}

namespace OlvernLib::Tools
{

enum class GizmosDrawerShapes
{
	Custom = -1,
	Cube = 0,
	Sphere = 1,
	Circle = 2,
	Sector = 3,
	Cross = 4,
	Rectangle = 5,
};

enum class GizmosDrawerStyles
{
	Solid = 0,
	Wired = 1,
};

enum class GizmosDrawerModes
{
	OnSelected = 0,
	Always = 1,
};

/// Draws a configurable shape at its object through the debug-draw sink (OlvernLib::Utilities::DebugDraw).
class GizmosDrawer : public platform::core::Component
{
public:
	GizmosDrawerShapes shape = GizmosDrawerShapes::Cube;
	platform::math::Vector3 positionOffset;
	platform::math::Vector3 eulerOffset;
	float radius = 1.0f;
	float radiusInner = 0.2f;
	float span = 90.0f;
	platform::math::Vector3 sizes{1.0f, 1.0f, 1.0f};
	std::vector<std::shared_ptr<platform::render::Mesh>> meshes;
	platform::math::Color color{0.0f, 0.0f, 1.0f, 0.5f};
	GizmosDrawerStyles style = GizmosDrawerStyles::Solid;
	GizmosDrawerModes mode = GizmosDrawerModes::OnSelected;
	bool drawForward = false;
	float forwardScale = 1.0f;

	/// Which settings apply to the current shape (for inspectors).
	bool ShowEulerOffsetEditor() const { return shape == GizmosDrawerShapes::Custom; }
	bool ShowMeshEditor() const { return shape == GizmosDrawerShapes::Custom; }
	bool ShowRadiusEditor() const;
	bool ShowRadiusInnerEditor() const;
	bool ShowSpanEditor() const { return shape == GizmosDrawerShapes::Sector; }
	bool ShowSizesEditor() const;
	bool ShowStyleEditor() const;

	/// Draws the shape now (a gizmo pass calls it: always, or for selected objects in OnSelected mode).
	void Draw();

private:
	void DrawShape(platform::math::Vector3 origin, float facing, bool wired);

	std::shared_ptr<platform::render::Mesh> bufferMesh;
};

/// Draws a straight or curved arrow between its points.
class ArrowGizmosDemo : public platform::core::Component
{
public:
	platform::core::Transform* startPoint = nullptr;
	platform::core::Transform* endPoint = nullptr;
	platform::core::Transform* arcPoint = nullptr;
	platform::math::Color color{1.0f, 0.0f, 0.0f, 1.0f};
	platform::math::Vector2 arrowHeadSize{0.2f, 0.3f};

	/// Nothing without a start or end point; a curve of 8 segments through arcPoint when set.
	void Draw();
};

} // namespace OlvernLib::Tools
