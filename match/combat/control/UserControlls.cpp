#include "match/combat/control/UserControlls.h"

#include "platform/input/InputActionAsset.h"

#include <stdexcept>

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

} // namespace

UserControlls::UserControlls() : UserControlls(LoadAsset()) {}

UserControlls::UserControlls(std::unique_ptr<platform::input::InputActionAsset> loaded)
	: Move(loaded->FindActionMap(MapName).FindAction("Move")),
	  PressFire(loaded->FindActionMap(MapName).FindAction("PressFire")),
	  ReleaseFire(loaded->FindActionMap(MapName).FindAction("ReleaseFire")),
	  TapFire(loaded->FindActionMap(MapName).FindAction("TapFire")),
	  Look(loaded->FindActionMap(MapName).FindAction("Look")),
	  PressLookAround(loaded->FindActionMap(MapName).FindAction("PressLookAround")),
	  ReleaseLookAround(loaded->FindActionMap(MapName).FindAction("ReleaseLookAround")),
	  Recharge(loaded->FindActionMap(MapName).FindAction("Recharge")),
	  Squat(loaded->FindActionMap(MapName).FindAction("Squat")),
	  UseSupply(loaded->FindActionMap(MapName).FindAction("UseSupply")),
	  Melee(loaded->FindActionMap(MapName).FindAction("Melee")),
	  Map(loaded->FindActionMap(MapName).FindAction("Map")),
	  TapMelee(loaded->FindActionMap(MapName).FindAction("TapMelee")),
	  asset(std::move(loaded)),
	  map(&asset->FindActionMap(MapName))
{
}

UserControlls::~UserControlls() = default;

} // namespace Zarnok
