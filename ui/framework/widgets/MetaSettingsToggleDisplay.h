#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"

#include <array>
#include <vector>

namespace Zarnok::UI
{

/// Tints a settings toggle's images with the on colour or the off colour. A toggle's change event calls SetState.
class MetaSettingsToggleDisplay final : public platform::core::Component
{
public:
	void SetGrayscalers(std::vector<platform::ui::Image*> images);
	/// colors[0] when on, colors[1] when off.
	void SetColors(std::array<platform::math::Color, 2> value) { colors = value; }
	void SetState(bool isOn);

private:
	std::vector<platform::core::Handle<platform::ui::Image>> grayscalers;
	std::array<platform::math::Color, 2> colors{platform::math::Color::White(), platform::math::Color::Gray()};
};

} // namespace Zarnok::UI
