#pragma once

#include "platform/core/Component.h"

#include <string>

namespace Zarnok::UI
{

/// Gives the image of its own object the named sprite of the screen manager's database when it wakes: flat glyphs
/// and discs of the game's atlas placed in templates ("SpriteImageLoader"). An unknown name gets the database's
/// default sprite; without a screen manager or an image it does nothing (logged). Main thread.
class SpriteImageLoader final : public platform::core::Component
{
public:
	/// The sprite's name in the atlas ("hud_disc").
	std::string spriteName;

protected:
	void Awake() override;
};

} // namespace Zarnok::UI
