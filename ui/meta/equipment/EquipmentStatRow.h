#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string_view>

namespace platform::ui
{
class Text;
}

namespace Zarnok::UI
{

/// One stat row of an info box as a template part: a name label and a value label.
class EquipmentStatRow final : public platform::core::Component
{
public:
	/// Registers the component for templates ("EquipmentStatRow": "textA", "textB").
	static void RegisterTypes();

	platform::core::Handle<platform::ui::Text> textA;
	platform::core::Handle<platform::ui::Text> textB;

	void Show(std::string_view name, std::string_view value);
};

} // namespace Zarnok::UI
