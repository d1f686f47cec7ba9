/*
 * Checks the equipment module: gaining, equipping, selling, losing and recovering gear, putting
 * modules into weapons, random rolls and the stored form of the state. A session is built on rich
 * test definitions, and an event recorder turns the module's events into text lines that tests
 * compare in order. Commands deliver their events before they return, while methods called
 * directly on the module only schedule them, so those tests raise the scheduled events themselves.
 * Allocated ids count up from 1 in the order of gains, and the literal ids in the tests depend on
 * that order.
 */
#include "shared_logic/modules/EquipmentModule.h"

#include "platform/core/Log.h"
#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/modules/EquipmentExtensions.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
using Lines = std::vector<std::string>;
using Ids = std::vector<std::string>;
using M::SlotType;
using Zarnok::ItemType;
using Zarnok::WeaponModuleType;

/// The sample definitions plus weapons, gear and modules:
/// - "Weapon_Rifle" (sells for 40): 2 slots from pool "rifle" {Scope 10, Muzzle 10, Magazine 0}, tags [a, b];
/// - "Weapon_Pistol": 3 slots from pool "pistol" {Muzzle, Scope, Scope}, so always [Muzzle, Scope, Scope]; tags [b];
/// - "Weapon_Smg": no slots, buffs from list "one_of_two" (an empty pool, then "pool_speed");
/// - "Weapon_Broken": 2 slots but its pool has only one row of weight above 0;
/// - "Melee_Knife", "Armor_Vest" (sells for 0), "Backpack_Small";
/// - modules "Module_Scope" (Scope, tags [a], sells for 5), "Module_Muzzle" (Muzzle, no tags), "Module_Mag"
///   (Magazine, tags [z]) and "Module_Buffed" (Scope, buffs from list "two_pools": "pool_speed", "pool_armor").
Zarnok::Definitions EquipmentDefinitions()
{
	Zarnok::Definitions defs = SampleDefinitions();
	// Calling this again for the same id replaces the earlier row instead of adding a second one.
	// That is how the rifle and the scope module get their prices after the other helpers
	// registered them at 0.
	const auto item = [&](const char* id, ItemType type, int32_t sellPrice)
	{
		std::erase_if(defs.ItemDefs, [&](const Zarnok::ItemDef& def) { return def.Id == id; });
		Zarnok::ItemDef def = Item(id, type);
		def.SellPrice = sellPrice;
		defs.ItemDefs.push_back(def);
	};
	// Registers both rows a ranged weapon needs, the general item and the weapon definition, under
	// one id.
	const auto rangeWeapon =
		[&](const char* id, int32_t slots, const char* poolTag, const char* buffs, std::vector<std::string> tags)
	{
		item(id, ItemType::RangeWeapon, 0);
		Zarnok::RangeWeaponDef def;
		def.Id = id;
		def.ModulesSlotsCount = slots;
		def.ModuleSlotsPoolTag = poolTag;
		def.GeneratedBuffsPoolListId = buffs;
		def.CompatibilityTags = std::move(tags);
		defs.RangeWeaponDefs.push_back(def);
	};
	const auto module = [&](const char* id, WeaponModuleType type, const char* buffs, std::vector<std::string> tags)
	{
		item(id, ItemType::WeaponModule, 0);
		defs.WeaponModuleDefs.push_back(Zarnok::WeaponModuleDef{id, buffs, std::move(tags), type});
	};
	rangeWeapon("Weapon_Rifle", 2, "rifle", "", {"a", "b"});
	rangeWeapon("Weapon_Pistol", 3, "pistol", "", {"b"});
	rangeWeapon("Weapon_Smg", 0, "smg", "one_of_two", {});
	rangeWeapon("Weapon_Broken", 2, "broken", "", {});
	// Has to follow the rangeWeapon call, which would otherwise put the price back to 0. The
	// weapon definition itself is left alone.
	item("Weapon_Rifle", ItemType::RangeWeapon, 40);
	module("Module_Scope", WeaponModuleType::Scope, "", {"a"});
	module("Module_Muzzle", WeaponModuleType::Muzzle, "", {});
	module("Module_Mag", WeaponModuleType::Magazine, "", {"z"});
	module("Module_Buffed", WeaponModuleType::Scope, "two_pools", {});
	item("Module_Scope", ItemType::WeaponModule, 5);
	item("Melee_Knife", ItemType::MeleeWeapon, 0);
	item("Armor_Vest", ItemType::BodyArmor, 0);
	item("Backpack_Small", ItemType::Backpack, 0);
	Zarnok::MeleeWeaponDef knife;
	knife.Id = "Melee_Knife";
	defs.MeleeWeaponDefs.push_back(knife);
	defs.BodyArmorDefs.push_back(Zarnok::BodyArmorDef{.Id = "Armor_Vest"});
	defs.BackpackDefs.push_back(Zarnok::BackpackDef{.Id = "Backpack_Small"});
	// Each row can fill one slot at most, and rows of weight 0 are not drawn. The rifle therefore
	// has two usable rows for two slots, the pistol three for three, and the broken weapon one for
	// two, which makes its roll impossible.
	defs.WeaponModuleSlotPoolDefs = {
		{"rifle", 10.0f, 0, WeaponModuleType::Scope},   {"rifle", 10.0f, 0, WeaponModuleType::Muzzle},
		{"rifle", 0.0f, 0, WeaponModuleType::Magazine}, {"pistol", 1.0f, 0, WeaponModuleType::Scope},
		{"pistol", 1.0f, 0, WeaponModuleType::Muzzle},  {"pistol", 1.0f, 0, WeaponModuleType::Scope},
		{"broken", 5.0f, 0, WeaponModuleType::Muzzle},  {"broken", 0.0f, 0, WeaponModuleType::Scope}};
	// "pool_none" gets no rows in the buff pools below, so the first half of "one_of_two" is the
	// empty pool that the roll test expects to be logged.
	defs.EquipmentBuffsPoolListDefs = {{"one_of_two", "pool_none"},
	                                   {"one_of_two", "pool_speed"},
	                                   {"two_pools", "pool_speed"},
	                                   {"two_pools", "pool_armor"}};
	defs.EquipmentBuffsPoolDefs = {
		{"pool_speed", "Buff_Fast", 1}, {"pool_speed", "Buff_Faster", 3}, {"pool_armor", "Buff_Tough", 2}};
	defs.OnAfterDeserialize();
	return defs;
}

