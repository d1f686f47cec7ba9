/*
 * Restores missing fonts on a copied card by pairing its labels with the template's by position.
 */
#include "ui/meta/shops/TemplateFonts.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <vector>

namespace Zarnok::UI
{

void GiveTemplateFonts(const platform::core::Component& cardTemplate, platform::core::Component& card)
{
	const std::vector<platform::ui::Text*> from =
		cardTemplate.Object().GetComponentsInChildren<platform::ui::Text>(true);
	const std::vector<platform::ui::Text*> to = card.Object().GetComponentsInChildren<platform::ui::Text>(true);
	// Stops at the shorter list: with 5 template labels and 4 on the card, indices 0 to 3 are
	// handled.
	for (std::size_t index = 0; index < std::min(from.size(), to.size()); ++index)
	{
		if (!to[index]->GetFont())
		{
			to[index]->SetFont(from[index]->GetFont());
		}
	}
}

} // namespace Zarnok::UI
