/*
 * Holds a notification's label and its current sequence. Replacing the sequence, stopping,
 * enabling and disabling all go through KillSequence, so the old sequence is dead before anything
 * else happens. Of these only Stop raises onAnimationFinished; disabling ends the animation
 * silently.
 */
#include "ui/framework/widgets/NotificationWidgetBase.h"

#include "platform/core/DocumentTypes.h"
#include "platform/tween/Sequence.h"

namespace Zarnok::UI
{

void NotificationWidgetBase::RegisterType()
{
	using platform::runtime::TypeRegistry;
	if (TypeRegistry::Of<NotificationWidgetBase>() != nullptr)
	{
		return;
	}
	platform::core::DocumentTypeBuilder<NotificationWidgetBase>(
		TypeRegistry::Register<NotificationWidgetBase>("NotificationWidgetBase", "Zarnok.UI.NotificationWidgetBase"))
		.Field("label", &NotificationWidgetBase::label);
}

void NotificationWidgetBase::SetText(std::string_view text)
{
	if (label)
	{
		label->SetText(text);
	}
}

void NotificationWidgetBase::SetColor(platform::math::Color color)
{
	if (label)
	{
		label->SetColor(color);
	}
}

void NotificationWidgetBase::Stop()
{
	// Killing comes before the event, so a sequence that a listener starts in response is not
	// killed by this call.
	KillSequence();
	onAnimationFinished.Raise(*this);
}

void NotificationWidgetBase::SetSequence(std::shared_ptr<platform::tween::Sequence> value)
{
	KillSequence();
	sequence = std::move(value);
}

void NotificationWidgetBase::OnEnable()
{
	KillSequence();
	if (label)
	{
		// Hides the text until the subclass's sequence or other code raises the alpha again.
		label->SetAlpha(0.0f);
	}
}

void NotificationWidgetBase::KillSequence()
{
	if (sequence)
	{
		sequence->Kill(false);
		// Dropping the pointer makes a repeated call do nothing.
		sequence.reset();
	}
}

} // namespace Zarnok::UI