// One overload per argument type of the watched events. They have to stand before EquipmentEvents,
// because its Watch template finds overloads for strings and integers only among those already
// declared.
std::string Text(const std::string& value)
{
	return value;
}
// A missing id prints as "null", for example the old occupant when an empty slot is filled.
std::string Text(const std::optional<std::string>& value)
{
	return value.value_or("null");
}
std::string Text(SlotType value)
{
	return platform::runtime::EnumToString(value);
}
std::string Text(Zarnok::CurrencyType value)
{
	return ToText(value);
}
std::string Text(int32_t value)
{
	return std::to_string(value);
}

/// The equipment module's events (and the soft currency's changes) as "Name(arg, arg)" lines in delivery order.
struct EquipmentEvents
{
	// Subscribes to each event under the name the expected lines use. The handlers keep a pointer
	// to this object and are not unsubscribed, so it must stay where it is for as long as events
	// are raised. Create it after the setup steps to leave their events out.
	explicit EquipmentEvents(Session& session)
	{
		auto& equipment = session.Module<M::EquipmentModule>();
		Watch(equipment.OnWeaponModuleAdded, "OnWeaponModuleAdded");
		Watch(equipment.OnWeaponModuleRemoved, "OnWeaponModuleRemoved");
		Watch(equipment.OnWeaponModuleInsert, "OnWeaponModuleInsert");
		Watch(equipment.OnWeaponModuleTakeOut, "OnWeaponModuleTakeOut");
		Watch(equipment.OnEquipmentSlotChanged, "OnEquipmentSlotChanged");
		Watch(equipment.OnEquipmentAdded, "OnEquipmentAdded");
		Watch(equipment.OnEquipmentRemoved, "OnEquipmentRemoved");
		Watch(equipment.OnItemSetSeen, "OnItemSetSeen");
		Watch(equipment.onMoneyGained, "onMoneyGained");
	}

	// Hands over the lines and leaves the list empty, so each call covers only what happened since
	// the one before.
	Lines Take() { return std::exchange(lines, {}); }

private:
	template <class... A>
	void Watch(TavrikLib::SharedLogicBase::ScheduledAction<A...>& event, const std::string& name)
	{
		using Handler = typename TavrikLib::SharedLogicBase::ScheduledAction<A...>::Handler;
		event.Subscribe(Handler::FromCallable(
			[this, name](const A&... args)
			{
				std::string text = name + "(";
				// Puts a comma before every argument but the first: three arguments give
				// "OnEquipmentSlotChanged(RangeWeapon, null, 1)", none give "OnItemSetSeen()".
				bool first = true;
				((text += (first ? "" : ", ") + Text(args), first = false), ...);
				lines.push_back(text + ")");
			}));
	}

	Lines lines;
};

struct EquipmentSession
{
	// The profile bytes are the same for every session, so two sessions that run the same commands
	// roll the same results.
	EquipmentSession() : session(ProfileOf({0x12, 0x34, 0x56, 0x78}), EquipmentDefinitions()) {}

	M::EquipmentModule& Equipment() { return session.Module<M::EquipmentModule>(); }
	int32_t Soft() { return session.Module<M::CurrencyModule>().GetCurrencyCount(Zarnok::CurrencyType::Soft); }
	int32_t Seed() { return session.Module<M::RandomModule>().State.RandomSeed; }
	int32_t LastAllocatedId() { return session.Module<M::ItemsRoutingModule>().State.LastAllocatedId; }
	void Gain(const char* id, int32_t count) { C::ItemsRoutingModule::TryAddItem(M::ItemData{id, count}); }
	const M::RangeWeaponState& Weapon(const std::string& id)
	{
		// The id must belong to an owned ranged weapon, since the pointer is dereferenced without
		// a check.
		return *Equipment().GetEquipment_UNSAFE<M::RangeWeaponState>(id, SlotType::RangeWeapon);
	}

	Session session;
};

/// How many draws of the profile's generator lead from seed `before` to `after` (-1 beyond 50).
int32_t DrawsBetween(int32_t before, int32_t after)
{
	// Steps the earlier seed forward with the generator's own function until it meets the later
	// one. The comparison comes before the step, so equal seeds give 0 draws, and a seed reached
	// after two steps gives 2.
	for (int32_t draws = 0; draws <= 50; ++draws, before = M::RandomModule::NextSeed(before))
	{
		if (before == after)
		{
			return draws;
		}
	}
	return -1;
}

TEST(EquipmentModule, FirstWeaponOfEachKindIsEquippedOnGain)
{
	EquipmentSession s;
	EquipmentEvents events(s.session);
	// The weapon list was empty, so the rifle goes straight into its slot. The slot change is
	// reported before the gain itself.
	s.Gain("Weapon_Rifle", 1);
	EXPECT_EQ(s.Equipment().EquippedRangeWeaponId(), "1");
	EXPECT_EQ(events.Take(),
	          (Lines{"OnEquipmentSlotChanged(RangeWeapon, null, 1)", "OnEquipmentAdded(1, RangeWeapon)"}));

	// These gains allocate "2" and "3" for the rifles, "4" for the vest and "5" for the knife.
	// Only the knife is equipped: the ranged slot is taken, and armour is not equipped on gain
	// even when it is the first.
	s.Gain("Weapon_Rifle", 2);
	s.Gain("Armor_Vest", 1);
	s.Gain("Melee_Knife", 1);
	EXPECT_EQ(s.Equipment().EquippedRangeWeaponId(), "1");
	EXPECT_EQ(s.Equipment().EquippedBodyArmorId(), std::nullopt);
	EXPECT_EQ(s.Equipment().EquippedMeleeWeaponId(), "5");
	// Ids come grouped by kind rather than by age: ranged weapons, then melee, then armour. That
	// puts the knife "5" ahead of the vest "4".
	EXPECT_EQ(s.Equipment().OwnedEquipmentAllocatedIds(), (Ids{"1", "2", "3", "5", "4"}));
	EXPECT_EQ(s.session.Module<M::ItemsRoutingModule>().GetItemCount("Weapon_Rifle"), 3);
	EXPECT_EQ(s.Equipment().NewItemsCount(), 5);
	EXPECT_EQ(s.Equipment().GetDefId("4"), "Armor_Vest");
	EXPECT_EQ(s.Equipment().GetDefId("99"), std::nullopt);
	std::optional<std::string> owned;
	EXPECT_TRUE(s.Equipment().TryGetOwnedItemAllocatedId("Melee_Knife", owned));
	EXPECT_EQ(owned, "5");
}

