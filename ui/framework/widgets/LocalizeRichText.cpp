/*
 * Looks up a key in the localisation service and writes the result to a label. SetKey may come
 * before Awake: the key is stored, Rewrite does nothing while service or label is missing, and
 * Awake ends by writing it.
 */
#include "ui/framework/widgets/LocalizeRichText.h"

#include "ui/framework/widgets/LocalizedLabelSupport.h"

namespace Zarnok::UI
{

void LocalizeRichText::SetKey(std::string value)
{
	key = std::move(value);
	Rewrite();
}

void LocalizeRichText::Awake()
{
	localizationData = ResolveLocalization();
	if (!text)
	{
		text = GetComponent<platform::ui::Text>();
	}
	if (localizationData)
	{
		// The callable captures this, so OnDestroy has to remove it; otherwise a later language
		// change would call a destroyed component.
		localeHandler = localizationData->OnChangeLocale.AddCallable([this] { Rewrite(); });
	}
	Rewrite();
}

void LocalizeRichText::OnDestroy()
{
	if (localizationData)
	{
		localizationData->OnChangeLocale.Remove(localeHandler);
	}
}

void LocalizeRichText::Rewrite()
{
	if (text && localizationData)
	{
		text->SetText(localizationData->Get(key));
	}
}

} // namespace Zarnok::UI
