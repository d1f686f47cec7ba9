#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string_view>

namespace platform::tween
{
class Sequence;
}

namespace Zarnok::UI
{

/// Base of the animated notification texts: subclasses build and play their sequence in Play. Enabling stops the
/// running sequence and makes the label transparent; Stop reports the end at once.
class NotificationWidgetBase : public platform::core::Component
{
public:
	/// Registers the base with its "label" for templates of the subclasses (once; later calls do nothing).
	static void RegisterType();

	Event<NotificationWidgetBase&> onAnimationFinished;

	void SetLabel(platform::ui::Text* value) { label = value; }
	void SetText(std::string_view text);
	void SetColor(platform::math::Color color);

	virtual void Play() = 0;
	/// Kills the running sequence, then raises onAnimationFinished.
	virtual void Stop();

protected:
	void OnEnable() override;
	void OnDisable() override { KillSequence(); }

	platform::ui::Text* Label() const { return label.Get(); }
	/// The subclass's sequence, replacing (killing) the running one; killed (not completed) on enable, disable and
	/// Stop.
	void SetSequence(std::shared_ptr<platform::tween::Sequence> value);

private:
	void KillSequence();

	platform::core::Handle<platform::ui::Text> label;
	std::shared_ptr<platform::tween::Sequence> sequence;
};

} // namespace Zarnok::UI
