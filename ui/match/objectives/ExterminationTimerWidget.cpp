/*
 * Polls the extermination countdown in every late update and redraws the label when the whole
 * second differs from the last one. RoundedCountdown supplies the number, lastTimer keeps it, and
 * UpdateDisplay turns it into text and colour. Awake looks up the manager and the colour designs;
 * without the first the timer reads 0, without the second the label keeps its colour.
 */
#include "ui/match/objectives/ExterminationTimerWidget.h"

#include "match/world/ExterminationManager.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/meta/TextColorsDesignsContainer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Zarnok::UI
{

namespace
{

/// 99 hours and a bit: far beyond any raid, and exactly representable as a float.
constexpr float LongestShownSeconds = 360000.0f;

bool WithinSpan(int value, const NotificationSettings& settings)
{
	return settings.span.x <= value && value <= settings.span.y;
}

} // namespace

void ExterminationTimerWidget::UpdateDisplay()
{
	TextColorId colorId = TextColorId::Generic;
	if (const ExterminationManager* countdown = extermination.Get())
	{
		// Warning is tested first, so it wins for a second that lies in both spans.
		if (WithinSpan(lastTimer, countdown->warningSettings))
		{
			colorId = TextColorId::Warning;
		}
		else if (WithinSpan(lastTimer, countdown->dangerSettings))
		{
			colorId = TextColorId::Error;
		}
	}
	platform::ui::Text* label = valueText.Get();
	if (label == nullptr)
	{
		return;
	}
	label->SetText(FormatTime(lastTimer));
	if (textColorsDesigns != nullptr)
	{
		if (const TextColorDesign* design = textColorsDesigns->GetByIdOrDefault(colorId))
		{
			label->SetColor(design->Color());
		}
	}
}

std::string ExterminationTimerWidget::FormatTime(int seconds)
{
	// For example, 3725 s gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, shown as "1:02:05"; 65
	// s gives "01:05".
	const int hours = seconds / 3600;
	const int minutes = seconds / 60 % 60;
	// Even the largest int, 596523 hours and some minutes, needs 12 characters and the terminator.
	char text[24];
	if (hours > 0)
	{
		std::snprintf(text, sizeof text, "%d:%02d:%02d", hours, minutes, seconds % 60);
	}
	else
	{
		std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds % 60);
	}
	return text;
}

void ExterminationTimerWidget::Awake()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	if (container.IsRegistred<ExterminationManager>())
	{
		// Only a handle is kept, so the widget does not prolong the manager's life; the colour
		// designs are held by shared pointer instead.
		extermination = container.Resolve<ExterminationManager>().get();
	}
	if (container.IsRegistred<TextColorsDesignsContainer>())
	{
		textColorsDesigns = container.Resolve<TextColorsDesignsContainer>();
	}
}

void ExterminationTimerWidget::OnEnable()
{
	// Draws without comparing, so the label is right after enabling even when the second equals
	// the initial 0.
	lastTimer = RoundedCountdown();
	UpdateDisplay();
}

void ExterminationTimerWidget::LateUpdate()
{
	const int timer = RoundedCountdown();
	if (timer != lastTimer)
	{
		lastTimer = timer;
		UpdateDisplay();
	}
}

// The clamp has to precede the cast, because converting a float outside int's range is undefined.
// The largest float ends as 360000, shown as "100:00:00", and a negative countdown as 0. Halves go
// to the even side: 2.5 gives 2, 3.5 gives 4.
int ExterminationTimerWidget::RoundedCountdown() const
{
	const ExterminationManager* countdown = extermination.Get();
	if (countdown == nullptr)
	{
		return 0;
	}
	// nearbyint rounds half to even in the default rounding mode.
	return static_cast<int>(std::nearbyint(std::clamp(countdown->CountdownTimer(), 0.0f, LongestShownSeconds)));
}

} // namespace Zarnok::UI
