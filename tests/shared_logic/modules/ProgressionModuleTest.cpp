/*
 * Tests how rank points, ranks, one-time rank rewards and map unlocks work together, on
 * definitions with a small rank table. A ProgressionSession builds a whole session over those
 * definitions and logs three of the module's events, so a test can add points, claim a reward and
 * then compare events, serialized state and granted items. Some steps go through the static
 * commands, others call the module directly. Points decide which ranks are reached, and a claim
 * for a rank not yet reached leaves the state as it was. A test that edits a definition table
 * calls OnAfterDeserialize before it hands the definitions to a session.
 */
#include "shared_logic/modules/ProgressionModule.h"

#include "platform/runtime/RuntimeErrors.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
using Bytes = std::vector<uint8_t>;
using Progression = M::ProgressionModule;
using Zarnok::RankRewardType;

// The pointer must not be null, since std::string cannot be built from one; tests that need an
// absent id pass std::nullopt instead.
std::optional<std::string> Id(const char* id)
{
	return std::string(id);
}

/// The sample ranks (0, 100, 300) with rewards: the recruit gets a stim whose count is no number and the factory
/// map; the scout 500 soft and the aid-kit recipe; the stalker 3 aid kits, more than the storage holds beside the
/// start kit.
Zarnok::Definitions RankDefinitions()
{
	Zarnok::Definitions defs = SampleDefinitions();
	// Counts are text: " 500 " is granted as 500 in spite of its spaces, and "many" ends up as 1,
	// as the claim tests below check.
	defs.RankRewardDefs = {{"Rank_Recruit", RankRewardType::Item, "Supply_Stim", "many"},
	                       {"Rank_Recruit", RankRewardType::Map, "Map_Factory", ""},
	                       {"Rank_Scout", RankRewardType::Item, "Currency_Soft", " 500 "},
	                       {"Rank_Scout", RankRewardType::Recipe, "Supply_AidKit", ""},
	                       {"Rank_Stalker", RankRewardType::Item, "Supply_AidKit", "3"}};
	defs.CraftDefs = {{"Supply_AidKit", "Product_AidKit", 10}};
	defs.OnAfterDeserialize();
	return defs;
}

// The log is a member, so it is built after the Session base it is given, and the Watch calls run
// last. Events fired while the base is being built are therefore not recorded by these calls. The
// definitions can be replaced, which lets one test hold two sessions with different rank tables.
struct ProgressionSession : Session
{
	explicit ProgressionSession(Zarnok::Definitions defs = RankDefinitions())
		: Session(ProfileOf({0x12, 0x34, 0x56, 0x78}), std::move(defs), true)
		, log(*this)
	{
		log.Watch(progression().onRankPointsGained, "onRankPointsGained");
		log.Watch(progression().onRankChanged, "onRankChanged");
		log.Watch(progression().onRankRewardsClaimed, "onRankRewardsClaimed");
	}
	Progression& progression() { return Module<Progression>(); }
	int32_t Count(const char* itemId) { return Module<M::ItemsRoutingModule>().GetItemCount(Id(itemId)); }
	EventLog log;
};

// Turns the outcome into text, so one comparison covers both an exact message and the case without
// a throw. Exceptions not derived from std::exception pass through.
std::string ThrownMessage(const std::function<void()>& action)
{
	try
	{
		action();
	}
	catch (const std::exception& error)
	{
		return error.what();
	}
	return "no error";
}

