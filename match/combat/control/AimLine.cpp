/*
 * Builds a small object tree for an aim line and places it again each frame. The factory wires an
 * AimLine component to the renderer, marker and start transform it has just created, and leaves
 * the distance at its default of 0, so nothing shows until a caller sets one. Each late update
 * then casts one ray and derives both the end of the line and the marker from the same hit.
 */
#include "match/combat/control/AimLine.h"

#include "libs/utils/LayerInfo.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Disc.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"

#include <array>
#include <memory>
#include <vector>

namespace Zarnok
{

namespace
{
using platform::math::Color;
using platform::math::Vector3;

const Color LineColor{1.0f, 0.15f, 0.1f, 0.7f};
constexpr float LineWidth = 0.08f;
constexpr float MarkerRadius = 0.15f;
} // namespace

AimLine& AimLine::CreateUnder(platform::core::SceneObject& parent, Vector3 localStart)
{
	platform::core::SceneObject& lineObject = platform::core::SceneObject::Create("AimLine", &parent);
	platform::core::SceneObject& start = platform::core::SceneObject::Create("Start", &lineObject);
	start.GetTransform().SetLocalPosition(localStart);
	platform::render::LineRenderer& line = lineObject.AddComponent<platform::render::LineRenderer>();
	line.SetPositionCount(2);
	line.SetStartWidth(LineWidth);
	line.SetEndWidth(LineWidth);
	line.SetColors(LineColor, LineColor);
	if (const platform::render::Shader* shader = platform::render::Shader::Find("Zarnok/Transparent"))
	{
		// Without the shader the renderer keeps the material it already has, and the rest of the
		// line is still built.
		line.SetSharedMaterial(std::make_shared<platform::render::Material>(*shader));
	}
	platform::core::SceneObject& marker = platform::core::SceneObject::Create("Aim", &lineObject);
	marker.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
	platform::render::Disc& disc = marker.AddComponent<platform::render::Disc>();
	disc.SetRadius(MarkerRadius);
	disc.SetColor(LineColor);
	marker.SetActive(false);

	AimLine& aim = lineObject.AddComponent<AimLine>();
	aim.lineRenderer = &line;
	aim.aimObj = &marker;
	aim.layerMask = LayerInfo::Units().mask | LayerInfo::Default().mask | LayerInfo::Terrain().mask;
	aim.startPoint = &start.GetTransform();
	aim.aimOffset = 0.05f;
	aim.carrier = &parent.GetTransform();
	return aim;
}

void AimLine::LateUpdate()
{
	Refresh();
}

void AimLine::Refresh()
{
	// These pointers are public and are still null on a component added without CreateUnder.
	if (startPoint == nullptr || lineRenderer == nullptr || aimObj == nullptr)
	{
		return;
	}
	lineRenderer->SetEnabled(distance > 0.0f);
	if (distance <= 0.0f)
	{
		aimObj->SetActive(false);
		return;
	}
	const Vector3 start = startPoint->Position();
	const Vector3 forward = startPoint->Forward();
	// Points into hits below, so it is valid only while that list lives unchanged.
	const platform::physics::RaycastHit* hit = nullptr;
	const std::vector<platform::physics::RaycastHit> hits = platform::physics::Physics::RaycastAll(
		start, forward, distance, layerMask, platform::physics::QueryTriggerInteraction::Collide);
	for (const platform::physics::RaycastHit& candidate : hits)
	{
		if (carrier == nullptr || candidate.collider == nullptr ||
		    !candidate.collider->GetTransform().IsChildOf(*carrier))
		{
			hit = &candidate;
			break;
		}
	}
	// With distance 8, a hit 5 units along the ray ends the line at 5; without a hit it ends at 8.
	const Vector3 end = hit ? hit->point : start + forward * distance;
	const std::array<Vector3, 2> points{start, end};
	lineRenderer->SetPositions(points);
	aimObj->SetActive(hit != nullptr);
	if (hit)
	{
		// Pulled back along the ray so the disc does not coincide with the surface: a hit at 5
		// with offset 0.05 puts it at 4.95.
		aimObj->GetTransform().SetPosition(hit->point - forward * aimOffset);
	}
}

} // namespace Zarnok
