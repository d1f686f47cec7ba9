#pragma once

#include "platform/core/Handle.h"
#include "ui/match/markers/HUDMarkerWidget.h"

namespace platform::ui
{
class Text;
}

namespace Zarnok::UI
{

/// A hero's name over the hero; the nickname shows literally, never as markup.
class HeroHUDMarkerWidget : public HUDMarkerWidget
{
public:
	/// Set in the template.
	platform::core::Handle<platform::ui::Text> nameLabel;

	int SortingOrder() const override { return 3; }
	void Bind(OlvernLib::UI::MarkerEntry& entry) override;
};

/// Another player's hero or a bot.
class OtherHeroHUDMarkerWidget final : public HeroHUDMarkerWidget
{
};

} // namespace Zarnok::UI