// Runs a table of commands on one session. Commands that have nothing to do or name an unsuitable
// item must stay silent; only a real change reports the old and the new occupant.
TEST(EquipmentModule, EquipAndUnequipSlotCommands)
{
	EquipmentSession s;
	s.Gain("Weapon_Rifle", 2);
	s.Gain("Armor_Vest", 1);
	EquipmentEvents events(s.session);
	struct Step
	{
		std::function<void()> Command;
		Lines Expected;
	};
	// The steps build on one another. The last one reports "2" as the old occupant only because an
	// earlier step moved "2" into the ranged slot.
	const std::vector<Step> steps = {
		{[] { C::EquipmentModule::EquipItemInSlot("1", SlotType::RangeWeapon); }, {}},       // already there
		{[] { C::EquipmentModule::EquipItemInSlot("3", SlotType::RangeWeapon); }, {}},       // armour, other list
		{[] { C::EquipmentModule::EquipItemInSlot("42", SlotType::BodyArmor); }, {}},        // not owned
		{[] { C::EquipmentModule::EquipItemInSlot(std::nullopt, SlotType::Backpack); }, {}}, // null id
		{[] { C::EquipmentModule::UnequipSlot(SlotType::Backpack); }, {}},                   // empty slot
		{[] { C::EquipmentModule::EquipItemInSlot("2", SlotType::RangeWeapon); },
	     {"OnEquipmentSlotChanged(RangeWeapon, 1, 2)"}},
		{[] { C::EquipmentModule::EquipItemInSlot("3", SlotType::BodyArmor); },
	     {"OnEquipmentSlotChanged(BodyArmor, null, 3)"}},
		{[] { C::EquipmentModule::UnequipSlot(SlotType::RangeWeapon); },
	     {"OnEquipmentSlotChanged(RangeWeapon, 2, null)"}},
	};
	for (std::size_t index = 0; index < steps.size(); ++index)
	{
		steps[index].Command();
		EXPECT_EQ(events.Take(), steps[index].Expected) << "step " << index;
	}
	EXPECT_EQ(s.Equipment().EquippedRangeWeaponId(), std::nullopt);
	EXPECT_TRUE(s.Equipment().EquipmentIsEquipped("3", SlotType::BodyArmor));
	// The two queries treat a missing id differently. The first asks whether an item is equipped,
	// so none gives false; the second compares with the slot's content, so none matches the empty
	// slot.
	EXPECT_FALSE(s.Equipment().EquipmentIsEquipped(std::nullopt, SlotType::RangeWeapon));
	EXPECT_TRUE(s.Equipment().ItemIsEquippedInSlot(std::nullopt, SlotType::RangeWeapon));

	// There are four slots, numbered 0 to 3, so 4 and -1 lie just outside on either side. Unlike
	// an unsuitable item, a slot that does not exist throws, and the state must stay as it was.
	const auto before = StateBytes<M::EquipmentModule>(s.session);
	EXPECT_THROW(C::EquipmentModule::EquipItemInSlot("1", static_cast<SlotType>(4)), std::exception);
	EXPECT_THROW(C::EquipmentModule::UnequipSlot(static_cast<SlotType>(-1)), std::exception);
	EXPECT_EQ(StateBytes<M::EquipmentModule>(s.session), before);
}

TEST(EquipmentModule, SellingPaysOnlyForWhatWasRemoved)
{
	EquipmentSession s;
	s.Gain("Weapon_Rifle", 2); // "1" equipped, "2" not
	s.Gain("Armor_Vest", 1);   // "3", price 0
	EquipmentEvents events(s.session);
	const int32_t soft = s.Soft();

	// An equipped item cannot be sold: the rifle stays and nothing is paid. An unknown id is
	// ignored just as quietly.
	C::EquipmentModule::SellItem("1");
	EXPECT_EQ(s.Soft(), soft);
	EXPECT_NE(s.Equipment().GetEquipment_UNSAFE("1"), nullptr);
	C::EquipmentModule::SellItem("77");
	EXPECT_EQ(events.Take(), Lines{});

	C::EquipmentModule::SellItem("2");
	EXPECT_EQ(s.Soft(), soft + 40);
	EXPECT_EQ(s.Equipment().GetEquipment_UNSAFE("2"), nullptr);
	// The removal is reported ahead of the money, and the amount is the rifle's price of 40.
	EXPECT_EQ(events.Take(), (Lines{"OnEquipmentRemoved(2, RangeWeapon)", "onMoneyGained(Soft, 40)"}));

	// A free item goes without a money event.
	C::EquipmentModule::SellItem("3");
	EXPECT_EQ(s.Equipment().GetEquipment_UNSAFE("3"), nullptr);
	EXPECT_EQ(events.Take(), (Lines{"OnEquipmentRemoved(3, BodyArmor)"}));
	EXPECT_EQ(s.Soft(), soft + 40);
}

