/*
 * Shows a mob's health and fades the marker by the time its entry has left. Bind attaches the
 * widget to the entry and to the unit's vitality; health events then move the bar, while
 * LateUpdate sets the alpha each frame. Unsubscribe undoes both links and serves rebinding,
 * unbinding and destruction.
 */
#include "ui/match/markers/MobHUDMarkerWidget.h"

#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/framework/toolkit/Bar.h"
#include "ui/match/markers/BarFill.h"
#include "ui/match/markers/HUDMarkersDesignContainer.h"
#include "ui/match/markers/MobHUDMarkerEntry.h"

#include <algorithm>

namespace Zarnok::UI
{

// t counts down, so small values are the fade-out and values near the lifespan the fade-in. With a
// lifespan of 4 and a fade of 1, t = 3.75 and t = 0.25 both evaluate the ease at 0.25, and t = 2
// gives 1. The fade > 0 tests avoid dividing by zero.
float MobHUDMarkerWidget::Alpha(const HUDMarkersDesignContainer& markers, float t)
{
	const float lifespan = markers.MobsMarkersLifespan();
	const float fade = markers.MobsMarkersFadeTime();
	const platform::core::AnimationCurve& ease = markers.MobsMarkersFadeEase();
	if (t >= 0.0f && t <= fade)
	{
		return ease.Evaluate(fade > 0.0f ? std::clamp(t / fade, 0.0f, 1.0f) : 0.0f);
	}
	if (t >= lifespan - fade && t <= lifespan)
	{
		return ease.Evaluate(fade > 0.0f ? std::clamp((lifespan - t) / fade, 0.0f, 1.0f) : 0.0f);
	}
	return 1.0f;
}

void MobHUDMarkerWidget::OnAllocated()
{
	design = HUDMarkersDesignContainer::Resolve();
}

void MobHUDMarkerWidget::Bind(OlvernLib::UI::MarkerEntry& markerEntry)
{
	// Must come before entry is set, since Unsubscribe clears it.
	Unsubscribe();
	if (design == nullptr)
	{
		design = HUDMarkersDesignContainer::Resolve();
	}
	entry = dynamic_cast<MobHUDMarkerEntry*>(&markerEntry);
	// Sets the alpha at once, so a reused widget does not keep its last one until LateUpdate.
	ApplyLifetime();
	const Unit* unit = markerEntry.Object().GetComponent<Unit>();
	vitality = unit != nullptr ? unit->Vitality() : nullptr;
	if (VitalityComponent* component = vitality.Get())
	{
		healthPctLast = component->NormalizedHealth();
		healthHandler = platform::runtime::BindMethod<&MobHUDMarkerWidget::RefreshHealth>(this);
		component->OnHealthChanged.Add(healthHandler);
		RefreshHealth(component->CurrentHealth());
	}
}

void MobHUDMarkerWidget::Unbind(OlvernLib::UI::MarkerEntry& /*entry*/)
{
	Unsubscribe();
}

void MobHUDMarkerWidget::Unsubscribe()
{
	entry = nullptr;
	if (VitalityComponent* component = vitality.Get())
	{
		component->OnHealthChanged.Remove(healthHandler);
	}
	vitality = nullptr;
}

void MobHUDMarkerWidget::ApplyLifetime()
{
	const MobHUDMarkerEntry* bound = entry.Get();
	platform::ui::CanvasGroup* group = graphicsGroup.Get();
	if (bound != nullptr && group != nullptr && design != nullptr)
	{
		group->SetAlpha(Alpha(*design, bound->lifetime));
	}
}

void MobHUDMarkerWidget::RefreshHealth(int32_t /*health*/)
{
	if (OlvernLib::UI::Bar* bar = healthBar.Get(); bar != nullptr && vitality)
	{
		// Relies on Bind, which looks up the design before adding this handler.
		FillMarkerBar(vitality->NormalizedHealth(), *bar, healthPctLast, design->MinBarAnimationPercentage());
	}
}

} // namespace Zarnok::UI
