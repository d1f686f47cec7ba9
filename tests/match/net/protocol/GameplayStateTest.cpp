/*
 * Exercises the match state: its id counters, the rotation of spawn indexes, the typed entry lists
 * and the wire form. Entries are shared objects kept in one list per concrete type, and they are
 * added and removed by object identity but looked up by id or predicate. The local component and
 * relation types below exist to fill those lists. Encoding carries the counters, players and map,
 * while the entry lists stay behind.
 */
#include "match/net/protocol/GameplayState.h"

#include "libs/utils/D.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace ZarnokProtocol;

namespace
{

class HealthComponentState : public ComponentState
{
public:
	int32_t health = 0;
};

// Never added to a state, so a lookup for it shows that an id held by another type does not match.
class ArmorComponentState : public ComponentState
{
};

class TeamRelationState : public RelationState
{
public:
	int32_t teamId = 0;
};

} // namespace

namespace EntryTypes
{
// Has an id but neither base class, which must not be enough to be accepted. The named namespace
// matters because the refusal text spells it out.
struct NotAnEntry
{
	int32_t id = 0;
};
} // namespace EntryTypes

namespace
{

std::shared_ptr<HealthComponentState> Health(int32_t id, int32_t health)
{
	auto state = std::make_shared<HealthComponentState>();
	state->id = id;
	state->health = health;
	return state;
}

TEST(GameplayState, CountersAndSpawnRotation)
{
	GameplayState state;
	EXPECT_EQ(state.AllocateGenericId(), 1);
	EXPECT_EQ(state.AllocateGenericId(), 2);
	EXPECT_EQ(state.AllocateRoomId(), 1) << "room ids count on their own";
	EXPECT_EQ(state.AllocateGenericId(), 3);

	// Three spawn points: the index runs 0, 1, 2 and then starts again at 0.
	state.map = MapState{3, 0};
	std::vector<int32_t> spawns;
	for (int i = 0; i < 5; ++i)
	{
		spawns.push_back(state.AllocateSpawnIndex());
	}
	EXPECT_EQ(spawns, (std::vector<int32_t>{0, 1, 2, 0, 1}));

	// With zero spawn points there is nothing to rotate over, so the index runs through the full
	// 8-bit range, 0 to 255, before it wraps.
	state.map = MapState{0, 0};
	for (int expected = 0; expected < 256; ++expected)
	{
		ASSERT_EQ(state.AllocateSpawnIndex(), expected);
	}
	EXPECT_EQ(state.AllocateSpawnIndex(), 0) << "255 is followed by 0 without spawn points";

	// Without a map there is no spawn counter to advance, and the call asserts.
	state.map.reset();
	EXPECT_THROW(state.AllocateSpawnIndex(), D::AssertionFailedException);
}

TEST(GameplayState, EntryTables)
{
	GameplayState state;
	const std::shared_ptr<HealthComponentState> first = Health(10, 100);
	const std::shared_ptr<HealthComponentState> twin = Health(10, 100);

	EXPECT_FALSE(state.TryRemove(first)) << "no list yet";
	EXPECT_FALSE(state.TryGetCollection<HealthComponentState>().has_value());
	EXPECT_TRUE(state.TryAdd(first));
	EXPECT_FALSE(state.TryAdd(first)) << "the very object is there already";
	EXPECT_TRUE(state.TryAdd(twin)) << "equal contents, another object";
	EXPECT_TRUE(state.TryAdd(Health(11, 50)));

	// Both first and twin have id 10; the one added earlier wins.
	EXPECT_EQ(state.TryGet<HealthComponentState>(10), first) << "first in list order";
	EXPECT_EQ(state.TryGet<HealthComponentState>(99), nullptr);
	EXPECT_EQ(state.TryGet<ArmorComponentState>(10), nullptr) << "other types have their own lists";
	const auto wounded =
		state.TryGet<HealthComponentState>([](const HealthComponentState& entry) { return entry.health < 100; });
	ASSERT_NE(wounded, nullptr);
	EXPECT_EQ(wounded->id, 11);

	const auto all = state.TryGetCollection<HealthComponentState>();
	ASSERT_TRUE(all.has_value());
	EXPECT_EQ(all->size(), 3u);

	// A new object with the same id and health as a stored one is still a stranger to the list.
	EXPECT_FALSE(state.TryRemove(Health(10, 100))) << "absent from an existing list: not present";
	EXPECT_EQ(state.TryRemove<HealthComponentState>(10), first);
	EXPECT_EQ(state.TryGet<HealthComponentState>(10), twin);
	EXPECT_TRUE(state.TryRemove(twin));
	// A predicate that matches nothing removes nothing. The next one matches everything and takes
	// the last remaining entry, the one with id 11.
	EXPECT_EQ(state.TryRemove<HealthComponentState>([](const HealthComponentState&) { return false; }), nullptr);
	EXPECT_NE(state.TryRemove<HealthComponentState>([](const HealthComponentState&) { return true; }), nullptr);
	EXPECT_TRUE(state.TryGetCollection<HealthComponentState>()->empty()) << "lists are never removed";

	auto team = std::make_shared<TeamRelationState>();
	team->teamId = 4;
	EXPECT_TRUE(state.TryAdd(team));
	// The id searched for is 0, yet a stored relation must not turn up; a predicate is the way to
	// reach it.
	EXPECT_EQ(state.TryGet<TeamRelationState>(0), nullptr) << "relations are not found by id";
	EXPECT_EQ(state.TryRemove<TeamRelationState>(0), nullptr);
	EXPECT_EQ(state.TryGet<TeamRelationState>([](const TeamRelationState& entry) { return entry.teamId == 4; }), team);

	try
	{
		state.TryAdd(std::make_shared<EntryTypes::NotAnEntry>());
		FAIL() << "an entry type outside both families is refused";
	}
	catch (const std::invalid_argument& error)
	{
		EXPECT_EQ(std::string(error.what()), "Unsupported entry type 'EntryTypes.NotAnEntry'! Type must inherit either "
		                                     "'ZarnokProtocol.ComponentState' or 'ZarnokProtocol.RelationState'");
	}
}

TEST(GameplayState, WireFormDropsTheTables)
{
	GameplayState state;
	state.AllocateGenericId();
	state.TryAdd(Health(1, 1));
	GameplayState decoded;
	// Gives the target a room id of 1, so the 0 expected below proves that decoding overwrites old
	// counters.
	decoded.AllocateRoomId();
	ASSERT_TRUE(Wire::Decode(Wire::Encode(state), decoded).Ok());
	EXPECT_EQ(decoded.lastGenericId, 1);
	EXPECT_EQ(decoded.lastRoomId, 0);
	EXPECT_FALSE(decoded.TryGetCollection<HealthComponentState>().has_value());
	ASSERT_TRUE(decoded.map.has_value());
	EXPECT_TRUE(decoded.players.has_value());
}

} // namespace