// The routing module passes equipment removals on by allocated id. A missing id, an id of another
// definition and an equipped item are each refused with false, and the list stays whole.
TEST(EquipmentModule, RemovalNeedsTheAllocatedIdOfThatDefinition)
{
	EquipmentSession s;
	s.Gain("Weapon_Rifle", 1);
	s.Gain("Weapon_Pistol", 1); // "2", not equipped
	auto& routing = s.session.Module<M::ItemsRoutingModule>();
	EXPECT_FALSE(routing.RemoveItem(M::ItemData{"Weapon_Rifle", 1}, std::nullopt));
	EXPECT_FALSE(routing.RemoveItem(M::ItemData{"Weapon_Rifle", 1}, std::string("2"))); // a pistol
	EXPECT_FALSE(routing.RemoveItem(M::ItemData{"Weapon_Rifle", 1}, std::string("1"))); // equipped
	EXPECT_EQ(s.Equipment().OwnedEquipmentAllocatedIds(), (Ids{"1", "2"}));
	// The requested count of 3 plays no part for a single item: the one pistol named by the id
	// goes and the call succeeds.
	EXPECT_TRUE(routing.RemoveItem(M::ItemData{"Weapon_Pistol", 3}, std::string("2")));
	EXPECT_EQ(s.Equipment().OwnedEquipmentAllocatedIds(), (Ids{"1"}));
}

TEST(EquipmentModule, LostRaidAndRecovery)
{
	EquipmentSession s;
	s.Gain("Weapon_Rifle", 1); // "1"
	s.Gain("Armor_Vest", 1);   // "2"
	s.Gain("Melee_Knife", 1);  // "3"
	// Prepares a mix: rifle and armour are equipped and will be lost, the knife is taken off and
	// will stay. The rifle is marked as seen so that its recovery can be shown not to make it new
	// again.
	C::EquipmentModule::EquipItemInSlot("2", SlotType::BodyArmor);
	C::EquipmentModule::UnequipSlot(SlotType::MeleeWeapon);
	C::EquipmentModule::SetItemSeen("1");
	// A copy, because the weapon it is read from leaves the list when the raid is lost.
	const std::vector<std::optional<std::string>> slotsBefore = s.Weapon("1").EquippedModules.value();
	EquipmentEvents events(s.session);

	// Called on the module and not as a command, so the slot events are only scheduled; the next
	// line delivers them.
	s.Equipment().MarkCurrentEquipmentAsLost();
	s.session.core.OnExecuteScheduled().Raise();
	EXPECT_EQ(events.Take(),
	          (Lines{"OnEquipmentSlotChanged(RangeWeapon, 1, null)", "OnEquipmentSlotChanged(BodyArmor, 2, null)"}));
	// Items carried in a slot leave the owned list and move to the lost list. The knife was owned
	// but not equipped and survives.
	EXPECT_EQ(s.Equipment().OwnedEquipmentAllocatedIds(), (Ids{"3"}));
	for (SlotType slot : M::EquipmentModule::SlotsTypes())
	{
		EXPECT_FALSE(s.Equipment().SlotIsEquipped(slot));
	}
	EXPECT_TRUE(s.Equipment().IsEquipmentLost("1"));
	EXPECT_TRUE(s.Equipment().IsEquipmentLost("2"));
	EXPECT_EQ(s.Equipment().State.lostEquipment->size(), 2u);

	// Recovery gives the rifle back unequipped and not new, with its rolls, once.
	s.Equipment().MarkEquipmentAsRecovered("1");
	s.session.core.OnExecuteScheduled().Raise();
	EXPECT_EQ(events.Take(), (Lines{"OnEquipmentAdded(1, RangeWeapon)"}));
	EXPECT_EQ(s.Equipment().EquippedRangeWeaponId(), std::nullopt);
	EXPECT_FALSE(s.Equipment().IsNew("1"));
	EXPECT_EQ(s.Weapon("1").EquippedModules, slotsBefore);
	EXPECT_FALSE(s.Equipment().IsEquipmentLost("1"));
	// The first recovery took the rifle out of the lost list, so a second one finds no entry and
	// throws instead of creating a duplicate.
	EXPECT_THROW(s.Equipment().MarkEquipmentAsRecovered("1"), platform::runtime::NoMatchingElementError);
	// The rifle returns to the ranged list and so comes before the knife again.
	EXPECT_EQ(s.Equipment().OwnedEquipmentAllocatedIds(), (Ids{"1", "3"}));

	// A second lost raid with nothing equipped leaves an empty list.
	s.Equipment().MarkCurrentEquipmentAsLost();
	EXPECT_TRUE(s.Equipment().State.lostEquipment.value().empty());
}

TEST(EquipmentModule, SetItemSeenRemovesOneEntryAndAlwaysReports)
{
	EquipmentSession s;
	s.Gain("Weapon_Rifle", 1);
	s.Gain("Module_Muzzle", 1);
	EXPECT_EQ(s.Equipment().NewModulesCount(), 1);
	EquipmentEvents events(s.session);
	// An id that was never new removes nothing but is reported all the same, so two calls give two
	// events although only one entry goes.
	C::EquipmentModule::SetItemSeen("nope");
	C::EquipmentModule::SetItemSeen("2");
	EXPECT_EQ(events.Take(), (Lines{"OnItemSetSeen()", "OnItemSetSeen()"}));
	EXPECT_FALSE(s.Equipment().IsNew("2"));
	EXPECT_TRUE(s.Equipment().IsNew("1"));
	// New modules and new gear are counted apart: seeing the module "2" brings its count to 0 and
	// leaves the rifle as the one new item.
	EXPECT_EQ(s.Equipment().NewModulesCount(), 0);
	EXPECT_EQ(s.Equipment().NewItemsCount(), 1);
}

