/*
 * Crafting is run through its command on sample definitions widened by three recipes, and the
 * results are read back as item counts, serialized bytes and logged events. Every test builds its
 * own CraftSession, so no state passes between them. The session's log also hears the currency and
 * item modules, so the craft tests empty it after their setup and filter it where only crafting
 * matters. Stim and aid kit are each other's ingredient, which lets a second craft use up the
 * product of the first.
 */
#include "shared_logic/modules/CraftModule.h"

#include "platform/runtime/RuntimeErrors.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;
using Zarnok::CurrencyType;
using Id = std::optional<std::string>;

/// A stim from one aid kit and 2 hard for 30 soft; an aid kit from one stim for nothing; a buff from a product
/// without components.
Zarnok::Definitions CraftDefinitions()
{
	Zarnok::Definitions defs = SampleDefinitions();
	defs.CraftDefs = {
		{"Supply_Stim", "Recipe_Stim", 30}, {"Supply_AidKit", "Recipe_AidKit", 0}, {"Buff_Speed", "Recipe_Empty", 0}};
	defs.ProductComponentDefs.push_back({"Recipe_Stim", "Supply_AidKit", 1, 1});
	// The range 2 to 4 tells the two bounds apart: crafting charges the minimum, 2.
	defs.ProductComponentDefs.push_back({"Recipe_Stim", "Currency_Hard", 2, 4});
	defs.ProductComponentDefs.push_back({"Recipe_AidKit", "Supply_Stim", 1, 1});
	defs.OnAfterDeserialize();
	return defs;
}

struct CraftSession : Session
{
	// The base session is built before the log member attaches to it; the log needs the finished
	// session.
	CraftSession() : Session(ProfileOf({0x12, 0x34, 0x56, 0x78}), CraftDefinitions()), log(*this)
	{
		log.Watch(Craft().OnItemCrafted, "OnItemCrafted");
		log.Watch(Craft().onMoneySpent, "craft.onMoneySpent");
	}
	M::CraftModule& Craft() { return Module<M::CraftModule>(); }
	int32_t Count(const char* itemId) { return Module<M::ItemsRoutingModule>().GetItemCount(std::string(itemId)); }
	/// The craft module's own events since the last call.
	Lines CraftEvents()
	{
		Lines own;
		for (const std::string& line : log.Take())
		{
			// A craft also moves currency and items, and those events land in the same log. Only
			// the two labels watched in the constructor pass.
			if (line.starts_with("OnItemCrafted") || line.starts_with("craft."))
			{
				own.push_back(line);
			}
		}
		return own;
	}

	EventLog log;
};

TEST(CraftModule, CraftSpendsThePriceTakesOneSetOfIngredientsAndAddsOneItem)
{
	CraftSession session;
	C::CurrencyModule::AddCurrency(CurrencyType::Hard, 2);
	session.log.Take();
	C::CraftModule::CraftItem(Id("Supply_Stim"));
	// A new profile holds 100 soft, less the price of 30.
	EXPECT_EQ(session.Count("Currency_Soft"), 70);
	EXPECT_EQ(session.Count("Currency_Hard"), 0);
	EXPECT_EQ(session.Count("Supply_AidKit"), 0);
	EXPECT_EQ(session.Count("Supply_Stim"), 1);
	EXPECT_EQ(session.CraftEvents(), (Lines{"OnItemCrafted(Supply_Stim)", "craft.onMoneySpent(Soft, 30)"}));

	// Priced 0 with its one ingredient owned: still crafts and reports the zero spend.
	C::CraftModule::CraftItem(Id("Supply_AidKit"));
	EXPECT_EQ(session.Count("Supply_Stim"), 0);
	EXPECT_EQ(session.Count("Supply_AidKit"), 1);
	EXPECT_EQ(session.CraftEvents(), (Lines{"OnItemCrafted(Supply_AidKit)", "craft.onMoneySpent(Soft, 0)"}));
}

