/*
 * Binds a UI text element to one localisation key. Awake finds the localisation service and the
 * element, subscribes Refresh to the locale change and fills the text for the first time;
 * afterwards a new key or a new locale runs Refresh again. OnDestroy ends the subscription.
 */
#include "shared_logic/engine/localize_text/LocalizeText.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/ContainerHolder.h"

namespace TavrikLib::Localization
{

LocalizeText::LocalizeText() = default;
LocalizeText::~LocalizeText() = default;

void LocalizeText::RegisterTypes()
{
	static const bool registered = []
	{
		platform::ui::RegisterUiComponentTypes();
		platform::core::DocumentTypes::RegisterComponent<LocalizeText>("LocalizeText",
		                                                               "TavrikLib.Localization.LocalizeText")
			.Field("_text", &LocalizeText::text)
			.Field("_key", &LocalizeText::key);
		return true;
	}();
	(void)registered;
}

void LocalizeText::SetKey(std::string value)
{
	key = std::move(value);
	Refresh();
}

void LocalizeText::SetText(platform::ui::Text* value)
{
	// Only the handle is stored here; the element gets its text at the next Refresh, from Awake,
	// SetKey or a locale change.
	text = platform::core::Handle<platform::ui::Text>(value);
}

void LocalizeText::Awake()
{
	localization = DependencyInjectionCore::ContainerHolder::Container().Resolve<ILocalization>();
	if (text.Get() == nullptr)
	{
		SetText(Object().GetComponent<platform::ui::Text>());
	}
	if (localization)
	{
		// Kept in a member because OnDestroy has to pass the same handler to Remove.
		refreshHandler = platform::runtime::BindMethod<&LocalizeText::Refresh>(this);
		localization->OnChangeLocale.Add(refreshHandler);
	}
	Refresh();
}

void LocalizeText::OnDestroy()
{
	if (localization)
	{
		localization->OnChangeLocale.Remove(refreshHandler);
	}
}

void LocalizeText::Refresh()
{
	platform::ui::Text* element = text.Get();
	if (element != nullptr && localization)
	{
		element->SetText(localization->Get(key));
	}
}

} // namespace TavrikLib::Localization
