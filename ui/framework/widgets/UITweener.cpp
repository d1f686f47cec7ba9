/*
 * Runs the play cycle shared by the tweeners, whose subclasses supply the start values and the
 * tween.
 */
#include "ui/framework/widgets/UITweener.h"

namespace Zarnok::UI
{

void UITweener::PlaySingle()
{
	// Stopped first, so the old tween cannot overwrite the new start values.
	Stop();
	SetupPlay();
	tween = CreateTween();
}

void UITweener::PlayLooped(platform::tween::LoopType loopType)
{
	PlaySingle();
	if (tween)
	{
		tween->SetLoops(-1, loopType);
	}
}

void UITweener::Stop()
{
	if (tween)
	{
		tween->Kill(false);
		tween.reset();
	}
}

std::shared_ptr<platform::tween::Tween> GenericTweener::Eased(std::shared_ptr<platform::tween::Tween> made) const
{
	if (made && ease != platform::tween::Ease::Unset)
	{
		made->SetEase(ease);
	}
	return made;
}

} // namespace Zarnok::UI
