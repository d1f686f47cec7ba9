/*
 * Builds a new tween sequence on each enable from the targets and flags set beforehand; later
 * setter calls wait for the next enable. Append lines the colour pulses up, while Insert at 0
 * starts the other effects together.
 */
#include "ui/framework/widgets/UIShake.h"

#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/UiTweens.h"

namespace Zarnok::UI
{

void UIShake::SetTargets(std::vector<platform::ui::Graphic*> value)
{
	shakeTargets.assign(value.begin(), value.end());
}

void UIShake::OnEnable()
{
	if (seq)
	{
		seq->Kill(false);
	}
	seq = platform::tween::TweenSystem::Require().NewSequence();
	for (const platform::core::Handle<platform::ui::Graphic>& handle : shakeTargets)
	{
		platform::ui::Graphic* target = handle.Get();
		// A destroyed target adds no pulse, so the next one moves up in time.
		if (target == nullptr)
		{
			continue;
		}
		// There and back again: 0.6 s per target.
		auto pulse = platform::tween::DOColor(*target, color, 0.3f);
		pulse->SetLoops(2, platform::tween::LoopType::Yoyo);
		// Three live targets pulse from 0, 0.6 and 1.2 s, 1.8 s in all.
		seq->Append(pulse);
		if (doShake)
		{
			platform::tween::ShakeOptions options;
			options.Strength = {5.0f, 5.0f, 5.0f};
			options.Vibrato = 10;
			options.Randomness = 90.0f;
			options.FadeOut = false;
			options.Mode = platform::tween::ShakeRandomnessMode::Harmonic;
			seq->Insert(0.0f, platform::tween::DOShakeRotation(target->GetTransform(), 0.3f, options));
		}
		if (doScale)
		{
			auto scale = platform::tween::DOScale(target->GetTransform(), 1.05f, 0.1f);
			// Up to 1.05 and back takes 0.2 s, well inside the first colour pulse.
			scale->SetLoops(2, platform::tween::LoopType::Yoyo);
			seq->Insert(0.0f, scale);
		}
	}
	seq->SetTarget(*this);
}

} // namespace Zarnok::UI
