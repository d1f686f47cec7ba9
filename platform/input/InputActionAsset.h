#pragma once

#include "platform/input/InputAction.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::input
{

class InputActionAsset;

/// A named group of actions in a defined order. Main thread only.
class InputActionMap
{
public:
	explicit InputActionMap(std::string_view mapName) : name(mapName) {}

	const std::string& Name() const { return name; }
	std::span<const std::unique_ptr<InputAction>> Actions() const { return actions; }
	/// The action named name; throws std::out_of_range naming the map and the action when there is none.
	InputAction& FindAction(std::string_view actionName) const;
	/// The action or nullptr.
	InputAction* TryFindAction(std::string_view actionName) const;
	InputAction& AddAction(std::unique_ptr<InputAction> action);
	/// Every action of the map.
	void Enable();
	void Disable();
	/// True when every action is enabled (and there is at least one).
	bool Enabled() const;

private:
	std::string name;
	std::vector<std::unique_ptr<InputAction>> actions;
};

/// The outcome of reading an action asset: an asset, or none and a message naming what is wrong.
struct [[nodiscard]] InputActionAssetResult
{
	std::unique_ptr<InputActionAsset> asset;
	std::string error;
};

/// Maps of actions read from JSON:
/// {"maps": [{"name": "...", "actions": [{"name": "...", "type": "Value" | "Button",
///   "interactions": "press(behavior=1)" | "tap(duration=0.3)", "initialStateCheck": true,
///   "bindings": [{"path": "gamepad/leftStick"} | {"composite": "2DVector", "up": "keyboard/w", ...}]}]}]}
/// Names must be unique within their map and maps unique within the asset; paths must name known controls
/// (ControlPaths); unknown keys are refused. Main thread only.
class InputActionAsset
{
public:
	/// Parses json; on any problem no asset and an error naming the map, action or binding. Never throws.
	static InputActionAssetResult FromJson(std::string_view json);
	/// The asset of the text resource at path (Resources); an error when it is missing or broken.
	static InputActionAssetResult FromResource(std::string_view path);

	std::span<const std::unique_ptr<InputActionMap>> Maps() const { return maps; }
	/// The map named name; throws std::out_of_range when there is none.
	InputActionMap& FindActionMap(std::string_view mapName) const;
	/// "Map/Action", or an action name searched in every map in order; throws std::out_of_range when missing.
	InputAction& FindAction(std::string_view nameOrPath) const;
	void Enable();
	void Disable();

private:
	std::vector<std::unique_ptr<InputActionMap>> maps;
};

/// Reads an interactions text: empty, or one of "press", "press(behavior=N)" (N 0..2) and "tap",
/// "tap(duration=S)" (S > 0 seconds); names in either case. An error text when it is anything else.
struct InteractionParse
{
	std::optional<Interaction> interaction;
	std::string error;
};
InteractionParse ParseInteractions(std::string_view text);

} // namespace platform::input
