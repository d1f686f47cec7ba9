/*
 * Loads the input asset and binds a reference to each action by name. The public constructor loads
 * the asset and hands it to the private one, which looks up the actions and then takes ownership.
 * The references point into the asset, so they are valid only as long as this object lives.
 */
#include "match/combat/control/UserControlls.h"

#include "platform/input/InputActionAsset.h"

#include <stdexcept>
#include <string_view>

namespace Zarnok
{

namespace
{

std::unique_ptr<platform::input::InputActionAsset> LoadAsset()
{
	platform::input::InputActionAssetResult result =
		platform::input::InputActionAsset::FromResource(UserControlls::ResourcePath);
	if (!result.asset)
	{
		throw std::runtime_error(result.error);
	}
	return std::move(result.asset);
}

platform::input::InputAction& Find(const platform::input::InputActionAsset& asset, std::string_view action)
{
	return asset.FindActionMap(UserControlls::MapName).FindAction(action);
}

} // namespace

UserControlls::UserControlls() : UserControlls(LoadAsset()) {}

// Members initialize in declaration order: the actions are found through loaded before asset takes
// it over, and map reads asset because loaded is empty by then.
UserControlls::UserControlls(std::unique_ptr<platform::input::InputActionAsset> loaded)
	: Move(Find(*loaded, "Move"))
	, PressFire(Find(*loaded, "PressFire"))
	, ReleaseFire(Find(*loaded, "ReleaseFire"))
	, TapFire(Find(*loaded, "TapFire"))
	, Look(Find(*loaded, "Look"))
	, PressLookAround(Find(*loaded, "PressLookAround"))
	, ReleaseLookAround(Find(*loaded, "ReleaseLookAround"))
	, Recharge(Find(*loaded, "Recharge"))
	, Squat(Find(*loaded, "Squat"))
	, UseSupply(Find(*loaded, "UseSupply"))
	, Melee(Find(*loaded, "Melee"))
	, Map(Find(*loaded, "Map"))
	, TapMelee(Find(*loaded, "TapMelee"))
	, asset(std::move(loaded))
	, map(&asset->FindActionMap(MapName))
{
}

UserControlls::~UserControlls() = default;

} // namespace Zarnok
