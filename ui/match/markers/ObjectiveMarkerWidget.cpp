/*
 * Drives the widget of an objective marker: binding writes the hint and plays the pop-up, a mode
 * switch shows or hides the pin, and angle updates turn it. Awake fetches the localisation that
 * Bind reads, so a Bind before it shows the raw key. A template part that is not set just has its
 * step skipped.
 */
#include "ui/match/markers/ObjectiveMarkerWidget.h"

#include "platform/core/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/tweeners/UITweenerGroup.h"
#include "ui/match/markers/ObjectiveMarkerEntry.h"

namespace Zarnok::UI
{

void ObjectiveMarkerWidget::Awake()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	if (container.IsRegistred<TavrikLib::Localization::ILocalization>())
	{
		localization = container.Resolve<TavrikLib::Localization::ILocalization>();
	}
}

void ObjectiveMarkerWidget::Bind(OlvernLib::UI::MarkerEntry& entry)
{
	// An entry of another kind leaves the hint text as it was, while the pop-up still plays.
	const auto* objective = dynamic_cast<const ObjectiveMarkerEntry*>(&entry);
	if (platform::ui::Text* hint = hintText.Get(); hint != nullptr && objective != nullptr)
	{
		hint->SetText(localization != nullptr ? localization->Get(objective->hintLocKey) : objective->hintLocKey);
	}
	if (UITweenerGroup* popUp = popUpAnimator.Get())
	{
		popUp->PlaySingle();
	}
}

void ObjectiveMarkerWidget::SwitchMode(OlvernLib::UI::MarkerModes mode)
{
	HUDMarkerWidget::SwitchMode(mode);
	if (platform::ui::RectTransform* pin = pinPivot.Get())
	{
		// An exact comparison, not a flag test: a value combining several modes hides the pin.
		pin->Object().SetActive(mode == OlvernLib::UI::MarkerModesCompass);
	}
}

void ObjectiveMarkerWidget::DisplayAngle(float angle)
{
	if (platform::ui::RectTransform* pin = pinPivot.Get())
	{
		// The sign is flipped, so an angle of 90 becomes a z rotation of -90.
		pin->SetLocalRotation(platform::math::Quaternion::Euler(0.0f, 0.0f, -angle));
	}
}

} // namespace Zarnok::UI
