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

/// One stat row of an item card: its name and value.
class StatWidget final : public platform::core::Component
{
public:
	platform::core::Handle<platform::ui::Text> _StatName;
	platform::core::Handle<platform::ui::Text> _StatVal;

	void Setup(std::string_view nameText, std::string_view valueText);
};

} // namespace Zarnok::UI
