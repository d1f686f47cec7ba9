/*
 * Follows monster parts from the add command through the routing module into the bestiary, and
 * checks counts, "new" flags, stored bytes and events. The first part of a kind flags its monster
 * as new, and so does reaching the required count later; opening the monster's page removes one
 * flag. Tests mostly change state through commands and read it back from the module. State bytes
 * are compared before and after refused or failing calls to show that nothing changed.
 */
#include "shared_logic/modules/BestiaryModule.h"

#include "libs/utils/D.h"
#include "platform/runtime/RuntimeErrors.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
using Bytes = std::vector<uint8_t>;
using Bestiary = M::BestiaryModule;
using Strings = std::vector<std::string>;

// A unit that is not visible is left out of the monster list, as the player unit shows.
Zarnok::UnitDef Unit(const char* id, bool visible)
{
	Zarnok::UnitDef unit;
	unit.Id = id;
	unit.VisibleInBestiary = visible;
	return unit;
}

/// The sample data with a zombie of two parts (claw x2, eye x1), a wolf of one part (fang x1), a mutant without
/// parts, a hidden player unit and a part item without part row.
Zarnok::Definitions BestiaryDefinitions()
{
	Zarnok::Definitions defs = SampleDefinitions();
	for (const char* id : {"Part_Claw", "Part_Eye", "Part_Fang", "Part_Stray"})
	{
		defs.ItemDefs.push_back(Item(id, Zarnok::ItemType::MonsterPart));
	}
	defs.UnitDefs = {Unit("Unit_Player", false), Unit("Unit_Zombie", true), Unit("Unit_Mutant", true),
	                 Unit("Unit_Wolf", true)};
	defs.MonsterPartDefs = {
		{"Unit_Zombie", "Part_Claw", 2}, {"Unit_Zombie", "Part_Eye", 1}, {"Unit_Wolf", "Part_Fang", 1}};
	defs.OnAfterDeserialize();
	return defs;
}

// Records the module's events by name in the order they arrive. The handlers capture this, so a
// session must stay where it was built and not be copied or moved.
struct BestiarySession : Session
{
	BestiarySession() : Session(ProfileOf({0x12, 0x34, 0x56, 0x78}), BestiaryDefinitions())
	{
		using Handler = TavrikLib::SharedLogicBase::ScheduledAction<>::Handler;
		Module<Bestiary>().OnItemAdded.Subscribe(Handler::FromCallable([this] { events.push_back("added"); }));
		Module<Bestiary>().OnItemRemoved.Subscribe(Handler::FromCallable([this] { events.push_back("removed"); }));
		Module<Bestiary>().OnItemSetSeen.Subscribe(Handler::FromCallable([this] { events.push_back("seen"); }));
	}
	Bestiary& bestiary() { return Module<Bestiary>(); }
	M::ItemsRoutingModule& routing() { return Module<M::ItemsRoutingModule>(); }
	Strings events;
};

void Add(const char* id, int32_t count)
{
	C::ItemsRoutingModule::TryAddItem(M::ItemData{id, count});
}

void Seen(const char* monster)
{
	C::BestiaryModule::SetItemSeen(std::optional<std::string>(monster));
}

TEST(BestiaryModule, NewStateHasNoPartsAndNoNews)
{
	BestiarySession session;
	// The bytes are MessagePack: an array of two fields, the owned parts and the flagged monsters,
	// both empty.
	EXPECT_EQ(StateBytes<Bestiary>(session), (Bytes{0x92, 0x90, 0x90}));
	EXPECT_EQ(session.bestiary().GetBestiaryMonsters(), (Strings{"Unit_Zombie", "Unit_Mutant", "Unit_Wolf"}));
	EXPECT_TRUE(session.bestiary().GetExploredMonsters().empty());
	EXPECT_EQ(session.bestiary().NewItemsCount(), 0);
}

