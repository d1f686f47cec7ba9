/*
 * Spreads one count over the badge's objects, text and layout element, skipping those that are not
 * set.
 */
#include "ui/framework/widgets/Crumb.h"

#include "libs/utils/StringCache.h"
#include "platform/core/SceneObject.h"

namespace Zarnok::UI
{

void Crumb::DoShowCrumbs(int newItemsCount)
{
	const bool anything = newItemsCount > 0;
	for (const platform::core::Handle<platform::core::SceneObject>& object : crumbObj)
	{
		if (object)
		{
			object->SetActive(anything);
		}
	}
	if (crumbsCount)
	{
		// Written for zero as well, so the text does not keep an old count.
		crumbsCount->SetText(StringCache::ToStringFast(newItemsCount));
	}
	if (layoutElement)
	{
		layoutElement->SetIgnoreLayout(!anything);
	}
}

} // namespace Zarnok::UI
