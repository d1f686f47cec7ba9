/*
 * Builds maps, actions and bindings from JSON and gives up on the whole document at the first
 * problem. FromJson descends through ReadMap, ReadAction and ReadBinding, each adding its own
 * position to the text that error messages start with. These readers throw AssetError, which
 * FromJson turns into a result, while ParseInteractions returns its error and ReadAction rethrows
 * it as an AssetError. Once loaded, lookups and enabling walk the maps and actions in document
 * order.
 */
#include "platform/input/InputActionAsset.h"

#include "platform/core/Resources.h"
#include "platform/input/ControlPaths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>
#include <stdexcept>

namespace platform::input
{
namespace
{

using Json = nlohmann::json;

/// Thrown while reading; caught in FromJson and turned into the result's error.
struct AssetError : std::runtime_error
{
	using std::runtime_error::runtime_error;
};

std::string Lower(std::string_view text)
{
	std::string lowered(text);
	for (char& c : lowered)
	{
		// The cast to unsigned char is needed because std::tolower is undefined for negative
		// values other than EOF, which bytes outside ASCII can be where char is signed.
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	}
	return lowered;
}

// Returns a view into the caller's text, so it is valid only as long as that text. Text of nothing
// but whitespace becomes empty.
std::string_view Trim(std::string_view text)
{
	while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
	{
		text.remove_prefix(1);
	}
	while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
	{
		text.remove_suffix(1);
	}
	return text;
}

// Reports a misspelled key instead of silently ignoring the setting. Callers check first that the
// value is an object.
void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, const std::string& where)
{
	for (const auto& [key, unused] : object.items())
	{
		if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
		{
			throw AssetError(where + ": unknown key \"" + key + "\"");
		}
	}
}

std::string RequireString(const Json& object, const char* key, const std::string& where)
{
	const auto found = object.find(key);
	// A missing key, a wrong type and an empty string share one message, so callers can rely on a
	// non-empty result.
	if (found == object.end() || !found->is_string() || found->get<std::string>().empty())
	{
		throw AssetError(where + ": \"" + key + "\" must be a non-empty string");
	}
	return found->get<std::string>();
}

std::string ControlPath(const Json& value, const std::string& where)
{
	if (!value.is_string())
	{
		throw AssetError(where + ": a control path must be a string");
	}
	// The canonical form is what gets stored, because InputControls finds values by comparing path
	// strings.
	const std::optional<std::string> canonical = ControlPaths::Normalize(value.get<std::string>());
	if (!canonical)
	{
		throw AssetError(where + ": unknown control \"" + value.get<std::string>() + "\"");
	}
	return *canonical;
}

InputBinding ReadBinding(const Json& json, const std::string& where)
{
	if (!json.is_object())
	{
		throw AssetError(where + ": a binding must be an object");
	}
	InputBinding binding;
	// This key alone decides the form of the binding. A "path" next to it is refused, since it is
	// not among the keys allowed for a composite.
	if (json.contains("composite"))
	{
		CheckKeys(json, {"composite", "up", "down", "left", "right"}, where);
		// A value that is not a string compares unequal too, so it needs no type check of its own.
		if (json["composite"] != "2DVector")
		{
			throw AssetError(where + ": only \"2DVector\" composites are known");
		}
		binding.composite = true;
		// The two arrays are matched by index and must keep the same order.
		std::string* parts[] = {&binding.up, &binding.down, &binding.left, &binding.right};
		const char* names[] = {"up", "down", "left", "right"};
		bool any = false;
		for (int i = 0; i < 4; ++i)
		{
			if (json.contains(names[i]))
			{
				*parts[i] = ControlPath(json[names[i]], where + "." + names[i]);
				// InputAction::Compose reads only x of each part, so the y of a vector control
				// would be lost.
				if (ControlPaths::KindOf(*parts[i]) == ControlKind::Vector)
				{
					throw AssetError(where + "." + names[i] + ": a composite part must be a button or an axis");
				}
				any = true;
			}
		}
		// One part is enough, because absent ones stay empty and count as zero. With only up and
		// down the composite gives (0, up - down).
		if (!any)
		{
			throw AssetError(where + ": a composite needs at least one part");
		}
		return binding;
	}
	CheckKeys(json, {"path"}, where);
	if (!json.contains("path"))
	{
		throw AssetError(where + ": a binding needs \"path\" or \"composite\"");
	}
	binding.path = ControlPath(json["path"], where);
	return binding;
}

// Error positions grow with depth, for example: map "Player" action "Jump" binding 0.up: unknown
// control "x".
std::unique_ptr<InputAction> ReadAction(const Json& json, const std::string& mapWhere)
{
	if (!json.is_object())
	{
		throw AssetError(mapWhere + ": an action must be an object");
	}
	// Read before the key check, so that the message about an unknown key can already name the
	// action.
	const std::string name = RequireString(json, "name", mapWhere + " action");
	const std::string where = mapWhere + " action \"" + name + "\"";
	CheckKeys(json, {"name", "type", "interactions", "initialStateCheck", "bindings"}, where);
	const std::string typeText = RequireString(json, "type", where);
	if (typeText != "Value" && typeText != "Button")
	{
		throw AssetError(where + ": type must be \"Value\" or \"Button\"");
	}
	std::optional<Interaction> interaction;
	if (json.contains("interactions"))
	{
		if (!json["interactions"].is_string())
		{
			throw AssetError(where + ": \"interactions\" must be a string");
		}
		// An empty text is no error; it leaves the action without an interaction.
		InteractionParse parsed = ParseInteractions(json["interactions"].get<std::string>());
		if (!parsed.error.empty())
		{
			throw AssetError(where + ": " + parsed.error);
		}
		interaction = parsed.interaction;
	}
	bool initialStateCheck = false;
	if (json.contains("initialStateCheck"))
	{
		if (!json["initialStateCheck"].is_boolean())
		{
			throw AssetError(where + ": \"initialStateCheck\" must be true or false");
		}
		initialStateCheck = json["initialStateCheck"].get<bool>();
	}
	std::vector<InputBinding> bindings;
	// Bindings are optional, and an action without them still loads.
	if (json.contains("bindings"))
	{
		if (!json["bindings"].is_array())
		{
			throw AssetError(where + ": \"bindings\" must be an array");
		}
		for (std::size_t i = 0; i < json["bindings"].size(); ++i)
		{
			bindings.push_back(ReadBinding(json["bindings"][i], where + " binding " + std::to_string(i)));
		}
	}
	return std::make_unique<InputAction>(name, typeText == "Value" ? InputActionType::Value : InputActionType::Button,
	                                     std::move(bindings), interaction, initialStateCheck);
}

std::unique_ptr<InputActionMap> ReadMap(const Json& json, std::size_t index)
{
	// Names the map by its position, counted from 0, until its own name has been read.
	const std::string fallback = "map " + std::to_string(index);
	if (!json.is_object())
	{
		throw AssetError(fallback + ": a map must be an object");
	}
	const std::string name = RequireString(json, "name", fallback);
	const std::string where = "map \"" + name + "\"";
	CheckKeys(json, {"name", "actions"}, where);
	auto map = std::make_unique<InputActionMap>(name);
	if (!json.contains("actions"))
	{
		return map;
	}
	if (!json["actions"].is_array())
	{
		throw AssetError(where + ": \"actions\" must be an array");
	}
	for (const Json& actionJson : json["actions"])
	{
		std::unique_ptr<InputAction> action = ReadAction(actionJson, where);
		// A second action of the same name could not be reached, because lookups stop at the first
		// match. Names are compared with case.
		if (map->TryFindAction(action->Name()) != nullptr)
		{
			throw AssetError(where + ": action \"" + action->Name() + "\" appears twice");
		}
		map->AddAction(std::move(action));
	}
	return map;
}

std::optional<float> ParseNumber(std::string_view text)
{
	float number = 0.0f;
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
	// The number has to fill the whole text: "0.3s" stops at the s and is refused, and so is an
	// empty text. std::from_chars ignores the locale, so the decimal separator is a point
	// everywhere.
	if (error != std::errc() || end != text.data() + text.size())
	{
		return std::nullopt;
	}
	return number;
}

} // namespace

