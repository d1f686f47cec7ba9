/*
 * Pairs the labels of two object trees by their position in the child listing, so both need the
 * same label order; surplus labels in the longer list are left alone.
 */
#include "ui/framework/CopyFonts.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace Zarnok::UI
{

void CopyFonts(const platform::core::SceneObject& source, platform::core::SceneObject& copy)
{
	const std::vector<platform::ui::Text*> from = source.GetComponentsInChildren<platform::ui::Text>(true);
	const std::vector<platform::ui::Text*> to = copy.GetComponentsInChildren<platform::ui::Text>(true);
	for (std::size_t index = 0; index < std::min(from.size(), to.size()); ++index)
	{
		if (!to[index]->GetFont())
		{
			to[index]->SetFont(from[index]->GetFont());
		}
	}
}

} // namespace Zarnok::UI
