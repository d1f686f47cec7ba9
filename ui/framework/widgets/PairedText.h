#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

#include <array>

namespace Zarnok::UI
{

/// A row of two texts; owners fade or recolour the row through Graphics.
class PairedText final : public platform::core::Component
{
public:
	void SetTexts(platform::ui::Text* a, platform::ui::Text* b);
	platform::ui::Text* TextA() const { return textA.Get(); }
	platform::ui::Text* TextB() const { return textB.Get(); }
	/// textA, then textB.
	std::array<platform::ui::Text*, 2> Texts() const { return {textA.Get(), textB.Get()}; }
	std::array<platform::ui::Graphic*, 2> Graphics() const { return {textA.Get(), textB.Get()}; }

private:
	platform::core::Handle<platform::ui::Text> textA;
	platform::core::Handle<platform::ui::Text> textB;
};

} // namespace Zarnok::UI
