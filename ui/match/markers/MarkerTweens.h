#pragma once

#include "platform/tween/Tween.h"

#include <memory>

namespace Zarnok::UI
{

/// Kills tween without completing it and forgets it; nothing for none.
inline void KillTween(std::shared_ptr<platform::tween::Tween>& tween)
{
	if (tween != nullptr)
	{
		tween->Kill(false);
		tween = nullptr;
	}
}

} // namespace Zarnok::UI
