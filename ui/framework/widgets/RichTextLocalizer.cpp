/*
 * Awake resolves the localization, finds the label, subscribes to language changes and then writes
 * the first text itself, without waiting for a change. OnDestroy ends the subscription.
 */
#include "ui/framework/widgets/RichTextLocalizer.h"

#include "platform/core/DocumentTypes.h"
#include "ui/framework/widgets/LocalizedLabelSupport.h"

namespace Zarnok::UI
{

void RichTextLocalizer::RegisterType()
{
	if (platform::runtime::TypeRegistry::Of<RichTextLocalizer>() != nullptr)
	{
		return;
	}
	platform::core::DocumentTypes::RegisterComponent<RichTextLocalizer>("RichTextLocalizer",
	                                                                    "Zarnok.UI.RichTextLocalizer")
		.Field("key", &RichTextLocalizer::key)
		.Field("textField", &RichTextLocalizer::textField);
}

void RichTextLocalizer::OnChangeLocale()
{
	if (key.empty() || !textField || !localization)
	{
		return;
	}
	textField->SetText(localization->Get(key));
}

void RichTextLocalizer::CheckInitTextField()
{
	if (!textField)
	{
		textField = GetComponent<platform::ui::Text>();
	}
}

void RichTextLocalizer::Awake()
{
	localization = ResolveLocalization();
	CheckInitTextField();
	if (localization)
	{
		// The lambda calls the virtual OnChangeLocale, so a subclass's rewrite runs on language
		// changes too. It captures this, which is why the handler has to be removed before the
		// component is gone.
		localeHandler = localization->OnChangeLocale.AddCallable([this] { OnChangeLocale(); });
	}
	OnChangeLocale();
}

void RichTextLocalizer::OnDestroy()
{
	if (localization)
	{
		localization->OnChangeLocale.Remove(localeHandler);
	}
}

} // namespace Zarnok::UI