// [4 elements, 0 points, ["Map_Outskirts"], "Map_Outskirts", []]: only the maps unlocked by default.
TEST(ProgressionModule, NewProfileUnlocksTheDefaultMaps)
{
	ProgressionSession session;
	// The state is a MessagePack array: 0x94 opens four elements, 0x91 an array of one, 0xad a
	// string of 13 bytes, the length of "Map_Outskirts", and 0x90 is an empty array. A map name of
	// another length needs another string header.
	Bytes expected{0x94, 0x00, 0x91, 0xad};
	const std::string map = "Map_Outskirts";
	expected.insert(expected.end(), map.begin(), map.end());
	expected.push_back(0xad);
	expected.insert(expected.end(), map.begin(), map.end());
	expected.push_back(0x90);
	EXPECT_EQ(StateBytes<Progression>(session), expected);
	// The lock state is true for a locked map. An id that was never unlocked, such as
	// "Map_Nowhere", reads as locked instead of raising an error.
	EXPECT_FALSE(session.progression().GetMapLockState("Map_Outskirts"));
	EXPECT_TRUE(session.progression().GetMapLockState("Map_Factory"));
	EXPECT_TRUE(session.progression().GetMapLockState("Map_Nowhere"));

	Zarnok::Definitions noDefaultMap = RankDefinitions();
	// With this map switched off the profile starts with an empty unlock list and 0xc0, nil, as
	// its selected map. The test relies on the first row being the sample's only default map.
	noDefaultMap.MapDefs[0].IsUnlockedByDefault = false;
	noDefaultMap.OnAfterDeserialize();
	ProgressionSession withoutMaps(std::move(noDefaultMap));
	EXPECT_EQ(StateBytes<Progression>(withoutMaps), (Bytes{0x94, 0x00, 0x90, 0xc0, 0x90}));
}

// The rank is the one with the largest requirement not above the points: 99 still gives the
// recruit, 100 already the scout. Below the lowest requirement, as with -1, there is no rank, and
// past the last requirement the stalker stays.
TEST(ProgressionModule, RanksFollowThePoints)
{
	ProgressionSession session;
	Progression& progression = session.progression();
	struct Case
	{
		int32_t Points;
		std::optional<std::string> Rank;
	};
	for (const Case& entry : std::vector<Case>{{-1, std::nullopt},
	                                           {0, "Rank_Recruit"},
	                                           {99, "Rank_Recruit"},
	                                           {100, "Rank_Scout"},
	                                           {299, "Rank_Scout"},
	                                           {300, "Rank_Stalker"},
	                                           {std::numeric_limits<int32_t>::max(), "Rank_Stalker"}})
	{
		EXPECT_EQ(progression.GetRankId(entry.Points), entry.Rank) << entry.Points;
	}

	// 120 points lie between 100 and 300, so the scout is current and the stalker is the one rank
	// left to achieve.
	progression.AddRankPoints(120);
	EXPECT_EQ(progression.GetCurrentRankId(), "Rank_Scout");
	EXPECT_EQ(progression.GetNextRankId("Rank_Scout"), "Rank_Stalker");
	EXPECT_EQ(progression.GetNextRankId("Rank_Recruit"), "Rank_Scout");
	// Having no next rank is a normal answer, nullopt, while an id outside the rank table is an
	// error.
	EXPECT_EQ(progression.GetNextRankId("Rank_Stalker"), std::nullopt);
	EXPECT_THROW(progression.GetNextRankId("Rank_General"), platform::runtime::NoMatchingElementError);
	EXPECT_EQ(progression.GetUnachievedRanksCount(), 1);
	EXPECT_TRUE(progression.GetRankAchievementState("Rank_Scout"));
	EXPECT_FALSE(progression.GetRankAchievementState("Rank_Stalker"));
	EXPECT_EQ(ThrownMessage([&] { progression.GetRankAchievementState("Rank_General"); }),
	          "Missing 'RankDef' matching id 'Rank_General'!");
	EXPECT_EQ(progression.MaxRankPoints(), 300);
}

// Two ranks need 50 points. With 60 points both are reached and the earlier row wins. From
// "Rank_TwinB" the next rank is "Rank_Top" at 80, not the twin with the same requirement.
TEST(ProgressionModule, EqualRequiredPointsPreferTheFirstRank)
{
	Zarnok::Definitions defs = RankDefinitions();
	defs.RankDefs = {
		{"Rank_Low", 0, "", ""}, {"Rank_TwinA", 50, "", ""}, {"Rank_TwinB", 50, "", ""}, {"Rank_Top", 80, "", ""}};
	defs.RankRewardDefs.clear();
	defs.OnAfterDeserialize();
	ProgressionSession session(std::move(defs));
	EXPECT_EQ(session.progression().GetRankId(60), "Rank_TwinA");
	EXPECT_EQ(session.progression().GetNextRankId("Rank_Low"), "Rank_TwinA");
	EXPECT_EQ(session.progression().GetNextRankId("Rank_TwinB"), "Rank_Top");
}

