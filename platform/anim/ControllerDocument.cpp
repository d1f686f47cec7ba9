/*
 * Turns the JSON text of an animator controller into an AnimatorController and keeps the registry
 * of state behaviour factories that such a document can name. Data flows one way: parameters are
 * read first, then clips into a name map, then layers, because states look up clips and both blend
 * trees and conditions look up parameters. The readers report a problem by throwing, and
 * ParseAnimatorController is the one place that catches, logs and returns nullopt, so a caller
 * gets a complete controller or none. Behaviours must be registered before a document naming them
 * is parsed.
 */
#include "platform/anim/ControllerDocument.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <stdexcept>
#include <string>

namespace platform::anim
{
namespace
{

using Json = nlohmann::json;

// Derives from std::runtime_error so that the single std::exception handler in
// ParseAnimatorController takes it together with the exceptions of the JSON library.
class DocumentError : public std::runtime_error
{
public:
	using std::runtime_error::runtime_error;
};

// The map is a function-local static, built on first use, so Register also works from static
// initialisers that run before those of this source file. std::less<> lets it be searched by
// string_view without building a string.
std::map<std::string, StateBehaviourTypes::Factory, std::less<>>& Behaviours()
{
	static std::map<std::string, StateBehaviourTypes::Factory, std::less<>> behaviours;
	return behaviours;
}

// Maps a JSON string to an enum value by a linear, case-sensitive search, so "float" does not
// match "Float". A value that is not a string throws from get; what only words the error message.
template <class E, std::size_t N>
E Named(const Json& value, const std::array<std::pair<std::string_view, E>, N>& names, std::string_view what)
{
	const std::string text = value.get<std::string>();
	for (const auto& [name, entry] : names)
	{
		if (name == text)
		{
			return entry;
		}
	}
	throw DocumentError("unknown " + std::string(what) + " '" + text + "'");
}

// The size in the type of these tables must equal the number of rows. A spare slot would be filled
// with an empty name, which Named would then accept.
constexpr std::array<std::pair<std::string_view, AnimatorParameterType>, 4> ParameterTypes{{
	{"Float", AnimatorParameterType::Float},
	{"Int", AnimatorParameterType::Int},
	{"Bool", AnimatorParameterType::Bool},
	{"Trigger", AnimatorParameterType::Trigger},
}};

constexpr std::array<std::pair<std::string_view, ConditionMode>, 6> ConditionModes{{
	{"If", ConditionMode::If},
	{"IfNot", ConditionMode::IfNot},
	{"Greater", ConditionMode::Greater},
	{"Less", ConditionMode::Less},
	{"Equals", ConditionMode::Equals},
	{"NotEqual", ConditionMode::NotEqual},
}};

constexpr std::array<std::pair<std::string_view, LayerBlending>, 2> Blendings{{
	{"Override", LayerBlending::Override},
	{"Additive", LayerBlending::Additive},
}};

constexpr std::array<std::pair<std::string_view, BlendTreeType>, 2> BlendTreeTypes{{
	{"Simple1D", BlendTreeType::Simple1D},
	{"FreeformCartesian2D", BlendTreeType::FreeformCartesian2D},
}};

using ClipMap = std::map<std::string, std::shared_ptr<AnimationClip>>;

// States and blend tree children that name the same clip share one AnimationClip object. The text
// in user tells the reader of the log which element held the bad name.
std::shared_ptr<AnimationClip> FindClip(const ClipMap& clips, const Json& name, const std::string& user)
{
	const auto clip = clips.find(name.get<std::string>());
	if (clip == clips.end())
	{
		throw DocumentError(user + " names an unknown clip");
	}
	return clip->second;
}

// Searches the parameters already stored in the controller, so they must be read before the
// layers. A parameter with the right name but another type is refused just like a missing one.
void RequireFloatParameter(const AnimatorController& controller, const std::string& name, const std::string& user)
{
	for (const AnimatorParameter& parameter : controller.Parameters)
	{
		if (parameter.Name == name && parameter.Type == AnimatorParameterType::Float)
		{
			return;
		}
	}
	throw DocumentError(user + " needs the float parameter '" + name + "'");
}

// The type decides which members are read: the 2D type needs parameterY and a position for each
// child, the 1D type a threshold for each child. Members belonging to the other type are ignored.
std::shared_ptr<const BlendTree> ReadBlendTree(const Json& json, const ClipMap& clips,
                                               const AnimatorController& controller, const std::string& stateName)
{
	const std::string user = "the blend tree of state '" + stateName + "'";
	auto tree = std::make_shared<BlendTree>();
	tree->Type = Named(json.at("type"), BlendTreeTypes, "blend tree type");
	const bool twoD = tree->Type == BlendTreeType::FreeformCartesian2D;
	tree->BlendParameter = json.at("parameter").get<std::string>();
	RequireFloatParameter(controller, tree->BlendParameter, user);
	if (twoD)
	{
		tree->BlendParameterY = json.at("parameterY").get<std::string>();
		RequireFloatParameter(controller, tree->BlendParameterY, user);
	}
	for (const Json& childJson : json.at("children"))
	{
		BlendTreeChild child;
		child.Clip = FindClip(clips, childJson.at("clip"), user);
		if (twoD)
		{
			const Json& position = childJson.at("position");
			// The const index operator of the JSON library does not check array bounds, so the
			// size has to be tested before the two elements are read.
			if (!position.is_array() || position.size() != 2)
			{
				throw DocumentError(user + ": a position is [x, y]");
			}
			child.Position = {position[0].get<float>(), position[1].get<float>()};
		}
		else
		{
			child.Threshold = childJson.at("threshold").get<float>();
			// Compares with the child stored just before. Thresholds 0, 0.5, 0.5 pass because
			// equal neighbours are allowed, while 0, 1, 0.5 fails at the third child.
			if (!tree->Children.empty() && child.Threshold < tree->Children.back().Threshold)
			{
				throw DocumentError(user + ": thresholds must not decrease");
			}
		}
		tree->Children.push_back(std::move(child));
	}
	if (tree->Children.empty())
	{
		throw DocumentError(user + " has no children");
	}
	return tree;
}

// Only the name is mandatory for a clip; without other members it lasts 1 second, does not loop
// and has no curves or events. Inside a curve or event, the members read with at() are required
// and throw when absent.
std::shared_ptr<AnimationClip> ReadClip(const Json& json)
{
	auto clip = std::make_shared<AnimationClip>();
	clip->Name = json.at("name").get<std::string>();
	clip->Length = json.value("length", 1.0f);
	clip->Loop = json.value("loop", false);
	for (const Json& curve : json.value("curves", Json::array()))
	{
		std::vector<core::Keyframe> keys;
		for (const Json& key : curve.at("keys"))
		{
			// Checked before the four reads below, since indexing past the end of a const JSON
			// array is undefined behaviour and not an exception.
			if (key.size() != 4)
			{
				throw DocumentError("a key is [time, value, inTangent, outTangent]");
			}
			keys.push_back({key[0].get<float>(), key[1].get<float>(), key[2].get<float>(), key[3].get<float>()});
		}
		clip->Curves.push_back({{curve.value("path", std::string()), curve.at("component").get<std::string>(),
		                         curve.at("property").get<std::string>()},
		                        core::AnimationCurve(std::move(keys))});
	}
	for (const Json& event : json.value("events", Json::array()))
	{
		clip->Events.push_back({event.at("time").get<float>(), event.at("function").get<std::string>(),
		                        event.value("string", std::string()), event.value("float", 0.0f),
		                        event.value("int", 0)});
	}
	return clip;
}

// Turns a state name into its position in layer.States, the form in which DefaultState and the
// transitions refer to states. If two states share a name, the first one is returned.
int StateIndex(const AnimatorLayer& layer, const std::string& name)
{
	for (std::size_t index = 0; index < layer.States.size(); ++index)
	{
		if (layer.States[index].Name == name)
		{
			return static_cast<int>(index);
		}
	}
	throw DocumentError("layer '" + layer.Name + "' has no state '" + name + "'");
}

// States are read before the default state and the transitions, because StateIndex can only find
// states already in the layer. Their order in the document becomes their index, so it must not be
// changed after the indices are taken.
AnimatorLayer ReadLayer(const Json& json, const ClipMap& clips, const AnimatorController& controller)
{
	AnimatorLayer layer;
	layer.Name = json.at("name").get<std::string>();
	layer.DefaultWeight = json.value("weight", 1.0f);
	// The const index operator requires the key to exist, hence the contains test instead of a
	// plain lookup.
	layer.Blending =
		json.contains("blending") ? Named(json["blending"], Blendings, "blending") : LayerBlending::Override;
	layer.IkPass = json.value("ikPass", false);
	for (const Json& stateJson : json.at("states"))
	{
		AnimatorState state;
		state.Name = stateJson.at("name").get<std::string>();
		state.Speed = stateJson.value("speed", 1.0f);
		if (stateJson.contains("clip") && stateJson.contains("blendTree"))
		{
			throw DocumentError("state '" + state.Name + "' has both a clip and a blend tree");
		}
		if (stateJson.contains("clip"))
		{
			state.Clip = FindClip(clips, stateJson["clip"], "state '" + state.Name + "'");
		}
		if (stateJson.contains("blendTree"))
		{
			state.Tree = ReadBlendTree(stateJson["blendTree"], clips, controller, state.Name);
		}
		for (const Json& behaviour : stateJson.value("behaviours", Json::array()))
		{
			const StateBehaviourTypes::Factory* factory = StateBehaviourTypes::Find(behaviour.get<std::string>());
			if (factory == nullptr)
			{
				throw DocumentError("unknown state behaviour '" + behaviour.get<std::string>() + "'");
			}
			// The state is given the factory, not an instance; no behaviour object is created
			// while the document is read.
			state.Behaviours.push_back(*factory);
		}
		layer.States.push_back(std::move(state));
	}
	// Without a defaultState member the default is index 0, the first state listed.
	layer.DefaultState = json.contains("defaultState") ? StateIndex(layer, json["defaultState"].get<std::string>()) : 0;
	for (const Json& transitionJson : json.value("transitions", Json::array()))
	{
		AnimatorTransition transition;
		const std::string from = transitionJson.at("from").get<std::string>();
		// "Any" is reserved as a source: it is tested before the state names, so a state called
		// "Any" cannot be the start of a transition. As a target it has no special meaning and
		// must be a real state name.
		transition.From = from == "Any" ? AnimatorTransition::AnyState : StateIndex(layer, from);
		transition.To = StateIndex(layer, transitionJson.at("to").get<std::string>());
		// The presence of the member is what enables the exit time. "exitTime": 0.9 gives true and
		// 0.9; without it the flag is false and ExitTime merely holds 1.
		transition.HasExitTime = transitionJson.contains("exitTime");
		transition.ExitTime = transitionJson.value("exitTime", 1.0f);
		transition.Duration = transitionJson.value("duration", 0.0f);
		for (const Json& conditionJson : transitionJson.value("conditions", Json::array()))
		{
			TransitionCondition condition{conditionJson.at("parameter").get<std::string>(),
			                              Named(conditionJson.at("mode"), ConditionModes, "condition mode"),
			                              conditionJson.value("threshold", 0.0f)};
			// Looks for the name alone, so a parameter of any type satisfies the check.
			bool known = false;
			for (const AnimatorParameter& parameter : controller.Parameters)
			{
				known = known || parameter.Name == condition.Parameter;
			}
			if (!known)
			{
				throw DocumentError("a condition names the unknown parameter '" + condition.Parameter + "'");
			}
			transition.Conditions.push_back(std::move(condition));
		}
		layer.Transitions.push_back(std::move(transition));
	}
	return layer;
}

} // namespace

void StateBehaviourTypes::Register(std::string_view name, Factory factory)
{
	core::Assert(factory != nullptr, "StateBehaviourTypes::Register: empty factory");
	core::Assert(!Behaviours().contains(name),
	             "StateBehaviourTypes: '" + std::string(name) + "' is already registered");
	// The key is a string of its own, so the buffer behind name need not outlive the call.
	Behaviours().emplace(std::string(name), std::move(factory));
}

// The returned pointer refers to the map's own element. Later registrations leave it valid, as
// inserting into a std::map does not move existing elements.
const StateBehaviourTypes::Factory* StateBehaviourTypes::Find(std::string_view name)
{
	const auto found = Behaviours().find(name);
	return found != Behaviours().end() ? &found->second : nullptr;
}

std::optional<AnimatorController> ParseAnimatorController(std::string_view json, std::string_view origin)
{
	try
	{
		// Throws on malformed text. A root that is valid JSON but not an object throws from the
		// value call below.
		const Json document = Json::parse(json);
		AnimatorController controller;
		controller.Name = std::string(origin);
		for (const Json& parameter : document.value("parameters", Json::array()))
		{
			controller.Parameters.push_back({parameter.at("name").get<std::string>(),
			                                 Named(parameter.at("type"), ParameterTypes, "parameter type"),
			                                 parameter.value("default", 0.0f)});
		}
		ClipMap clips;
		for (const Json& clip : document.value("clips", Json::array()))
		{
			std::shared_ptr<AnimationClip> read = ReadClip(clip);
			// Copied out because read is moved from in the next statement, while the name is still
			// needed as the key and for the error message.
			const std::string name = read->Name;
			if (!clips.emplace(name, std::move(read)).second)
			{
				throw DocumentError("duplicate clip '" + name + "'");
			}
		}
		for (const Json& layer : document.at("layers"))
		{
			// The controller is passed while still being filled: its parameters are complete by
			// now, its layers are not.
			controller.Layers.push_back(ReadLayer(layer, clips, controller));
		}
		return controller;
	}
	catch (const std::exception& error) // malformed JSON, missing or mistyped members, unknown names
	{
		core::Log::Error("Animator controller '" + std::string(origin) + "': " + error.what());
		return std::nullopt;
	}
}

std::shared_ptr<const AnimatorController> LoadAnimatorController(std::string_view resourcePath)
{
	const std::optional<std::string> text = core::Resources::ReadText(resourcePath, ".json");
	if (!text)
	{
		core::Log::Error("Animator controller '" + std::string(resourcePath) + "' could not be read");
		return nullptr;
	}
	// A parse failure has already been logged with the path as origin, so only the failed read
	// above logs here.
	std::optional<AnimatorController> controller = ParseAnimatorController(*text, resourcePath);
	return controller ? std::make_shared<const AnimatorController>(std::move(*controller)) : nullptr;
}

} // namespace platform::anim