InteractionParse ParseInteractions(std::string_view text)
{
	text = Trim(text);
	if (text.empty())
	{
		return {};
	}
	// Catches "press,tap". With parentheses a comma may separate parameters, so a text like
	// "press(behavior=1),tap" is left to the parenthesis check below, which calls it malformed.
	if (text.find(',') != std::string_view::npos && text.find('(') == std::string_view::npos)
	{
		return {std::nullopt, "only one interaction per action is supported"};
	}
	const std::size_t open = text.find('(');
	// Without a parenthesis open is npos, and substr then takes the whole text as the name.
	const std::string name = Lower(Trim(text.substr(0, open)));
	std::string_view parameters;
	if (open != std::string_view::npos)
	{
		// The first closing parenthesis must also be the last character. This rules out nested or
		// trailing text and guarantees that the length computed below does not go under zero.
		if (text.back() != ')' || text.find(')') != text.size() - 1)
		{
			return {std::nullopt, "malformed interactions \"" + std::string(text) + "\""};
		}
		// The 2 stands for both parentheses. For "tap(duration=0.3)" open is 3 and the size 17,
		// which leaves the 12 characters "duration=0.3".
		parameters = Trim(text.substr(open + 1, text.size() - open - 2));
	}
	Interaction interaction;
	if (name == "press")
	{
		interaction.kind = InteractionKind::Press;
	}
	else if (name == "tap")
	{
		interaction.kind = InteractionKind::Tap;
	}
	else
	{
		return {std::nullopt, "unknown interaction \"" + name + "\""};
	}
	// Takes one parameter per pass, up to the next comma. A key given twice keeps its last value.
	while (!parameters.empty())
	{
		const std::size_t comma = parameters.find(',');
		const std::string_view item = Trim(parameters.substr(0, comma));
		parameters = comma == std::string_view::npos ? std::string_view{} : parameters.substr(comma + 1);
		const std::size_t equals = item.find('=');
		if (equals == std::string_view::npos)
		{
			return {std::nullopt, "interaction parameter \"" + std::string(item) + "\" has no value"};
		}
		const std::string key = Lower(Trim(item.substr(0, equals)));
		const std::optional<float> number = ParseNumber(Trim(item.substr(equals + 1)));
		if (!number)
		{
			return {std::nullopt, "interaction parameter \"" + key + "\" is not a number"};
		}
		// The exact comparisons come before the cast, so 1.5 is refused rather than cut down to 1,
		// and no value outside PressBehavior can arise. A key that belongs to the other kind, as
		// in "press(duration=0.3)", ends in the error below.
		if (interaction.kind == InteractionKind::Press && key == "behavior" &&
		    (*number == 0.0f || *number == 1.0f || *number == 2.0f))
		{
			interaction.behavior = static_cast<PressBehavior>(static_cast<int>(*number));
		}
		else if (interaction.kind == InteractionKind::Tap && key == "duration" && *number > 0.0f)
		{
			interaction.duration = *number;
		}
		else
		{
			return {std::nullopt, "interaction parameter \"" + key + "\" is unknown or out of range"};
		}
	}
	return {interaction, ""};
}