// The total stays in [points, MaxRankPoints]; the event carries the amount asked for, on every call.
TEST(ProgressionModule, RankPointsOnlyGrowUpToTheLargestRank)
{
	ProgressionSession session;
	// Take hands over the recorded events and empties the log, so dropping the earlier ones here
	// lets each later comparison list just what one command caused.
	session.log.Take();
	C::ProgressionModule::AddRankPoints_DEV(290);
	EXPECT_EQ(session.log.Take(),
	          (std::vector<std::string>{"onRankPointsGained(290, 290)", "onRankChanged(Rank_Scout)"}));
	// 290 + 50 would be 340, so the total stops at 300 while the event still reports 50. Reaching
	// 300 exactly is enough for the stalker.
	C::ProgressionModule::AddRankPoints_DEV(50);
	EXPECT_EQ(session.log.Take(),
	          (std::vector<std::string>{"onRankPointsGained(300, 50)", "onRankChanged(Rank_Stalker)"}));
	// A negative amount leaves the total alone and still raises the points event. The rank stays
	// the same, so no rank event follows.
	C::ProgressionModule::AddRankPoints_DEV(-10);
	EXPECT_EQ(session.log.Take(), (std::vector<std::string>{"onRankPointsGained(300, -10)"}));
	EXPECT_EQ(session.progression().CurrentRankPoints(), 300);

	// A sum past the 32-bit range still ends at the maximum instead of wrapping below the total.
	ProgressionSession huge;
	huge.progression().AddRankPoints(5);
	huge.progression().AddRankPoints(std::numeric_limits<int32_t>::max());
	EXPECT_EQ(huge.progression().CurrentRankPoints(), 300);
}

TEST(ProgressionModule, TotalAboveALoweredMaximumComesDownOnTheNextGain)
{
	ProgressionSession session;
	// Written straight into the state, because AddRankPoints cannot lift the total past 300. The
	// negative amount keeps 500, whereas 0 counts as a gain and applies the cap. Treating 0 like a
	// negative amount would break this.
	session.progression().State.RankPoints = 500;
	session.progression().AddRankPoints(-5);
	EXPECT_EQ(session.progression().CurrentRankPoints(), 500);
	session.progression().AddRankPoints(0);
	EXPECT_EQ(session.progression().CurrentRankPoints(), 300);
}

// Each core reads its own rank table: a second core with a larger one does not lift the first one's maximum.
TEST(ProgressionModule, MaximumBelongsToEachCore)
{
	ProgressionSession small;
	Zarnok::Definitions larger = RankDefinitions();
	larger.RankDefs.push_back({"Rank_Legend", 1500, "", ""});
	larger.OnAfterDeserialize();
	ProgressionSession large(std::move(larger));
	// Both sessions are alive at once, so the points go through each module directly; a static
	// command names no session. The same 1000 points stop at 300 in one and stay 1000 in the
	// other, whose largest rank needs 1500.
	small.progression().AddRankPoints(1000);
	large.progression().AddRankPoints(1000);
	EXPECT_EQ(small.progression().CurrentRankPoints(), 300);
	EXPECT_EQ(large.progression().CurrentRankPoints(), 1000);
}

TEST(ProgressionModule, EmptyRankTableIsAConfigurationError)
{
	Zarnok::Definitions defs = RankDefinitions();
	defs.RankDefs.clear();
	// The reward rows go too, so that none of them names a missing rank and the empty rank table
	// is what causes the error. It has to surface while the session is being built, not at a later
	// rank lookup.
	defs.RankRewardDefs.clear();
	defs.OnAfterDeserialize();
	EXPECT_THROW(ProgressionSession session(std::move(defs)), std::logic_error);
}

