#pragma once

#include "platform/tween/TweenSystem.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace OlvernLib::UI::Testing
{

/// The UI fixture (headless frame loop, UI pass, one 1920x1080 canvas) with a tween system.
class ToolkitFixture : public platform::ui::testing::UiFixture
{
protected:
	/// Frames of 1/60 s until seconds have passed.
	void StepSeconds(double seconds) { app.StepFor(seconds); }

	platform::tween::TweenSystem tweens;
};

} // namespace OlvernLib::UI::Testing