TEST(EquipmentModule, SlotRollsAndTheirDrawCounts)
{
	EquipmentSession s;
	// Repeated because the two rows can be drawn in either order, while the stored slots must read
	// Muzzle, Scope each time. Magazine has weight 0 and must not turn up in any round. Each rifle
	// costs two draws, one per slot.
	for (int32_t round = 0; round < 8; ++round)
	{
		const int32_t seed = s.Seed();
		s.Gain("Weapon_Rifle", 1);
		const std::string id = std::to_string(s.LastAllocatedId());
		EXPECT_EQ(s.Weapon(id).SlotTypes,
		          (std::vector<WeaponModuleType>{WeaponModuleType::Muzzle, WeaponModuleType::Scope}));
		EXPECT_EQ(s.Weapon(id).EquippedModules, (std::vector<std::optional<std::string>>(2)));
		// The rifle's buffs are absent, which is not the same as an empty list, and they add no
		// draw to the two for its slots.
		EXPECT_FALSE(s.Weapon(id).PassiveBuffs.has_value());
		EXPECT_EQ(DrawsBetween(seed, s.Seed()), 2);
	}

	// Three slots use up all three rows of the pool, so the set is certain and only the draw order
	// is random. The stored order again has Muzzle ahead of both Scopes.
	s.Gain("Weapon_Pistol", 1);
	EXPECT_EQ(
		s.Weapon(std::to_string(s.LastAllocatedId())).SlotTypes,
		(std::vector<WeaponModuleType>{WeaponModuleType::Muzzle, WeaponModuleType::Scope, WeaponModuleType::Scope}));

	// An empty pool is logged once and draws nothing; the other pool gives one buff.
	std::vector<std::string> errors;
	// Counts only messages about this one list, since other log output may arrive meanwhile. The
	// listener writes into a local vector and has to be removed before that vector goes away.
	const auto listener = platform::core::Log::AddListener(
		[&](const platform::core::LogMessage& message)
		{
			if (message.Message.find("There are no BuffsPoolDefs with id <b>one_of_two</b>") != std::string::npos)
			{
				errors.push_back(message.Message);
			}
		});
	int32_t seed = s.Seed();
	s.Gain("Weapon_Smg", 1);
	platform::core::Log::RemoveListener(listener);
	EXPECT_EQ(errors.size(), 1u);
	const auto& smg = s.Weapon(std::to_string(s.LastAllocatedId()));
	EXPECT_EQ(smg.SlotTypes, std::vector<WeaponModuleType>{});
	ASSERT_TRUE(smg.PassiveBuffs.has_value());
	ASSERT_EQ(smg.PassiveBuffs->size(), 1u);
	EXPECT_TRUE(smg.PassiveBuffs->front() == "Buff_Fast" || smg.PassiveBuffs->front() == "Buff_Faster");
	// One draw in total: the weapon has no slots to roll, the empty pool takes none and
	// "pool_speed" takes one.
	EXPECT_EQ(DrawsBetween(seed, s.Seed()), 1);

	// Here both pools have rows, so the module gets two buffs in the order of the list.
	// "pool_armor" holds a single buff, which makes the last entry certain, yet choosing it still
	// costs a draw.
	seed = s.Seed();
	s.Gain("Module_Buffed", 1);
	const M::WeaponModuleState* buffed = s.Equipment().GetWeaponModule_UNSAFE(std::to_string(s.LastAllocatedId()));
	ASSERT_NE(buffed, nullptr);
	ASSERT_TRUE(buffed->PassiveBuffs.has_value());
	EXPECT_EQ(buffed->PassiveBuffs->size(), 2u);
	EXPECT_EQ(buffed->PassiveBuffs->back(), "Buff_Tough");
	EXPECT_EQ(DrawsBetween(seed, s.Seed()), 2);
}

// Each call builds a session of its own from the same profile bytes. Equal state bytes show that
// rolls depend on nothing but the seed and the order of gains.
TEST(EquipmentModule, SameSeedRollsTheSameWeapons)
{
	const auto roll = []
	{
		EquipmentSession s;
		s.Gain("Weapon_Smg", 3);
		s.Gain("Module_Buffed", 3);
		return StateBytes<M::EquipmentModule>(s.session);
	};
	EXPECT_EQ(roll(), roll());
}

TEST(EquipmentModule, GainThatCannotBeRolledChangesNothing)
{
	EquipmentSession s;
	s.Gain("Weapon_Rifle", 1);
	const int32_t seed = s.Seed();
	const auto before = StateBytes<M::EquipmentModule>(s.session);
	// Two slots cannot be filled from one usable row, so the gain throws. A failed roll must leave
	// no trace: the seed, the id counter and the equipment state all keep their values, and the
	// next gain would get id "2".
	EXPECT_THROW(s.Gain("Weapon_Broken", 1), std::exception);
	EXPECT_THROW(s.Equipment().CreateRangeWeapon("Weapon_Broken"), platform::runtime::RuntimeError);
	// The vest exists as an item but not among the melee definitions, so the lookup by kind fails.
	EXPECT_THROW(s.Equipment().CreateMeleeWeapon("Armor_Vest"), platform::runtime::KeyNotFoundError);
	EXPECT_EQ(s.Seed(), seed);
	EXPECT_EQ(s.LastAllocatedId(), 1);
	EXPECT_EQ(StateBytes<M::EquipmentModule>(s.session), before);
}

/// A rifle "1" [Muzzle, Scope], a pistol "2" [Muzzle, Scope, Scope] and modules "3" Scope, "4" Muzzle, "5" Magazine.
struct ArmedSession : EquipmentSession
{
	ArmedSession()
	{
		// The order of these gains is what gives the ids "1" to "5" their meaning in the tests
		// below. The rifle is equipped because it comes first; the pistol stays in the stash.
		Gain("Weapon_Rifle", 1);
		Gain("Weapon_Pistol", 1);
		Gain("Module_Scope", 1);
		Gain("Module_Muzzle", 1);
		Gain("Module_Mag", 1);
	}
};