TEST(BestiaryModule, FirstPartFlagsTheMonsterUntilSeen)
{
	BestiarySession session;
	// The wolf needs one fang, so this add is both the first part and the completing one, yet it
	// raises a single flag.
	Add("Part_Fang", 1);
	EXPECT_EQ(session.routing().GetItemCount(std::string("Part_Fang")), 1);
	EXPECT_TRUE(session.bestiary().IsNew("Unit_Wolf"));
	EXPECT_EQ(session.bestiary().NewItemsCount(), 1);
	EXPECT_EQ(session.bestiary().GetExploredMonsters(), (Strings{"Unit_Wolf"}));
	EXPECT_TRUE(session.bestiary().AllPartsCollected("Unit_Wolf"));
	Seen("Unit_Wolf");
	EXPECT_FALSE(session.bestiary().IsNew("Unit_Wolf"));
	EXPECT_EQ(session.bestiary().NewItemsCount(), 0);
	EXPECT_EQ(session.events, (Strings{"added", "seen"}));
	// One entry of name and count: 0xa9 starts a string of 9 characters, 0x01 is the count, and
	// the closing 0x90 is the flag list, empty again after the page was seen.
	EXPECT_EQ(StateBytes<Bestiary>(session),
	          (Bytes{0x92, 0x91, 0x92, 0xa9, 'P', 'a', 'r', 't', '_', 'F', 'a', 'n', 'g', 0x01, 0x90}));
}

// A part whose requirement is 1 completes on arrival; the monster is already flagged, so it stays flagged once.
TEST(BestiaryModule, TwoPartsBeforeThePageIsOpenedFlagTwice)
{
	BestiarySession session;
	Add("Part_Claw", 1);
	Add("Part_Eye", 1);
	// Flags are counted, not monsters: the first claw adds one and the eye another, both for the
	// zombie. Seeing the page takes away one at a time, so two calls are needed.
	EXPECT_EQ(session.bestiary().NewItemsCount(), 2);
	Seen("Unit_Zombie");
	EXPECT_TRUE(session.bestiary().IsNew("Unit_Zombie"));
	Seen("Unit_Zombie");
	EXPECT_FALSE(session.bestiary().IsNew("Unit_Zombie"));
}

TEST(BestiaryModule, ReachingTheRequirementAfterSeeingFlagsAgainAndMoreIsRefused)
{
	BestiarySession session;
	Add("Part_Claw", 1);
	Seen("Unit_Zombie");
	EXPECT_FALSE(session.bestiary().AllPartsCollected("Unit_Zombie"));
	// The second claw meets the requirement of 2 and flags the zombie again, although its eye is
	// still missing.
	Add("Part_Claw", 1);
	EXPECT_TRUE(session.bestiary().IsNew("Unit_Zombie"));
	EXPECT_EQ(session.bestiary().NewItemsCount(), 1);
	EXPECT_FALSE(session.bestiary().AllPartsCollected("Unit_Zombie"));
	Add("Part_Eye", 1);
	EXPECT_TRUE(session.bestiary().AllPartsCollected("Unit_Zombie"));

	const Bytes before = StateBytes<Bestiary>(session);
	session.events.clear();
	// The zombie already has its 2 claws, so a third is refused quietly: no exception, no state
	// change and no event.
	Add("Part_Claw", 1);
	EXPECT_FALSE(session.routing().ItemCanBeAdded(M::ItemData{"Part_Claw", 1}));
	// Adding nothing is allowed even when the part is full.
	EXPECT_TRUE(session.routing().ItemCanBeAdded(M::ItemData{"Part_Claw", 0}));
	EXPECT_EQ(session.routing().GetItemCount(std::string("Part_Claw")), 2);
	EXPECT_EQ(StateBytes<Bestiary>(session), before);
	EXPECT_TRUE(session.events.empty());
}

