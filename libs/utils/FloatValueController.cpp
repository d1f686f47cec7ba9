/*
 * Moves one float towards a target chosen from competing requests. RequestValue and UnrequestValue
 * edit the list; each Update recomputes the target from it, takes one limited step and raises
 * OnValueChanged if a step was taken.
 */
#include "libs/utils/FloatValueController.h"

#include "libs/utils/FloatExtensions.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace OlvernLib::Tools
{

void FloatValueController::Awake()
{
	value = defaultValue;
	requests.clear();
	requests.reserve(DefaultRequestsCapacity);
}

void FloatValueController::RequestValue(const platform::core::SceneObject& source, float requested)
{
	const Request request{&source, requested};
	const auto found = std::find(requests.begin(), requests.end(), request);
	if (found != requests.end())
	{
		found->value = requested;
	}
	else
	{
		requests.push_back(request);
	}
}

void FloatValueController::UnrequestValue(const platform::core::SceneObject& source)
{
	// Equality looks only at the source, so the 0.0f here plays no part in the match.
	const auto found = std::find(requests.begin(), requests.end(), Request{&source, 0.0f});
	if (found != requests.end())
	{
		requests.erase(found);
	}
}

float FloatValueController::Target() const
{
	if (requests.empty())
	{
		return defaultValue;
	}
	float target = requests.front().value;
	for (const Request& request : requests)
	{
		const bool wins = targetResolving == TargetResolving::Maximum ? request.value > target : request.value < target;
		if (wins)
		{
			target = request.value;
		}
	}
	return target;
}

void FloatValueController::Update()
{
	Advance(platform::core::Time::DeltaTime());
}

float FloatValueController::StepLength(float distance, float deltaTime) const
{
	float factor = 1.0f;
	if (softingCurve.Length() > 0)
	{
		// With a reference delta of 0.5, a distance of 0.25 gives t = 0.5, and anything from 0.5
		// up gives 1.
		const float t = softingReferenceDelta == 0.0f ? 0.0f : std::clamp(distance / softingReferenceDelta, 0.0f, 1.0f);
		factor = softingCurve.Evaluate(t);
	}
	return softingSpeed * deltaTime * factor;
}

void FloatValueController::Advance(float deltaTime)
{
	const float target = Target();
	if (Extensions::FloatExtensions::Approximately(target, value))
	{
		return;
	}
	const float step = StepLength(std::fabs(target - value), deltaTime);
	// Written as a negation so that a NaN step is rejected along with zero and negative ones.
	if (!(step > 0.0f))
	{
		return;
	}
	// Clamping to target prevents overshoot: from 0.9 towards 1.0 with a step of 0.3 the value
	// lands on 1.0.
	value = target > value ? std::min(value + step, target) : std::max(value - step, target);
	OnValueChanged.Raise(value);
}

} // namespace OlvernLib::Tools