InputAction& InputActionMap::FindAction(std::string_view actionName) const
{
	InputAction* found = TryFindAction(actionName);
	if (found == nullptr)
	{
		throw std::out_of_range("InputActionMap \"" + name + "\" has no action \"" + std::string(actionName) + "\"");
	}
	return *found;
}

InputAction* InputActionMap::TryFindAction(std::string_view actionName) const
{
	for (const std::unique_ptr<InputAction>& action : actions)
	{
		// Matches exactly, including case.
		if (action->Name() == actionName)
		{
			return action.get();
		}
	}
	return nullptr;
}

// Takes ownership. The returned reference survives later additions, because the vector moves only
// the pointers. Duplicate names are not checked here; ReadMap does that before calling.
InputAction& InputActionMap::AddAction(std::unique_ptr<InputAction> action)
{
	actions.push_back(std::move(action));
	return *actions.back();
}

void InputActionMap::Enable()
{
	for (const std::unique_ptr<InputAction>& action : actions)
	{
		action->Enable();
	}
}

void InputActionMap::Disable()
{
	for (const std::unique_ptr<InputAction>& action : actions)
	{
		// An action in progress raises its canceled callbacks from within this loop.
		action->Disable();
	}
}

bool InputActionMap::Enabled() const
{
	// std::all_of is true for an empty range, so the empty map has to be excluded separately.
	return !actions.empty() &&
	       std::all_of(actions.begin(), actions.end(),
	                   [](const std::unique_ptr<InputAction>& action) { return action->Enabled(); });
}

