#pragma once

#include <memory>

namespace platform::input
{
class InputAction;
class InputActionAsset;
class InputActionMap;
} // namespace platform::input

namespace Zarnok
{

/// The player's action map "Unit Controlls" read from the resource "Input/UserControlls", with its 13 actions.
/// Construction throws std::runtime_error naming the resource when it is missing or broken and std::out_of_range
/// naming the action when one is missing. Main thread only.
class UserControlls
{
public:
	static constexpr const char* ResourcePath = "Input/UserControlls";
	static constexpr const char* MapName = "Unit Controlls";

	UserControlls();
	~UserControlls();
	UserControlls(const UserControlls&) = delete;
	UserControlls& operator=(const UserControlls&) = delete;

	platform::input::InputActionMap& UnitControlls() const { return *map; }

	platform::input::InputAction& Move;
	platform::input::InputAction& PressFire;
	platform::input::InputAction& ReleaseFire;
	platform::input::InputAction& TapFire;
	platform::input::InputAction& Look;
	platform::input::InputAction& PressLookAround;
	platform::input::InputAction& ReleaseLookAround;
	platform::input::InputAction& Recharge;
	platform::input::InputAction& Squat;
	platform::input::InputAction& UseSupply;
	platform::input::InputAction& Melee;
	platform::input::InputAction& Map;
	platform::input::InputAction& TapMelee;

private:
	explicit UserControlls(std::unique_ptr<platform::input::InputActionAsset> loaded);

	std::unique_ptr<platform::input::InputActionAsset> asset;
	platform::input::InputActionMap* map = nullptr;
};

} // namespace Zarnok