TEST(EquipmentModule, InsertModuleMovesItBetweenWeapons)
{
	ArmedSession s;
	// Done before the recorder exists, so that only the move to the pistol is recorded.
	C::EquipmentModule::InsertModuleInWeapon("3", "1");
	EquipmentEvents events(s.session);
	C::EquipmentModule::InsertModuleInWeapon("3", "2");
	// Delivered in event order, though the take-out was scheduled first.
	EXPECT_EQ(events.Take(), (Lines{"OnWeaponModuleInsert(3, 2)", "OnWeaponModuleTakeOut(3, 1)"}));
	EXPECT_EQ(s.Weapon("1").EquippedModules, (std::vector<std::optional<std::string>>(2)));
	// The command picks the slot itself. The pistol's slot 0 is for a Muzzle, so the scope goes
	// into slot 1, the first one of its kind.
	EXPECT_EQ(s.Weapon("2").EquippedModules,
	          (std::vector<std::optional<std::string>>{std::nullopt, "3", std::nullopt}));
	std::optional<std::string> weapon;
	int32_t slot = -1;
	EXPECT_TRUE(s.Equipment().RangeWeaponModuleIsEquipped("3", weapon, slot));
	EXPECT_EQ(weapon, "2");
	EXPECT_EQ(slot, 1);

	// No Magazine slot: nothing happens.
	EXPECT_FALSE(s.Equipment().CanEquipModule("5", "1"));
	C::EquipmentModule::InsertModuleInWeapon("5", "1");
	C::EquipmentModule::InsertModuleInWeapon("99", "1");
	EXPECT_EQ(events.Take(), Lines{});

	// The second call finds the module already free and stays silent, hence a single event.
	C::EquipmentModule::TakeOutModuleFromWeapon("3");
	C::EquipmentModule::TakeOutModuleFromWeapon("3");
	EXPECT_EQ(events.Take(), (Lines{"OnWeaponModuleTakeOut(3, 2)"}));
	EXPECT_FALSE(s.Equipment().ModuleEquipped("3", weapon));
	// The query also clears its output, so the holder found earlier does not linger after a false
	// result.
	EXPECT_EQ(weapon, std::nullopt);
}

// While a weapon is lost its modules count as free; one moved or sold meanwhile must not come back with it.
TEST(EquipmentModule, RecoveredWeaponNeverSharesAModuleWithAnotherWeapon)
{
	ArmedSession s;
	C::EquipmentModule::InsertModuleInWeapon("3", "1");
	C::EquipmentModule::InsertModuleInWeapon("4", "1");
	std::optional<std::string> holder;
	ASSERT_TRUE(s.Equipment().ModuleEquipped("3", holder) && holder == "1");
	ASSERT_TRUE(s.Equipment().ModuleEquipped("4", holder) && holder == "1");
	ASSERT_EQ(s.Equipment().EquippedRangeWeaponId(), "1");

	s.Equipment().MarkCurrentEquipmentAsLost();
	// The module was not equipped itself and so is still owned; it merely has no holder while the
	// rifle is away.
	EXPECT_FALSE(s.Equipment().ModuleEquipped("3", holder));
	C::EquipmentModule::InsertModuleInWeapon("3", "2");
	ASSERT_TRUE(s.Equipment().ModuleEquipped("3", holder) && holder == "2");

	EquipmentEvents events(s.session);
	// Recovery compares the rifle's old modules with the present situation. "3" now sits in the
	// pistol and is dropped from the rifle, while "4" is still owned and free and keeps its place.
	s.Equipment().MarkEquipmentAsRecovered("1");
	s.session.core.OnExecuteScheduled().Raise();
	EXPECT_EQ(events.Take(), (Lines{"OnEquipmentAdded(1, RangeWeapon)"}));
	const std::vector<std::optional<std::string>> rifle = s.Weapon("1").EquippedModules.value();
	EXPECT_EQ(std::count(rifle.begin(), rifle.end(), std::optional<std::string>("3")), 0);
	EXPECT_EQ(std::count(rifle.begin(), rifle.end(), std::optional<std::string>("4")), 1); // still free: kept
	int32_t slot = -1;
	EXPECT_TRUE(s.Equipment().RangeWeaponModuleIsEquipped("3", holder, slot));
	EXPECT_EQ(holder, "2");

	// Sold while its weapon was lost: the weapon comes back without it.
	C::EquipmentModule::EquipItemInSlot("1", SlotType::RangeWeapon);
	s.Equipment().MarkCurrentEquipmentAsLost();
	C::EquipmentModule::SellItem("4");
	ASSERT_EQ(s.Equipment().GetWeaponModule_UNSAFE("4"), nullptr);
	s.Equipment().MarkEquipmentAsRecovered("1");
	// "4" no longer exists and "3" still sits in the pistol, so both slots of the rifle come back
	// empty.
	EXPECT_EQ(s.Weapon("1").EquippedModules, (std::vector<std::optional<std::string>>(rifle.size())));
}

TEST(EquipmentModule, EquipRangeWeaponModuleChecksOwnershipKindAndUniqueness)
{
	ArmedSession s;
	EquipmentEvents events(s.session);
	C::EquipmentModule::EquipRangeWeaponModule("99", "2", 0); // not owned
	C::EquipmentModule::EquipRangeWeaponModule("3", "2", 0);  // Scope into the Muzzle slot
	C::EquipmentModule::EquipRangeWeaponModule("5", "2", 1);  // Magazine into a Scope slot
	EXPECT_EQ(events.Take(), Lines{});

	// This command names the exact slot, and slot 2 is the pistol's second Scope slot. Unlike
	// InsertModuleInWeapon it does not move a module that already sits somewhere, so the next two
	// calls change nothing.
	C::EquipmentModule::EquipRangeWeaponModule("3", "2", 2);
	C::EquipmentModule::EquipRangeWeaponModule("3", "2", 1); // already sits in slot 2
	C::EquipmentModule::EquipRangeWeaponModule("3", "1", 1); // already sits in the pistol
	EXPECT_EQ(events.Take(), (Lines{"OnWeaponModuleInsert(3, 2)"}));
	EXPECT_EQ(s.Weapon("2").EquippedModules,
	          (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt, "3"}));
	EXPECT_EQ(s.Weapon("1").EquippedModules, (std::vector<std::optional<std::string>>(2)));

	// Unequip only takes out the module the slot holds; then the move completes.
	C::EquipmentModule::UnequipRangeWeaponModule("4", "2", 2);
	C::EquipmentModule::UnequipRangeWeaponModule("3", "2", 1);
	EXPECT_EQ(events.Take(), Lines{});
	C::EquipmentModule::UnequipRangeWeaponModule("3", "2", 2);
	C::EquipmentModule::EquipRangeWeaponModule("3", "1", 1);
	EXPECT_EQ(events.Take(), (Lines{"OnWeaponModuleTakeOut(3, 2)", "OnWeaponModuleInsert(3, 1)"}));
	std::optional<std::string> module;
	EXPECT_TRUE(s.Equipment().TryGetRangeWeaponEquippedModule("1", 1, module));
	EXPECT_EQ(module, "3");
	// Reading is lenient: the empty slot 0 and the slot 2 that a rifle does not have both give
	// false. The commands below throw for a slot or weapon that does not exist, and leave the
	// state untouched.
	EXPECT_FALSE(s.Equipment().TryGetRangeWeaponEquippedModule("1", 0, module));
	EXPECT_FALSE(s.Equipment().TryGetRangeWeaponEquippedModule("1", 2, module));

	const auto before = StateBytes<M::EquipmentModule>(s.session);
	EXPECT_THROW(C::EquipmentModule::EquipRangeWeaponModule("4", "3", 0), std::exception);    // "3" is a module
	EXPECT_THROW(C::EquipmentModule::EquipRangeWeaponModule("4", "1", 2), std::exception);    // no slot 2
	EXPECT_THROW(C::EquipmentModule::UnequipRangeWeaponModule("3", "1", -1), std::exception); // no slot -1
	EXPECT_EQ(StateBytes<M::EquipmentModule>(s.session), before);
}