TEST(ProgressionModule, ClaimGrantsEveryRewardOfAReachedRankOnce)
{
	ProgressionSession session;
	// The recruit needs 0 points, so a new profile can claim it at once. The count is of reward
	// rows, here the stim and the map, not of ranks.
	EXPECT_EQ(session.progression().GetAvailableRewardsCount(), 2);
	session.log.Take();
	C::ProgressionModule::TryClaimRewards(Id("Rank_Recruit"));
	EXPECT_EQ(session.Count("Supply_Stim"), 1);
	EXPECT_FALSE(session.progression().GetMapLockState("Map_Factory"));
	EXPECT_TRUE(session.progression().GetRewardClaimState("Rank_Recruit"));
	EXPECT_EQ(session.progression().GetAvailableRewardsCount(), 0);
	const std::vector<std::string> events = session.log.Take();
	// Counts this one event instead of fixing the whole list, so other events recorded during the
	// claim do not matter.
	EXPECT_EQ(std::count(events.begin(), events.end(), "onRankRewardsClaimed(Rank_Recruit)"), 1);

	// A repeated claim must throw and leave the serialized state as it was; the stim count below
	// confirms that nothing is granted twice.
	const auto before = AllStateBytes(session);
	EXPECT_EQ(ThrownMessage([] { C::ProgressionModule::TryClaimRewards(Id("Rank_Recruit")); }),
	          "Rewards for rank 'Rank_Recruit' have been claimed already! Stop cheating >:(");
	EXPECT_EQ(AllStateBytes(session), before);
	EXPECT_EQ(session.Count("Supply_Stim"), 1);
}

TEST(ProgressionModule, UnreachedRankCannotBeClaimed)
{
	ProgressionSession session;
	const auto before = AllStateBytes(session);
	session.log.Take();
	// A claim for a known but unreached rank is refused quietly, with no exception and no event.
	// An unknown or absent id throws instead, as the end of this test shows, and the absent one is
	// printed as an empty id.
	C::ProgressionModule::TryClaimRewards(Id("Rank_Scout"));
	EXPECT_EQ(AllStateBytes(session), before);
	EXPECT_TRUE(session.log.Take().empty());

	session.progression().AddRankPoints(100);
	// 100 points reach the scout as well, so 4 is the two unclaimed recruit rows plus the two
	// scout rows. The scout can be claimed while the recruit is still open.
	EXPECT_EQ(session.progression().GetAvailableRewardsCount(), 4);
	C::ProgressionModule::TryClaimRewards(Id("Rank_Scout"));
	// 100 held before the claim plus the 500 of the reward.
	EXPECT_EQ(session.Count("Currency_Soft"), 600);
	const auto recipes = session.Module<M::CraftModule>().GetUnlockedRecipesIdsLazy();
	using Ids = std::vector<std::optional<std::string>>;
	EXPECT_EQ(Ids(recipes.begin(), recipes.end()), Ids{"Supply_AidKit"});
	EXPECT_EQ(*session.progression().RawState().ClaimedRanksRewardsIds, Ids{"Rank_Scout"});

	EXPECT_EQ(ThrownMessage([] { C::ProgressionModule::TryClaimRewards(Id("Rank_General")); }),
	          "Missing 'RankDef' matching id 'Rank_General'!");
	EXPECT_EQ(ThrownMessage([] { C::ProgressionModule::TryClaimRewards(std::nullopt); }),
	          "Missing 'RankDef' matching id ''!");
}

