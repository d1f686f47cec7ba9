/*
 * Runs an engine frame by frame without a window. A step moves the manual clock forward first and
 * then steps the engine, so the frame sees its own delta, and StepFor and StepUntil repeat that
 * step.
 */
#include "platform/core/HeadlessApp.h"

#include "platform/core/internal/TimeState.h"

namespace platform::core
{

HeadlessApp::HeadlessApp() : engine(clock), previous(Engine::SetCurrent(&engine)) {}

HeadlessApp::~HeadlessApp()
{
	Engine::SetCurrent(previous);
}

void HeadlessApp::Step()
{
	clock.Advance(DefaultFrameNanoseconds());
	engine.Step();
}

void HeadlessApp::Step(double seconds)
{
	clock.AdvanceSeconds(seconds);
	engine.Step();
}

int HeadlessApp::StepFor(double seconds)
{
	const std::int64_t frame = DefaultFrameNanoseconds();
	const std::int64_t total = SecondsToNanoseconds(seconds);
	// Rounds up to whole frames: at 60 frames a second, 0.04 s is about 2.4 frames and runs 3.
	const std::int64_t frames = total <= 0 ? 0 : (total + frame - 1) / frame;
	for (std::int64_t i = 0; i < frames; ++i)
	{
		Step();
	}
	return static_cast<int>(frames);
}

bool HeadlessApp::StepUntil(const std::function<bool()>& predicate, int maxFrames)
{
	for (int i = 0; i < maxFrames; ++i)
	{
		if (predicate())
		{
			return true;
		}
		Step();
	}
	return predicate();
}

std::int64_t HeadlessApp::DefaultFrameNanoseconds() const
{
	const int rate = engine.Clocks().TargetFrameRate();
	return SecondsToNanoseconds(1.0 / (rate > 0 ? rate : 60));
}

} // namespace platform::core