TEST(CraftModule, RefusedCraftsChangeNothing)
{
	CraftSession session;
	C::CurrencyModule::AddCurrency(CurrencyType::Hard, 1);
	// With the start kit this makes three, the most the storage takes, and leaves the stim recipe
	// short of nothing but one hard.
	C::ItemsRoutingModule::TryAddItem(M::ItemData{"Supply_AidKit", 2});
	C::ItemsRoutingModule::TryAddItem(M::ItemData{"Supply_Stim", 1});
	struct Case
	{
		const char* label;
		Id itemId;
	};
	const std::vector<Case> cases{
		{"no id", std::nullopt},
		{"an item without recipe", Id("Currency_Soft")},
		{"one ingredient short (1 of 2 hard)", Id("Supply_Stim")},
		{"a recipe whose product has no components", Id("Buff_Speed")},
		// Three aid kits owned: the storage refuses a fourth, so the stim and the price would be lost for nothing.
		{"a crafted item its storage refuses", Id("Supply_AidKit")},
	};
	for (const Case& c : cases)
	{
		session.log.Take();
		// The comparison reaches beyond the craft module, so an ingredient or price taken before a
		// refusal would show.
		const auto before = AllStateBytes(session);
		C::CraftModule::CraftItem(c.itemId);
		EXPECT_EQ(AllStateBytes(session), before) << c.label;
		EXPECT_TRUE(session.log.Take().empty()) << c.label;
	}

	C::CurrencyModule::AddCurrency(CurrencyType::Hard, 1);
	// 100 soft less 71 leaves 29, one below the price, while hard now stands at the needed 1 + 1 =
	// 2.
	C::CurrencyModule::SpendCurrency(CurrencyType::Soft, 71);
	EXPECT_FALSE(session.Craft().CanCraftItem("Supply_Stim")) << "29 of 30 soft";
	C::CurrencyModule::AddCurrency(CurrencyType::Soft, 1);
	EXPECT_TRUE(session.Craft().CanCraftItem("Supply_Stim"));
}

TEST(CraftModule, IngredientsListTheRecipeProductAtCountMin)
{
	CraftSession session;
	auto& craft = session.Craft();
	EXPECT_FALSE(craft.GetCraftIngredients("Currency_Soft").has_value());
	EXPECT_FALSE(craft.HasCraftRecipe("Currency_Soft"));
	// A recipe without components gives an empty list, an item without a recipe gives no list at
	// all. Crafting refuses both.
	EXPECT_EQ(craft.GetCraftIngredients("Buff_Speed"), std::vector<M::ItemData>{});
	EXPECT_EQ(craft.GetCraftIngredients("Supply_Stim"),
	          (std::vector<M::ItemData>{{"Supply_AidKit", 1}, {"Currency_Hard", 2}}));
}

TEST(CraftModule, UnlockingKeepsEachRecipeOnceAndRefusesUnknownIds)
{
	CraftSession session;
	auto& craft = session.Craft();
	EXPECT_EQ(StateBytes<M::CraftModule>(session), (Bytes{0x91, 0x90}));
	craft.UnlockRecipeId(Id("Supply_AidKit"));
	// Repeating an unlock is allowed and adds nothing; the list keeps the order of the first
	// unlocks.
	craft.UnlockRecipeId(Id("Supply_AidKit"));
	craft.UnlockRecipeId(Id("Supply_Stim"));
	// One array of two strings: 0xad and 0xab announce 13 and 11 characters, so changing an id
	// means changing its length byte too.
	const Bytes unlocked{0x91, 0x92, 0xad, 'S', 'u', 'p', 'p', 'l', 'y', '_', 'A', 'i', 'd', 'K',
	                     'i',  't',  0xab, 'S', 'u', 'p', 'p', 'l', 'y', '_', 'S', 't', 'i', 'm'};
	EXPECT_EQ(StateBytes<M::CraftModule>(session), unlocked);
	// An id without a recipe and a missing id both throw and leave the list as it was.
	EXPECT_THROW(craft.UnlockRecipeId(Id("Currency_Soft")), platform::runtime::KeyNotFoundError);
	EXPECT_THROW(craft.UnlockRecipeId(std::nullopt), platform::runtime::KeyNotFoundError);
	EXPECT_EQ(StateBytes<M::CraftModule>(session), unlocked);
}

} // namespace