TEST(EquipmentModule, RemovingAModuleTakesItOutOfItsWeapon)
{
	ArmedSession s;
	C::EquipmentModule::InsertModuleInWeapon("3", "2");
	EquipmentEvents events(s.session);
	const int32_t soft = s.Soft();
	C::EquipmentModule::SellItem("3");
	// The module leaves the inventory first, then the weapon that held it is reported, and the
	// money comes last. An equipped module can be sold, unlike equipped gear.
	EXPECT_EQ(events.Take(), (Lines{"OnWeaponModuleRemoved(3, Module_Scope)", "OnWeaponModuleTakeOut(3, 2)",
	                                "onMoneyGained(Soft, 5)"}));
	EXPECT_EQ(s.Soft(), soft + 5);
	EXPECT_EQ(s.Weapon("2").EquippedModules, (std::vector<std::optional<std::string>>(3)));
	EXPECT_EQ(s.Equipment().OwnedModulesAllocatedIds(), (Ids{"4", "5"}));
}

TEST(EquipmentModule, ModuleQueriesByKindAndTags)
{
	ArmedSession s;
	// Kind decides CanEquipModule; tags only the fitting queries.
	EXPECT_TRUE(s.Equipment().CanEquipModule("3", "2"));
	EXPECT_EQ(s.Equipment().GetFittingModulesAllocatedIdsLazy("2", WeaponModuleType::Scope), Ids{});
	EXPECT_EQ(s.Equipment().GetFittingModulesAllocatedIdsLazy("1", WeaponModuleType::Scope), (Ids{"3"}));
	// With ANY the kind no longer filters, only the tags do. "3" shares "a" with the rifle, "4"
	// has no tags and so fits everywhere, and "5" has only "z", which no weapon here carries.
	EXPECT_EQ(s.Equipment().GetFittingModulesAllocatedIdsLazy("1", WeaponModuleType::ANY), (Ids{"3", "4"}));
	EXPECT_THROW(s.Equipment().GetFittingModulesAllocatedIdsLazy("3", WeaponModuleType::ANY),
	             platform::runtime::KeyNotFoundError);
	EXPECT_EQ(s.Equipment().GetModulesAllocatedIdsLazy(WeaponModuleType::Muzzle), (Ids{"4"}));
	EXPECT_EQ(s.Equipment().GetModulesAllocatedIdsLazy(WeaponModuleType::ANY), (Ids{"3", "4", "5"}));
	EXPECT_EQ(s.Equipment().GetFittingWeaponIds("3"), (Ids{"Weapon_Rifle"}));
	// A module without tags fits every weapon, even those without slots or tags. The ids follow
	// the order in which the weapon definitions were added, not that of the item rows, where the
	// rifle was put back at the end.
	EXPECT_EQ(s.Equipment().GetFittingWeaponIds("4"),
	          (Ids{"Weapon_Rifle", "Weapon_Pistol", "Weapon_Smg", "Weapon_Broken"}));
	EXPECT_EQ(s.Equipment().GetFittingWeaponIds("5"), Ids{});
	EXPECT_EQ(s.session.Module<M::ItemsRoutingModule>().GetItemCount("Module_Scope"), 1);
}

TEST(EquipmentModule, UnknownElementSurvivesCommands)
{
	EquipmentSession s;
	// Kept apart from the rest of the stored bytes so that the same sequence can be searched for
	// in the written state later.
	const std::vector<uint8_t> unknown = {0x92, 0x07, 0x92, 0xa2, '4', '2', 0xa4, 'D', 'r', 'o', 'n'};
	std::vector<uint8_t> stored = {0x96, 0x94, 0x91};
	stored.insert(stored.end(), unknown.begin(), unknown.end());
	stored.insert(stored.end(),
	              {0x90, 0x90, 0x90, 0x94, 0x91, 0xc0, 0x91, 0xc0, 0x91, 0xc0, 0x91, 0xc0, 0x90, 0x90, 0xc0, 0xc0});
	s.Equipment().SetSerializedState(stored);
	s.Gain("Weapon_Rifle", 1);
	const auto& list = s.Equipment().GetEquipmentList_UNSAFE(SlotType::RangeWeapon);
	// The unreadable element keeps its place at the front and counts towards the size, whereas the
	// typed list further down skips it and has just the rifle.
	ASSERT_EQ(list.size(), 2u);
	EXPECT_TRUE(list[0].IsUnknown());
	EXPECT_EQ(s.Equipment().EquippedRangeWeaponId(), std::nullopt); // the list did not start empty
	EXPECT_EQ(s.Equipment().GetEquipmentList_UNSAFE<M::RangeWeaponState>(SlotType::RangeWeapon).size(), 1u);
	const auto bytes = StateBytes<M::EquipmentModule>(s.session);
	// The element must be written back byte for byte, so that loading, running a command and
	// saving does not lose data this code cannot read.
	EXPECT_TRUE(std::search(bytes.begin(), bytes.end(), unknown.begin(), unknown.end()) != bytes.end());
}

