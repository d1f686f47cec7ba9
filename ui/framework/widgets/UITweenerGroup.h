#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/tween/Tween.h"

#include <cstddef>
#include <vector>

namespace Zarnok::UI
{

class UITweener;

/// The tweeners of one element played together: every operation applies to each member in list order. Members
/// destroyed since are skipped.
class UITweenerGroup final : public platform::core::Component
{
public:
	std::vector<platform::core::Handle<UITweener>> members;

	/// The member at index, null once destroyed. [Limit: index < members.size(); asserts otherwise]
	UITweener* operator[](std::size_t index) const;
	void PlaySingle();
	void PlayLooped(platform::tween::LoopType loopType);
	void Stop();
};

} // namespace Zarnok::UI