TEST(BestiaryModule, RemovingTheWholeCountDropsTheEntry)
{
	BestiarySession session;
	Add("Part_Claw", 2);
	auto& bestiary = session.bestiary();
	const auto remove = [&](const char* id, int32_t count) {
		return bestiary.RemoveItem(Zarnok::ItemType::MonsterPart, M::ItemData{id, count}, std::nullopt);
	};
	// Only 2 claws are owned, so removing 3 is refused as a whole instead of taking what is there.
	EXPECT_FALSE(remove("Part_Claw", 3));
	EXPECT_FALSE(remove("Part_Eye", 1));
	EXPECT_TRUE(remove("Part_Claw", 1));
	EXPECT_TRUE(bestiary.MonsterIsExplored("Unit_Zombie"));
	EXPECT_EQ(bestiary.GetItemCount(Zarnok::ItemType::MonsterPart, "Part_Claw"), 1);
	// The count goes from 1 to 0 and the entry itself disappears; a leftover entry with count 0
	// would fail the empty check below.
	EXPECT_TRUE(remove("Part_Claw", 1));
	EXPECT_FALSE(bestiary.MonsterIsExplored("Unit_Zombie"));
	EXPECT_TRUE(bestiary.RawState().MonsterParts->empty());
	// The removals went straight to the module and not through a command, so the scheduled events
	// have to be released by hand. The two refused removals leave no event.
	session.core.OnExecuteScheduled().Raise();
	EXPECT_EQ(session.events, (Strings{"added", "removed", "removed"}));
}

TEST(BestiaryModule, PartsCountSumsTheMonstersPartRows)
{
	BestiarySession session;
	Add("Part_Claw", 2);
	Add("Part_Eye", 1);
	Add("Part_Fang", 1);
	struct Case
	{
		const char* Monster;
		int32_t Count;
	};
	// The zombie's rows give 2 + 1 = 3. A monster without rows and an unknown name both give 0,
	// with no error.
	for (const Case& c : {Case{"Unit_Zombie", 3}, Case{"Unit_Wolf", 1}, Case{"Unit_Mutant", 0}, Case{"Unit_None", 0}})
	{
		EXPECT_EQ(session.bestiary().GetPartsCount(c.Monster), c.Count) << c.Monster;
	}
}

TEST(BestiaryModule, MonsterWithoutPartsIsCompleteButNeverExplored)
{
	BestiarySession session;
	// With no parts required there is nothing missing, so the set counts as complete. Being
	// explored needs at least one owned part.
	EXPECT_TRUE(session.bestiary().AllPartsCollected("Unit_Mutant"));
	EXPECT_FALSE(session.bestiary().MonsterIsExplored("Unit_Mutant"));
	// An unknown monster fails an assertion here, unlike in GetPartsCount.
	EXPECT_THROW(session.bestiary().MonsterIsExplored("Unit_None"), D::AssertionFailedException);
}

TEST(BestiaryModule, PartWithoutRowFailsTheCommandWithoutChange)
{
	BestiarySession session;
	Add("Part_Fang", 1);
	const Bytes before = StateBytes<Bestiary>(session);
	session.events.clear();
	EXPECT_THROW(Add("Part_Stray", 1), platform::runtime::KeyNotFoundError);
	// The claw is valid and comes first, but it must not remain once the stray part fails: the
	// command takes effect as a whole or not at all.
	EXPECT_THROW(C::ItemsRoutingModule::TryAddItems(
					 std::optional(std::vector<M::ItemData>{{"Part_Claw", 1}, {"Part_Stray", 1}})),
	             platform::runtime::KeyNotFoundError);
	EXPECT_EQ(StateBytes<Bestiary>(session), before);
	EXPECT_TRUE(session.events.empty());
}

TEST(BestiaryModule, SeeingAnUnflaggedMonsterOnlyRaisesTheEvent)
{
	BestiarySession session;
	Add("Part_Fang", 1);
	session.events.clear();
	Seen("Unit_Zombie");
	// A missing name is accepted too. It raises the event and leaves the wolf's flag alone.
	C::BestiaryModule::SetItemSeen(std::nullopt);
	EXPECT_TRUE(session.bestiary().IsNew("Unit_Wolf"));
	EXPECT_EQ(session.bestiary().NewItemsCount(), 1);
	EXPECT_EQ(session.events, (Strings{"seen", "seen"}));
}

} // namespace