TEST(EquipmentModule, StoredStateOfAnOlderShapeIsCompleted)
{
	EquipmentSession s;
	// The stored state has fewer parts than the present one. Loading adds what is absent, so all
	// four slots and an empty backpack list exist and a gain works at once.
	s.Equipment().SetSerializedState(std::vector<uint8_t>{0x92, 0x91, 0x90, 0xc0});
	EXPECT_EQ(s.Equipment().EquipmentSlots_UNSAFE().size(), 4u);
	EXPECT_EQ(s.Equipment().GetEquipmentList_UNSAFE(SlotType::Backpack).size(), 0u);
	s.Gain("Backpack_Small", 1);
	EXPECT_EQ(s.Equipment().OwnedEquipmentAllocatedIds(), (Ids{"1"}));
	// A state that cannot be read throws before it replaces anything, so the backpack loaded
	// session still owns "1".
	EXPECT_THROW(s.Equipment().SetSerializedState(std::vector<uint8_t>{0x91, 0x91, 0x92, 0x00}), std::exception);
	EXPECT_EQ(s.Equipment().OwnedEquipmentAllocatedIds(), (Ids{"1"}));
}

// Nil elements of a stored state: a null slot becomes an empty slot record (there are always four), a null module
// or unseen id holds nothing and is written back as nil.
TEST(EquipmentModule, NullElementsOfAStoredStateHoldNothing)
{
	EquipmentSession s;
	// [[[], [], [], []], [nil, [nil], [nil], [nil]], [nil, ["3", "M", [nil]]], [nil, "3"], nil, nil]
	const std::vector<uint8_t> stored = {0x96, 0x94, 0x90, 0x90, 0x90, 0x90, 0x94, 0xc0, 0x91, 0xc0,
	                                     0x91, 0xc0, 0x91, 0xc0, 0x92, 0xc0, 0x93, 0xa1, '3',  0xa1,
	                                     'M',  0x91, 0xc0, 0x92, 0xc0, 0xa1, '3',  0xc0, 0xc0};
	s.Equipment().SetSerializedState(stored);
	EXPECT_TRUE(s.Equipment().EquipmentSlots_UNSAFE()[0].has_value());
	EXPECT_EQ(s.Equipment().EquippedRangeWeaponId(), std::nullopt);
	// The nil beside the real module is left out of the ids. The unseen list behaves the same way:
	// its nil counts neither as a new module nor as new gear.
	EXPECT_EQ(s.Equipment().OwnedModulesAllocatedIds(), (Ids{"3"}));
	EXPECT_EQ(s.Equipment().NewModulesCount(), 1);
	EXPECT_EQ(s.Equipment().NewItemsCount(), 0);
	// The same with the first slot as [nil].
	const std::vector<uint8_t> written = {0x96, 0x94, 0x90, 0x90, 0x90, 0x90, 0x94, 0x91, 0xc0, 0x91,
	                                      0xc0, 0x91, 0xc0, 0x91, 0xc0, 0x92, 0xc0, 0x93, 0xa1, '3',
	                                      0xa1, 'M',  0x91, 0xc0, 0x92, 0xc0, 0xa1, '3',  0xc0, 0xc0};
	// Loading and saving keep every other nil in place; only the slot record changes its form.
	EXPECT_EQ(StateBytes<M::EquipmentModule>(s.session), written);
}

TEST(EquipmentExtensions, Conversions)
{
	using E = M::EquipmentExtensions;
	// Each pair is checked in both directions, so the two conversions have to be inverses of each
	// other for the four kinds of gear.
	const std::vector<std::pair<ItemType, SlotType>> pairs = {{ItemType::RangeWeapon, SlotType::RangeWeapon},
	                                                          {ItemType::MeleeWeapon, SlotType::MeleeWeapon},
	                                                          {ItemType::BodyArmor, SlotType::BodyArmor},
	                                                          {ItemType::Backpack, SlotType::Backpack}};
	for (const auto& [type, slot] : pairs)
	{
		EXPECT_EQ(E::ToSlotType(type), slot);
		EXPECT_EQ(E::ToItemType(slot), type);
		EXPECT_TRUE(E::IsEquipment(type));
		EXPECT_EQ(E::ToDroneCarriedItemType(type), M::DroneCarriedItemType::SavedEquipment);
	}
	EXPECT_EQ(E::ToDroneCarriedItemType(ItemType::WeaponModule), M::DroneCarriedItemType::SavedWeaponModule);
	// A kind that is neither gear nor a weapon module, here a currency, is carried as a plain
	// picked item.
	EXPECT_EQ(E::ToDroneCarriedItemType(ItemType::Currency), M::DroneCarriedItemType::PickedItem);
	EXPECT_TRUE(E::IsEquippableInRaid(ItemType::MeleeWeapon));
	EXPECT_FALSE(E::IsEquippableInRaid(ItemType::BodyArmor));
	EXPECT_FALSE(E::IsEquipment(ItemType::WeaponModule));
	// Written as try and catch because the wording of the message is checked too. ADD_FAILURE is
	// reached only if the conversion does not throw.
	try
	{
		E::ToSlotType(ItemType::Supply);
		ADD_FAILURE();
	}
	catch (const platform::runtime::InvalidCastError& error)
	{
		EXPECT_STREQ(error.what(), "Can't convert 'ItemType.Supply' to 'SlotType'!");
	}
	try
	{
		// A value without a name in the enum appears in the message as its number, hence
		// "SlotType.7".
		E::ToItemType(static_cast<SlotType>(7));
		ADD_FAILURE();
	}
	catch (const platform::runtime::InvalidCastError& error)
	{
		EXPECT_STREQ(error.what(), "Can't convert 'SlotType.7' to 'ItemType'!");
	}
}

} // namespace
