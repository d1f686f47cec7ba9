/*
 * Forwards icon and label changes to whichever part is present, and runs the number count as a
 * routine that writes through SetLabelText. countRoutine identifies the running count, so that a
 * new AnimateCount can stop it.
 */
#include "ui/framework/widgets/GUIIconedLabel.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/runtime/Rounding.h"

#include <algorithm>

namespace Zarnok::UI
{

void GUIIconedLabel::SetParts(platform::ui::Image* iconImage, platform::ui::Text* text)
{
	icon = iconImage;
	label = text;
}

void GUIIconedLabel::SetIconSprite(std::shared_ptr<const platform::ui::Sprite> sprite)
{
	if (icon)
	{
		icon->SetSprite(std::move(sprite));
	}
}

void GUIIconedLabel::SetIconColor(platform::math::Color color)
{
	if (icon)
	{
		icon->SetColor(color);
	}
}

bool GUIIconedLabel::IconEnabled() const
{
	// A missing icon counts as not enabled.
	return icon && icon->Object().ActiveSelf();
}

void GUIIconedLabel::SetLabelText(std::string_view text)
{
	if (label)
	{
		label->SetText(text);
	}
}

void GUIIconedLabel::SetLabelColor(platform::math::Color color)
{
	if (label)
	{
		label->SetColor(color);
	}
}

bool GUIIconedLabel::LabelEnabled() const
{
	return label && label->Object().ActiveSelf();
}

void GUIIconedLabel::AnimateCount(int a, int b, float duration)
{
	// Two counts running together would both write the label each frame.
	if (countRoutine.IsValid())
	{
		StopRoutine(countRoutine);
	}
	countRoutine = StartRoutine(Count(a, b, duration));
}

platform::core::Routine GUIIconedLabel::Count(int a, int b, float duration)
{
	// A duration of zero or less skips the loop, so b appears at once and the division below never
	// sees zero.
	for (float t = 0.0f; t < duration; t += platform::core::Time::DeltaTime())
	{
		const double progress = std::clamp(static_cast<double>(t) / static_cast<double>(duration), 0.0, 1.0);
		// From 10 to 20 over 2 s, t = 0.5 gives progress 0.25 and value 12.5, shown as 12 because
		// the half goes to the even number.
		const double value = static_cast<double>(a) + progress * static_cast<double>(b - a);
		SetLabelText(std::to_string(static_cast<int>(platform::runtime::RoundHalfToEven(value, 0))));
		co_await platform::core::WaitFrame{};
	}
	// The loop ends without showing t = duration, so the exact end value is written here.
	SetLabelText(std::to_string(b));
	countRoutine = {};
}

} // namespace Zarnok::UI
