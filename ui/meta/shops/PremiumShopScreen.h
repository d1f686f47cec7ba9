#pragma once

#include "platform/core/Handle.h"
#include "ui/meta/AScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::core
{
class SceneObject;
}

namespace Zarnok
{
struct PremiumItemDef;
}

namespace Zarnok::UI
{

class PremiumShopScreenItem;

/// The premium shop: every premium item as a card in a scrolling row of columns; an item whose product has two or
/// more components gets a big card of its own, the others are stacked two to a column. Items priced in hard
/// currency are bought after a confirmation and followed by a congratulation; items sold for real money (a store
/// product id) cannot be bought on this platform: their card says so and a tap sends nothing. The cards are made
/// the first time the screen is shown. Main thread.
class PremiumShopScreen final : public AScreen
{
public:
	/// The scroll view's content: the rows and columns are made under it.
	platform::core::Handle<platform::core::SceneObject> _scrollContent;
	platform::core::Handle<PremiumShopScreenItem> _bigTemplate;
	platform::core::Handle<PremiumShopScreenItem> _smallTemplate;
	/// A row for one big card (horizontal layout group) and a column for up to two small cards (vertical one).
	platform::core::Handle<platform::core::SceneObject> _horizontalContainer;
	platform::core::Handle<platform::core::SceneObject> _verticalContainer;

	/// The cards made, in table order.
	const std::vector<PremiumShopScreenItem*>& Cards() const { return cards; }
	/// The small-card columns made, in order.
	const std::vector<platform::core::SceneObject*>& SmallItemsContainers() const { return smallItemsContainers; }

	void OnItemClicked(std::string id);
	/// The congratulation with the product's items.
	void OnProductsBought(std::string productTag);
	/// "{0} <sprite name=hard>" with the price; for a store product the text saying it cannot be bought here.
	std::string GetPrice(const Zarnok::PremiumItemDef& def) const;

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	void CreateCards();
	/// A copy of the big template in a new row (two or more components) or of the small one in a column.
	PremiumShopScreenItem& MakeCard(std::size_t components);

	struct Services;
	std::shared_ptr<Services> services;
	std::vector<PremiumShopScreenItem*> cards;
	std::vector<platform::core::SceneObject*> smallItemsContainers;
	bool cardsMade = false;
};

} // namespace Zarnok::UI
