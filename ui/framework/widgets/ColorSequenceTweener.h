#pragma once

#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "ui/framework/widgets/UITweener.h"

#include <vector>

namespace platform::ui
{
class Graphic;
}

namespace Zarnok::UI
{

/// Runs a graphic's colour through a list of steps: to an exact colour, back to the colour it had when the
/// sequence was built, or a wait. A looped play therefore returns to the colour the graphic had when it started.
class ColorSequenceTweener final : public UITweener
{
public:
	enum class NodeMode
	{
		ExactColor = 0,
		OriginalColor = 1,
		Wait = 2,
	};
	struct NodeConfig
	{
		NodeMode mode = NodeMode::ExactColor;
		platform::math::Color color = platform::math::Color::White();
		/// Seconds.
		float duration = 0.5f;
		platform::tween::Ease ease = platform::tween::Ease::Flash;
	};

	platform::core::Handle<platform::ui::Graphic> graphic;
	std::vector<NodeConfig> nodes;

protected:
	std::shared_ptr<platform::tween::Tween> CreateTween() override;
};

} // namespace Zarnok::UI
