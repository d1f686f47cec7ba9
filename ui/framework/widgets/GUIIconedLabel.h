#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string_view>

namespace Zarnok::UI
{

/// An icon with a text (prices, cost lists), with a linear count animation on game time.
class GUIIconedLabel final : public platform::core::Component
{
public:
	void SetParts(platform::ui::Image* iconImage, platform::ui::Text* text);
	void SetIconSprite(std::shared_ptr<const platform::ui::Sprite> sprite);
	void SetIconColor(platform::math::Color color);
	bool IconEnabled() const;
	void SetLabelText(std::string_view text);
	void SetLabelColor(platform::math::Color color);
	bool LabelEnabled() const;
	platform::ui::Text* Label() const { return label.Get(); }

	/// Counts from a to b over duration seconds (halves to even), showing a in the first frame and b at the end.
	void AnimateCount(int a, int b, float duration);

private:
	platform::core::Routine Count(int a, int b, float duration);

	platform::core::Handle<platform::ui::Image> icon;
	platform::core::Handle<platform::ui::Text> label;
	platform::core::RoutineHandle countRoutine;
};

} // namespace Zarnok::UI
