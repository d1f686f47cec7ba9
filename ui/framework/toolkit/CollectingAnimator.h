#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <memory>
#include <vector>

namespace platform::tween
{
class Sequence;
}

namespace OlvernLib::UI
{

/// The "collect" effect of rewards: a copy of an icon bursts out to a random point around where it starts, then
/// flies into a target, growing and shrinking on the way, and is destroyed when it arrives. One icon per call.
class CollectingAnimator final : public platform::core::Component
{
public:
	/// One flying icon: waits for both of its sequences, then destroys the icon and reports the end.
	class SequenceHandler
	{
	public:
		SequenceHandler(platform::ui::RectTransform& icon,
		                std::vector<std::shared_ptr<platform::tween::Sequence>> iconSequences);
		Event<SequenceHandler&> onFinish;
		platform::ui::RectTransform* Item() const { return item.Get(); }
		bool IsExecuted() const { return isExecuted; }

		void OnSequenceFinish();

	private:
		platform::core::Handle<platform::ui::RectTransform> item;
		std::vector<std::shared_ptr<platform::tween::Sequence>> sequences;
		bool isExecuted = false;
	};

	/// Raised with the icon of a screen-position launch when it arrives, just before it is destroyed.
	Event<platform::ui::RectTransform&> onFinishSequence;

	void SetParentCanvas(platform::ui::Canvas* value, bool autoDetect);

	/// Flies a copy of instance (made under its own parent, then moved under target keeping its place) into
	/// target. instance itself is left as it is; no event at the end.
	void Animate(platform::ui::RectTransform& instance, platform::ui::RectTransform& target, float duration,
	             float transitScale);
	/// Flies a new copy of iconTemplate from screenPos into target and raises onFinishSequence when it arrives.
	void Animate(const platform::ui::RectTransform& iconTemplate, platform::math::Vector2 screenPos,
	             platform::ui::RectTransform& target, float duration, float transitScale);

	/// Flying icons not arrived yet.
	std::size_t FlyingCount() const;

protected:
	void Start() override;

private:
	SequenceHandler& CreateSequences(platform::ui::RectTransform& icon, float duration, float transitScale);
	void OnHandlerFinish(SequenceHandler& handler);

	platform::core::Handle<platform::ui::Canvas> parentCanvas;
	bool autoDetectCanvas = false;
	std::vector<std::unique_ptr<SequenceHandler>> handlers;
};

} // namespace OlvernLib::UI
