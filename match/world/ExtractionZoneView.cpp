/*
 * Shows a zone's capture state through a lamp colour and a turning cap. The zone's enter and exit
 * events lead to TryTransition, which counts the living contestants, recolours the lamp at once
 * and sets the cap's target and speed. Update then turns the cap until it rests. Detach must run
 * before the view goes, as the handlers hold a bare pointer to it.
 */
#include "match/world/ExtractionZoneView.h"

#include "match/world/ExtractionZone.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>

namespace Zarnok
{

namespace
{

// A unit without a vitality component counts as living; a null entry does not.
bool Lives(const Unit* unit)
{
	return unit != nullptr && (unit->Vitality() == nullptr || unit->Vitality()->IsAlive());
}

/// Exactly one living contestant, and the first living one is no mob.
bool ExtractionInProgress(const ExtractionZone& zone)
{
	const Unit* first = nullptr;
	int living = 0;
	for (const ContestData& entry : zone.ContestDatas())
	{
		if (Lives(entry.unit))
		{
			first = first != nullptr ? first : entry.unit;
			++living;
		}
	}
	// The count is tested first because first is null when nobody lives.
	return living == 1 && first->UnitType() != Unit::UnitAssignmentType::Mob;
}

} // namespace

void ExtractionZoneView::Attach(ExtractionZone& attached)
{
	// Leaves the earlier zone first, or its events would keep driving this view.
	Detach();
	zone = &attached;
	if (platform::core::SceneObject* lid = cap.Get())
	{
		capRest = lid->GetTransform().LocalEulerAngles();
	}
	GetTransform().SetParent(&attached.GetTransform(), true);
	entersHandler =
		attached.onUnitEntersBounds.AddCallable([this](Objective&, Unit&) { TryTransition(false, false); });
	exitsHandler = attached.onUnitExitsBounds.AddCallable([this](Objective&, Unit&) { TryTransition(false, false); });
	// Forced because somebodyExtracting may already equal the zone's state, and the early return
	// would then leave lamp and cap as they were.
	TryTransition(true, true);
}

void ExtractionZoneView::TryTransition(bool immediately, bool force)
{
	const ExtractionZone* shown = zone.Get();
	const bool extracting = shown != nullptr && ExtractionInProgress(*shown);
	if (extracting == somebodyExtracting && !force)
	{
		return;
	}
	somebodyExtracting = extracting;
	TransitLight(extracting);
	capTarget = extracting ? capOpenedRotation : capClosedRotation;
	const float duration = extracting ? capOpenDuration : capCloseDuration;
	if (immediately || duration <= 0.0f)
	{
		SetCapAngle(capTarget);
		capSpeed = 0.0f;
		return;
	}
	// The speed comes from the full span, so with the defaults it is 110 / 0.6, about 183 degrees
	// a second, to open and 275 to close. A turn reversed halfway takes only half its duration.
	capSpeed = std::abs(capOpenedRotation - capClosedRotation) / duration;
}

void ExtractionZoneView::TransitLight(bool extracting)
{
	platform::render::MeshRenderer* light = lightRenderer.Get();
	if (light == nullptr || light->GetMaterial() == nullptr)
	{
		return;
	}
	const std::shared_ptr<platform::render::Material> material = light->GetMaterial();
	material->SetColor("_Color", extracting ? extractionLightColor : usualLightColor);
	material->SetColor("_EmissionColor", extracting ? extractionLightEmissionColor : usualLightEmissionColor);
}

void ExtractionZoneView::Update()
{
	if (capSpeed <= 0.0f)
	{
		return;
	}
	const float step = capSpeed * platform::core::Time::DeltaTime();
	const float left = capTarget - capAngle;
	// The last step lands exactly on the target; a full step could overshoot and swing around it.
	if (std::abs(left) <= step)
	{
		SetCapAngle(capTarget);
		capSpeed = 0.0f;
		return;
	}
	SetCapAngle(capAngle + (left > 0.0f ? step : -step));
}

void ExtractionZoneView::SetCapAngle(float angle)
{
	capAngle = angle;
	if (platform::core::SceneObject* lid = cap.Get())
	{
		lid->GetTransform().SetLocalEulerAngles({angle, capRest.y, capRest.z});
	}
}

void ExtractionZoneView::Detach()
{
	// A null handle means there is no zone left to unsubscribe from.
	if (ExtractionZone* attached = zone.Get())
	{
		attached->onUnitEntersBounds.Remove(entersHandler);
		attached->onUnitExitsBounds.Remove(exitsHandler);
	}
	zone = nullptr;
}

void ExtractionZoneView::OnDestroy()
{
	Detach();
}

} // namespace Zarnok
