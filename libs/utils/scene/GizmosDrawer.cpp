/*
 * Draws one configurable shape at an object, or an arrow between two or three points. Draw
 * publishes the colour, makes sure the buffer mesh exists, adds an optional forward arrow and
 * hands origin, facing and style to DrawShape. There, boxes, spheres and custom meshes go straight
 * to the sink with the colour as an argument, while the other shapes go through GizmosUtils, which
 * reads the shared gizmo colour. The Show methods mirror which settings the switch reads for each
 * shape, so the two must change together.
 */
#include "libs/utils/scene/GizmosDrawer.h"

#include "libs/utils/FloatExtensions.h"
#include "libs/utils/MathUtils.h"
#include "libs/utils/scene/DebugDrawSink.h"
#include "libs/utils/scene/GizmosUtils.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Mesh.h"

namespace OlvernLib::Tools
{

using Extensions::FloatExtensions;
using platform::math::Quaternion;
using platform::math::Vector3;
using Utilities::DebugDraw;
using Utilities::GizmosUtils;

bool GizmosDrawer::ShowRadiusEditor() const
{
	return shape == GizmosDrawerShapes::Sphere || shape == GizmosDrawerShapes::Circle ||
	       shape == GizmosDrawerShapes::Sector;
}

bool GizmosDrawer::ShowRadiusInnerEditor() const
{
	return shape == GizmosDrawerShapes::Circle || shape == GizmosDrawerShapes::Sector;
}

bool GizmosDrawer::ShowSizesEditor() const
{
	return shape == GizmosDrawerShapes::Cube || shape == GizmosDrawerShapes::Cross ||
	       shape == GizmosDrawerShapes::Rectangle || shape == GizmosDrawerShapes::Custom;
}

// Sector and Cross have no filled form; DrawShape ignores wired for them.
bool GizmosDrawer::ShowStyleEditor() const
{
	return shape != GizmosDrawerShapes::Sector && shape != GizmosDrawerShapes::Cross;
}

void GizmosDrawer::Draw()
{
	// Must come before any GizmosUtils call, since those take their colour from the shared state.
	// It stays set after this method returns.
	DebugDraw::SetGizmoColor(color);
	// Created once and refilled by later solid circles and rectangles. DrawShape dereferences it
	// unchecked, so this has to run first.
	if (!bufferMesh)
	{
		bufferMesh = std::make_shared<platform::render::Mesh>();
	}
	const platform::core::Transform& transform = GetTransform();
	if (drawForward)
	{
		// The arrow starts at the object itself; positionOffset moves only the shape.
		GizmosUtils::DrawWireArrow(transform.Position(), transform.Position() + transform.Forward() * forwardScale);
	}
	DrawShape(transform.Position() + positionOffset, Utilities::MathUtils::AbsoluteSignedAngleXZ(transform),
	          style == GizmosDrawerStyles::Wired);
}

void GizmosDrawer::DrawShape(Vector3 origin, float facing, bool wired)
{
	const platform::core::Transform& transform = GetTransform();
	Utilities::IDebugDrawSink* sink = DebugDraw::Sink();
	switch (shape)
	{
		case GizmosDrawerShapes::Cube:
			if (sink != nullptr)
			{
				sink->DrawBox(origin, sizes, color, wired);
			}
			break;
		case GizmosDrawerShapes::Sphere:
			if (sink != nullptr)
			{
				sink->DrawSphere(origin, radius, color, wired);
			}
			break;
		case GizmosDrawerShapes::Circle:
			if (!wired)
			{
				GizmosUtils::DrawSolidCircle(origin, radius, *bufferMesh, 32);
				break;
			}
			GizmosUtils::DrawWireCircle(origin, radius, 32);
			// A second, inner ring is drawn only when radiusInner is not practically zero; the
			// solid disc above does not use radiusInner.
			if (!FloatExtensions::ApproximatelyZero(radiusInner))
			{
				GizmosUtils::DrawWireCircle(origin, radiusInner, 32);
			}
			break;
		case GizmosDrawerShapes::Sector:
			if (FloatExtensions::ApproximatelyZero(radiusInner))
			{
				GizmosUtils::DrawWireSector(origin, facing, span, radius, 8);
			}
			else
			{
				// Leaves subdivision at its default of 16, where the plain sector above asks for
				// 8.
				GizmosUtils::DrawWireSector(origin, facing, span, radiusInner, radius);
			}
			break;
		case GizmosDrawerShapes::Cross:
			GizmosUtils::DrawCrossPoint(origin, sizes);
			break;
		case GizmosDrawerShapes::Rectangle:
			if (wired)
			{
				GizmosUtils::DrawWireRectangle(origin, {sizes.x, sizes.z}, transform.Rotation());
			}
			else
			{
				// The buffer mesh is a flat unit square, so sizes acts as its scale and sizes.y
				// has no effect.
				GizmosUtils::DrawSolidRectangle(origin, sizes, transform.Rotation(), *bufferMesh);
			}
			break;
		case GizmosDrawerShapes::Custom:
		{
			const Quaternion rotation = transform.Rotation() * Quaternion::Euler(eulerOffset);
			for (const auto& mesh : meshes)
			{
				// Empty slots in meshes are skipped, so the list may contain null entries.
				if (mesh && sink != nullptr)
				{
					sink->DrawMesh(*mesh, origin, rotation, sizes, color, wired);
				}
			}
			break;
		}
	}
}

void ArrowGizmosDemo::Draw()
{
	DebugDraw::SetGizmoColor(color);
	if (startPoint == nullptr || endPoint == nullptr)
	{
		return;
	}
	// Without an arc point the arrow is straight; with one, the head is aimed from arcPoint to
	// endPoint instead of from startPoint.
	if (arcPoint == nullptr)
	{
		GizmosUtils::DrawWireArrow(startPoint->Position(), endPoint->Position(), arrowHeadSize);
	}
	else
	{
		GizmosUtils::DrawWireArrow(startPoint->Position(), arcPoint->Position(), endPoint->Position(), arrowHeadSize,
		                           8);
	}
}

} // namespace OlvernLib::Tools
