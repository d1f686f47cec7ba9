#pragma once

#include "libs/utils/Event.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"

#include <vector>

namespace platform::core
{
class SceneObject;
}

namespace OlvernLib::Tools
{

/// One float that several requesters ask to take a value: the minimum or maximum of the live requests wins
/// (defaultValue when none), and the value moves towards it each frame by at most
/// softingSpeed * deltaTime * softingCurve(t), t = distance / softingReferenceDelta clamped to 0..1 (the curve
/// factor is 1 without a curve; t is 0 when softingReferenceDelta is 0). Main thread only.
class FloatValueController : public platform::core::Component
{
public:
	enum class TargetResolving
	{
		Minimum = 0,
		Maximum = 1,
	};

	/// One requester's value; requests compare equal when they come from the same source.
	struct Request
	{
		const platform::core::SceneObject* source = nullptr;
		float value = 0.0f;

		friend bool operator==(const Request& a, const Request& b) { return a.source == b.source; }
	};

	static constexpr int DefaultRequestsCapacity = 4;

	float defaultValue = 0.0f;
	TargetResolving targetResolving = TargetResolving::Minimum;
	float softingSpeed = 1.0f;
	float softingReferenceDelta = 0.5f;
	platform::core::AnimationCurve softingCurve;
	/// Raised with the new value after each change.
	Event<float> OnValueChanged;

	float Value() const { return value; }
	/// Updates source's request in place, or appends a new one.
	void RequestValue(const platform::core::SceneObject& source, float requested);
	/// Removes source's request, if any.
	void UnrequestValue(const platform::core::SceneObject& source);
	/// The value the controller moves towards now.
	float Target() const;
	/// Live requests in the order of their first request.
	const std::vector<Request>& Requests() const { return requests; }

	void Awake() override;
	void Update() override;

	/// One approach step of deltaTime seconds (what Update does with the frame's game time).
	void Advance(float deltaTime);

private:
	float StepLength(float distance, float deltaTime) const;

	float value = 0.0f;
	std::vector<Request> requests;
};

} // namespace OlvernLib::Tools
