#pragma once

#include "platform/core/Handle.h"
#include "ui/meta/AScreen.h"

#include <memory>

namespace platform::tween
{
class Sequence;
}

namespace platform::ui
{
class Image;
}

namespace Zarnok::UI
{

/// A five-second placeholder of an advert: the target runs from startPos to endPos, turning once and cycling its
/// colour, then the overlay closes itself as a close button does (the flow's back action). Hidden earlier, it stops without closing
/// anything. Main thread.
class FakeAdsOverlay final : public AScreen
{
public:
	static constexpr float DurationSeconds = 5.0f;

	platform::core::Handle<platform::ui::Image> target;
	platform::core::Handle<platform::core::SceneObject> startPos;
	platform::core::Handle<platform::core::SceneObject> endPos;

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	void StartAdvert();

	std::shared_ptr<platform::tween::Sequence> _seq;
};

} // namespace Zarnok::UI
