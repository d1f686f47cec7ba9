/*
 * Fades a page through its canvas group's alpha and switches the object on or off with it.
 * SetSelected sets the page up on first use, starts or skips the fade, and then calls a selection
 * hook only if the state changed.
 */
#include "ui/framework/widgets/TabContent.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/widgets/DampedAlpha.h"

namespace Tools::UI::TabGroup
{

void TabContent::SetSelected(bool value, bool immediate)
{
	const bool was = selected;
	// The page may be selected before its Start has run, so the canvas group is looked up here if
	// needed.
	Initialize();
	selected = value;
	Animate(value ? 1.0f : 0.0f, immediate);
	if (!was && value)
	{
		OnSelected();
	}
	else if (was && !value)
	{
		OnDeselected();
	}
}

void TabContent::Initialize()
{
	if (initialized)
	{
		return;
	}
	initialized = true;
	if (platform::ui::RectTransform* rect = platform::ui::RectOf(Object()))
	{
		rect->SetAnchoredPosition({0.0f, 0.0f});
	}
	canvasGroup = GetComponent<platform::ui::CanvasGroup>();
	OnInitialize();
}

void TabContent::Animate(float target, bool immediate)
{
	targetAlpha = target;
	if (routine.IsValid())
	{
		StopRoutine(routine);
		routine = {};
	}
	if (immediate)
	{
		currentAlpha = target;
		Apply(target);
		return;
	}
	if (currentAlpha == target)
	{
		return;
	}
	// Apply switched the page off at alpha 0, so it is turned on again before the fade routine
	// starts.
	Object().SetActive(true);
	routine = StartRoutine(DampAlpha(currentAlpha, targetAlpha, Damping, [this](float alpha) { Apply(alpha); }));
}

void TabContent::Apply(float alpha)
{
	if (canvasGroup)
	{
		canvasGroup->SetAlpha(alpha);
	}
	Object().SetActive(alpha != 0.0f);
}

} // namespace Tools::UI::TabGroup