InputActionAssetResult InputActionAsset::FromJson(std::string_view json)
{
	// The last argument turns off exceptions, so malformed text comes back as a discarded value.
	const Json document = Json::parse(json, nullptr, false);
	if (document.is_discarded())
	{
		return {nullptr, "input actions: not valid JSON"};
	}
	try
	{
		if (!document.is_object())
		{
			throw AssetError("input actions: the document must be an object");
		}
		CheckKeys(document, {"maps"}, "input actions");
		if (!document.contains("maps") || !document["maps"].is_array())
		{
			throw AssetError("input actions: \"maps\" must be an array");
		}
		// Owned from the start, so a throw further down frees the maps read so far.
		auto asset = std::unique_ptr<InputActionAsset>(new InputActionAsset());
		std::set<std::string> names;
		for (std::size_t i = 0; i < document["maps"].size(); ++i)
		{
			std::unique_ptr<InputActionMap> map = ReadMap(document["maps"][i], i);
			// insert reports false in second when the name is already in the set.
			if (!names.insert(map->Name()).second)
			{
				throw AssetError("input actions: map \"" + map->Name() + "\" appears twice");
			}
			asset->maps.push_back(std::move(map));
		}
		return {std::move(asset), ""};
	}
	catch (const AssetError& error)
	{
		return {nullptr, error.what()};
	}
	catch (const Json::exception& error)
	{
		// Errors the JSON library throws while values are being read become a result here as well.
		return {nullptr, std::string("input actions: ") + error.what()};
	}
}

InputActionAssetResult InputActionAsset::FromResource(std::string_view path)
{
	const std::optional<std::string> text = core::Resources::ReadText(path, ".json");
	if (!text)
	{
		return {nullptr, "input actions: cannot read resource \"" + std::string(path) + "\""};
	}
	InputActionAssetResult result = FromJson(*text);
	if (!result.error.empty())
	{
		// Puts the resource path in front, since FromJson knows only the text and not where it
		// came from.
		result.error = std::string(path) + ": " + result.error;
	}
	return result;
}

InputActionMap& InputActionAsset::FindActionMap(std::string_view mapName) const
{
	for (const std::unique_ptr<InputActionMap>& map : maps)
	{
		if (map->Name() == mapName)
		{
			return *map;
		}
	}
	throw std::out_of_range("InputActionAsset has no map \"" + std::string(mapName) + "\"");
}

InputAction& InputActionAsset::FindAction(std::string_view nameOrPath) const
{
	const std::size_t slash = nameOrPath.find('/');
	if (slash != std::string_view::npos)
	{
		// Splits at the first slash: "Player/Move" looks for "Move" in "Player", and further
		// slashes belong to the action name. A missing map and a missing action each throw with
		// their own message.
		return FindActionMap(nameOrPath.substr(0, slash)).FindAction(nameOrPath.substr(slash + 1));
	}
	// When several maps have an action of this name, the earliest map wins; the others need the
	// form with the slash.
	for (const std::unique_ptr<InputActionMap>& map : maps)
	{
		if (InputAction* found = map->TryFindAction(nameOrPath))
		{
			return *found;
		}
	}
	throw std::out_of_range("InputActionAsset has no action \"" + std::string(nameOrPath) + "\"");
}

void InputActionAsset::Enable()
{
	for (const std::unique_ptr<InputActionMap>& map : maps)
	{
		map->Enable();
	}
}

void InputActionAsset::Disable()
{
	for (const std::unique_ptr<InputActionMap>& map : maps)
	{
		map->Disable();
	}
}

} // namespace platform::input
