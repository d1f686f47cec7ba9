#pragma once

#include "platform/core/Handle.h"
#include "ui/match/markers/HUDMarkerWidget.h"

namespace platform::ui
{
class Text;
}

namespace Zarnok::UI
{

/// A floating text, above every other marker.
class FloatingTextHUDMarkerWidget final : public HUDMarkerWidget
{
public:
	/// Set in the template.
	platform::core::Handle<platform::ui::Text> textField;

	int SortingOrder() const override { return 10; }
	/// The entry's text and colour, at full alpha.
	// TODO(#56): the move, fade, scale and shake animations of the floating-text designs.
	void Bind(OlvernLib::UI::MarkerEntry& entry) override;
};

} // namespace Zarnok::UI
