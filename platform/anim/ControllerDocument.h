#pragma once

#include "platform/anim/AnimatorController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace platform::anim
{

/// The closed registry of state behaviour names that controller documents may attach. Main thread, start-up.
class StateBehaviourTypes
{
public:
	using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

	/// Registers name. Asserts when it is already registered or factory is empty.
	static void Register(std::string_view name, Factory factory);
	/// The factory of name; nullptr when not registered.
	static const Factory* Find(std::string_view name);
};

/// Reads an animator controller document:
///
///     {"parameters": [{"name": "Attack", "type": "Trigger", "default": 0}],
///      "clips": [{"name": "idle", "length": 1, "loop": true,
///                 "curves": [{"path": "", "component": "Glow", "property": "intensity", "keys": [[0, 0, 0, 0]]}],
///                 "events": [{"time": 0.5, "function": "OnHit", "string": "", "float": 0, "int": 0}]}],
///      "layers": [{"name": "Base", "weight": 1, "blending": "Override", "ikPass": false, "defaultState": "Idle",
///                  "states": [{"name": "Idle", "clip": "idle", "speed": 1, "behaviours": ["Footsteps"]},
///                             {"name": "Move", "blendTree": {"type": "Simple1D", "parameter": "Speed",
///                               "children": [{"clip": "idle", "threshold": 0}, {"clip": "run", "threshold": 1}]}},
///                             {"name": "Strafe", "blendTree": {"type": "FreeformCartesian2D", "parameter": "MoveX",
///                               "parameterY": "MoveZ", "children": [{"clip": "run", "position": [0, 1]}]}}],
///                  "transitions": [{"from": "Idle", "to": "Attack", "exitTime": 0.9, "duration": 0.1,
///                                   "conditions": [{"parameter": "Attack", "mode": "If", "threshold": 0}]}]}]}
///
/// Keys are [time, value, inTangent, outTangent]; "from" may be "Any"; "exitTime" is optional (no exit time when
/// absent). Types: Float, Int, Bool, Trigger; modes: If, IfNot, Greater, Less, Equals, NotEqual; blending: Override,
/// Additive; blend trees: Simple1D (children with non-decreasing "threshold") or FreeformCartesian2D (children with
/// "position" [x, y]), over Float parameters; a state has a clip or a blend tree, not both. Curves on path "" of
/// Transform localPosition / localEulerAngles are root motion. None with a logged error naming origin on any
/// problem: malformed JSON, a missing or mistyped member, an unknown clip, state, parameter or behaviour name, a
/// blend tree without children or on a parameter that is not a float.
std::optional<AnimatorController> ParseAnimatorController(std::string_view json, std::string_view origin);

/// ParseAnimatorController of the resource at resourcePath (.json under data/); nullptr when missing, refused or
/// invalid (logged).
std::shared_ptr<const AnimatorController> LoadAnimatorController(std::string_view resourcePath);

} // namespace platform::anim
