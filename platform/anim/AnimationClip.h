#pragma once

#include "platform/core/AnimationCurve.h"

#include <string>
#include <vector>

namespace platform::core
{
class SceneObject;
}

namespace platform::anim
{

/// What a curve drives: a float on the object at Path below the animator's object ("" is that object itself).
/// Component "Transform" with Property localPosition.x|y|z, localEulerAngles.x|y|z or localScale.x|y|z; any other
/// Component is a registered component type's short name and Property one of its float fields (field registry).
struct CurveBinding
{
	std::string Path;
	std::string Component;
	std::string Property;

	bool operator==(const CurveBinding&) const = default;
};

/// One curve of a clip.
struct ClipCurve
{
	CurveBinding Binding;
	core::AnimationCurve Curve;
};

/// A call made when playback passes Time (seconds) of the clip: FunctionName names a registered handler.
struct AnimationEvent
{
	float Time = 0.0f;
	std::string FunctionName;
	std::string StringParameter;
	float FloatParameter = 0.0f;
	int IntParameter = 0;
};

/// Curves over component fields and transforms, plus events. Read-only once shared with animators.
struct AnimationClip
{
	std::string Name;
	/// Seconds. [Limit: > 0 for clips that advance; 0 holds the first frame]
	float Length = 1.0f;
	bool Loop = false;
	std::vector<ClipCurve> Curves;
	/// Any order; fired in time order.
	std::vector<AnimationEvent> Events;
};

/// Reads the float of binding below root; false when the object, component or property is missing.
bool ReadBinding(core::SceneObject& root, const CurveBinding& binding, float& value);
/// Writes value to binding below root; false when the object, component or property is missing.
bool WriteBinding(core::SceneObject& root, const CurveBinding& binding, float value);

} // namespace platform::anim