// A claim is all or nothing: whichever row fails, the rows before it must leave no trace and the
// rank must stay unclaimed. A new reward type has to keep to this as well.
TEST(ProgressionModule, ClaimThatCannotBeGrantedChangesNothing)
{
	struct Case
	{
		const char* Name;
		std::vector<Zarnok::RankRewardDef> Rewards;
		// Empty means the claim is refused without an exception, "any" that some exception is
		// expected whatever its text; otherwise the message must match exactly.
		std::string Error;
	};
	// In two cases a soft currency row comes first, so a grant made before the later rows were
	// checked would show as a changed state. The two stim rows have to be judged together: 2 and 2
	// ask one storage for 4.
	const std::vector<Case> cases = {
		{"storage refuses", {{"Rank_Stalker", RankRewardType::Item, "Supply_AidKit", "3"}}, ""},
		{"unknown type after an item",
	     {{"Rank_Stalker", RankRewardType::Item, "Currency_Soft", "5"},
	      {"Rank_Stalker", static_cast<RankRewardType>(7), "x", ""}},
	     "You forgot to implement reward claiming logic for 'RankRewardType.7'!"},
		{"two rows overflow one storage",
	     {{"Rank_Stalker", RankRewardType::Item, "Currency_Soft", "5"},
	      {"Rank_Stalker", RankRewardType::Item, "Supply_Stim", "2"},
	      {"Rank_Stalker", RankRewardType::Item, "Supply_Stim", "2"}},
	     "Rank reward item 'Supply_Stim' does not fit its storage"},
		{"unknown item", {{"Rank_Stalker", RankRewardType::Item, "Item_Nowhere", "1"}}, "any"},
	};
	for (const Case& entry : cases)
	{
		Zarnok::Definitions defs = RankDefinitions();
		defs.RankRewardDefs = entry.Rewards;
		defs.OnAfterDeserialize();
		ProgressionSession claim(std::move(defs));
		// 300 points reach the stalker, so the claim fails because of its rewards and not its
		// rank. The snapshot is taken afterwards, otherwise the added points would count as a
		// change.
		claim.progression().AddRankPoints(300);
		const auto before = AllStateBytes(claim);
		const std::string error = ThrownMessage([] { C::ProgressionModule::TryClaimRewards(Id("Rank_Stalker")); });
		if (entry.Error.empty())
		{
			EXPECT_EQ(error, "no error") << entry.Name;
		}
		else if (entry.Error != "any")
		{
			EXPECT_EQ(error, entry.Error) << entry.Name;
		}
		else
		{
			EXPECT_NE(error, "no error") << entry.Name;
		}
		EXPECT_EQ(AllStateBytes(claim), before) << entry.Name;
		EXPECT_FALSE(claim.progression().GetRewardClaimState("Rank_Stalker")) << entry.Name;
	}
}

// Without rows there is nothing to grant, yet the claim succeeds and is recorded, unlike a refused
// one.
TEST(ProgressionModule, RankWithoutRewardRowsIsStillRecordedAsClaimed)
{
	Zarnok::Definitions defs = RankDefinitions();
	defs.RankRewardDefs.clear();
	defs.OnAfterDeserialize();
	ProgressionSession session(std::move(defs));
	C::ProgressionModule::TryClaimRewards(Id("Rank_Recruit"));
	EXPECT_TRUE(session.progression().GetRewardClaimState("Rank_Recruit"));
}

TEST(ProgressionModule, MapsUnlockOnceAndSelectionIsStoredAsSent)
{
	ProgressionSession session;
	// Unlocking a map again, or one that is open by default, adds no duplicate. The list keeps the
	// order of unlocking, with the default map first.
	session.progression().UnlockMap("Map_Factory");
	session.progression().UnlockMap("Map_Factory");
	session.progression().UnlockMap("Map_Outskirts");
	EXPECT_EQ(*session.progression().RawState().UnlockedMapIds,
	          (std::vector<std::optional<std::string>>{"Map_Outskirts", "Map_Factory"}));
	// The selection is not checked against the unlocked maps, and nullopt clears it, so whoever
	// reads it must expect an id that cannot be played.
	C::ProgressionModule::RememberMapSelection(Id("Map_Nowhere"));
	EXPECT_EQ(session.progression().PrefferedMapId(), "Map_Nowhere");
	C::ProgressionModule::RememberMapSelection(std::nullopt);
	EXPECT_EQ(session.progression().PrefferedMapId(), std::nullopt);
}

} // namespace
