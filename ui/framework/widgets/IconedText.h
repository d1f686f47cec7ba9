#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>

namespace Zarnok::UI
{

/// A text with an icon; owners fade or recolour both through Graphics.
class IconedText final : public platform::core::Component
{
public:
	void SetParts(platform::ui::Text* label, platform::ui::Image* image);
	platform::ui::Text* Text() const { return text.Get(); }
	platform::ui::Image* Icon() const { return icon.Get(); }
	/// The label, then the icon.
	std::array<platform::ui::Graphic*, 2> Graphics() const { return {text.Get(), icon.Get()}; }

private:
	platform::core::Handle<platform::ui::Text> text;
	platform::core::Handle<platform::ui::Image> icon;
};

} // namespace Zarnok::UI
