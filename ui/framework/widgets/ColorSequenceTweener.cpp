/*
 * Turns the node list into one sequence, appending a wait or an eased colour tween for each node
 * in order.
 */
#include "ui/framework/widgets/ColorSequenceTweener.h"

#include "platform/tween/Sequence.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Graphic.h"

namespace Zarnok::UI
{

std::shared_ptr<platform::tween::Tween> ColorSequenceTweener::CreateTween()
{
	platform::ui::Graphic* target = graphic.Get();
	std::shared_ptr<platform::tween::Sequence> sequence = platform::tween::TweenSystem::Require().NewSequence();
	// Read once before the loop, so OriginalColor steps do not pick up the colour of an earlier
	// step.
	const platform::math::Color original = target != nullptr ? target->GetColor() : platform::math::Color::White();
	for (const NodeConfig& node : nodes)
	{
		// Without a graphic each node becomes a wait, so the length stays the same: nodes of 0.5
		// and 1 second still take 1.5.
		if (node.mode == NodeMode::Wait || target == nullptr)
		{
			sequence->AppendInterval(node.duration);
			continue;
		}
		const platform::math::Color end = node.mode == NodeMode::OriginalColor ? original : node.color;
		auto step = platform::tween::DOColor(*target, end, node.duration);
		step->SetEase(node.ease);
		sequence->Append(step);
	}
	return sequence;
}

} // namespace Zarnok::UI
