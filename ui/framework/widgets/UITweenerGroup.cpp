/*
 * Fans play and stop calls out to a list of tweeners held by handle. Handles are resolved on every
 * call rather than kept as pointers, so a tweener destroyed between two calls reads as null and
 * the rest of the list still runs.
 */
#include "ui/framework/widgets/UITweenerGroup.h"

#include "platform/core/Assert.h"
#include "ui/framework/widgets/UITweener.h"

namespace Zarnok::UI
{

UITweener* UITweenerGroup::operator[](std::size_t index) const
{
	platform::core::Assert(index < members.size(), "UITweenerGroup: no member " + std::to_string(index));
	return members[index].Get();
}

void UITweenerGroup::PlaySingle()
{
	for (const platform::core::Handle<UITweener>& member : members)
	{
		if (UITweener* tweener = member.Get())
		{
			tweener->PlaySingle();
		}
	}
}

void UITweenerGroup::PlayLooped(platform::tween::LoopType loopType)
{
	for (const platform::core::Handle<UITweener>& member : members)
	{
		if (UITweener* tweener = member.Get())
		{
			tweener->PlayLooped(loopType);
		}
	}
}

void UITweenerGroup::Stop()
{
	for (const platform::core::Handle<UITweener>& member : members)
	{
		if (UITweener* tweener = member.Get())
		{
			tweener->Stop();
		}
	}
}

} // namespace Zarnok::UI
