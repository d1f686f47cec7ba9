/*
 * Runs the raid authority plugin inside a running RoomServer and talks to it through two connected
 * clients. The clients raise encoded records at actor 0, server and clients are pumped together,
 * and the answers are read back by decoding the events whose sender is 0. Expected damage comes
 * from DamageProcessor, so the tests check the state the authority keeps, not the damage formula.
 * Refused events get no answer, so a test usually sends the bad requests first and a valid one
 * last: once that one is answered, the number of answers shows whether a bad one got through.
 */
#include "servers/room/authority/RaidAuthorityPlugin.h"

#include "match/net/protocol/CombatRecords.h"
#include "match/net/protocol/DamageProcessor.h"
#include "match/net/protocol/NetworkEvents.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/net/protocol/SharedRecords.h"
#include "match/world/storage/StorageTable.h"
#include "platform/room/Protocol.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "tests/servers/room/RoomTestClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace servers::room::authority
{
namespace
{

using namespace ZarnokProtocol;
using testing::TestClient;

// T must have a code in the NetworkEvents table, since the lookup result is dereferenced without a
// check.
template <class T>
uint8_t CodeOf()
{
	return *NetworkEvents::TypesToCodes().CodeOf<T>();
}

/// Every event of type T the client got from the authority, in arrival order.
template <class T>
std::vector<T> FromAuthority(const TestClient& client)
{
	std::vector<T> records;
	for (const testing::ReceivedEvent& event : client.Events)
	{
		// Both conditions count: a client can raise an event with the same code, and only sender 0
		// marks the authority's own.
		if (event.Code == CodeOf<T>() && event.Sender == 0)
		{
			records.push_back(Wire::DecodeOrThrow<T>(event.Payload));
		}
	}
	return records;
}

// Has to agree with Limits(): 100 health is what unit definition 2 has there, and 50 armour with
// 40 reduction is the one body armour listed. If the two drift apart, the units built from this
// are refused and no spawn comes.
VitalityData Vitality()
{
	VitalityData vitality;
	vitality.armorDefIndex = 3;
	vitality.maxHealth = 100;
	vitality.currentHealth = 100;
	vitality.currentArmor = 50;
	vitality.armorDamageReduction = 40;
	return vitality;
}

// Each test gets a fresh server, room and pair of clients. The first client creates the room and
// so is actor 1 and the master; the second is actor 2. Player units use view ids from their
// owner's block, 1001 upwards for actor 1 and 2001 upwards for actor 2, while low ids such as 104
// or 901 are scene views, which the master alone may use.
class RaidAuthorityPluginTest : public ::testing::Test
{
protected:
	// Next to the 32-bit wrap, so the start timestamp goes negative during the test.
	static constexpr uint32_t ClockStart = 4294967000u;

	/// Unit definition 2 has 100 health; one body armour (50, 40); a weapon hit deals at most 120; two weapons.
	static RaidLimits Limits()
	{
		RaidLimits limits;
		// Indexed by unitDefIndex: the players' units use index 2 (100), the mobs index 1 (90),
		// and index 3 is the first unknown one.
		limits.UnitHealth = {80, 90, 100};
		limits.BodyArmors = {{50, 40}};
		limits.MaxHitDamage = 120;
		limits.ItemTypes = {{"Weapon_Smg_MP5_Shop", 1}, {"Melee_Knife", 7}};
		return limits;
	}

	// The first client must be in the room before the second joins, because the random join looks
	// for an existing room whose lobby property "mpid" is "raid". The last wait covers both sides,
	// so a test body starts with two players known to the master. A failed ASSERT here keeps the
	// test body from running.
	void SetUp() override
	{
		RegisterRaidAuthority(server, Limits());
		RoomServerOptions options;
		// 4294967000 lies 296 below 2^32, so the clock wraps 296 ms after the start. Read as a
		// signed 32-bit number it begins at -296 and climbs through zero.
		options.ClockStartMs = ClockStart;
		options.ServerOnlyEventCodes = AuthorityOnlyEventCodes();
		ASSERT_TRUE(server.Start(options));
		ASSERT_TRUE(testing::ConnectClient(&server, first, server.Port(), "p1", All()));
		ASSERT_TRUE(testing::ConnectClient(&server, second, server.Port(), "p2", All()));
		platform::room::RoomOptions room;
		room.CustomRoomPropertiesForLobby = {"mpid"};
		room.CustomRoomProperties = {{"mpid", std::string("raid")}};
		room.Plugins = {RaidAuthorityPluginName};
		ASSERT_TRUE(first.Client.CreateRoom("raid", room));
		ASSERT_TRUE(Pump([this] { return first.Client.InRoom(); }));
		ASSERT_TRUE(second.Client.JoinRandomRoom({{"mpid", std::string("raid")}}, 6));
		ASSERT_TRUE(Pump([this] { return second.Client.InRoom() && first.Client.Players().size() == 2; }));
	}

	std::vector<TestClient*> All() { return {&first, &second}; }
	// Returns whether the condition came true within maxPasses. Checks that something does not
	// happen run through every pass, so they hand in a small count such as 100 or 200.
	bool Pump(const std::function<bool()>& done, int maxPasses = 4000)
	{
		return testing::PumpUntil(&server, All(), done, maxPasses);
	}

	template <class T>
	void SendToAuthority(TestClient& client, const T& record)
	{
		SendRaw(client, CodeOf<T>(), Wire::Encode(record));
	}
	// Takes the payload as bytes, so a test can also send one that no record would encode to.
	// Actor 0 is the authority; the other client does not get the event.
	void SendRaw(TestClient& client, uint8_t code, const std::vector<uint8_t>& payload)
	{
		platform::room::RaiseEventOptions options;
		options.Target = platform::room::TargetGroup::Actors;
		options.TargetActors = {0};
		ASSERT_TRUE(client.Client.RaiseEvent(code, payload, options));
	}

	// A unit the authority accepts as it stands, provided that actor and view id suit the sender.
	// Tests for refusals start from this and spoil one thing, so that a refusal can have no other
	// cause.
	static PlayerInfoEvent Unit(int32_t actor, int32_t viewId)
	{
		PlayerInfoEvent info;
		info.actorNumber = actor;
		info.viewId = viewId;
		info.unitDefIndex = 2;
		info.type = UnitAssignmentType::None;
		info.botPresetId = -1;
		info.vitalityData = Vitality();
		return info;
	}

	/// Both players announce their unit (views 1001 and 2001) and report their map; pumps until both saw the spawns.
	void StartMatch()
	{
		// The wait below is for exactly two spawns per client, so tests that announce further
		// units send their own announcements instead of calling this.
		SendToAuthority(first, Unit(1, 1001));
		SendToAuthority(second, Unit(2, 2001));
		SendToAuthority(first, MapLoadedReport{1});
		SendToAuthority(second, MapLoadedReport{2});
		ASSERT_TRUE(Pump(
			[this] {
				return FromAuthority<PlayerSpawnEvent>(first).size() == 2 &&
			           FromAuthority<PlayerSpawnEvent>(second).size() == 2;
			}));
	}

	/// The master sets the room's seed and level info and announces three bots (actors 7 to 9, views 1002 to 1004);
	/// both players announce their unit and report their map. The spawns the first player saw, once the start came.
	std::vector<PlayerSpawnEvent> StartWithBots(int32_t seed, const LevelInfoEvent& level)
	{
		// EXPECT instead of ASSERT because this function returns a value, and gtest's ASSERT
		// macros compile only in functions returning void. The second client seeing the seed
		// proves that the server holds it before the map reports bring on the start.
		EXPECT_TRUE(first.Client.SetRoomProperties({{SeedKey, seed}}, std::nullopt));
		EXPECT_TRUE(Pump([this] { return second.Client.RoomProperties().contains(SeedKey); }));
		SendToAuthority(first, Unit(1, 1001));
		for (int32_t bot = 0; bot < 3; ++bot)
		{
			// All three bots lie in the master's own view block, after its unit's 1001. How many
			// of them spawn depends on the level info sent next.
			PlayerInfoEvent info = Unit(7 + bot, 1002 + bot);
			info.type = UnitAssignmentType::BotPlayer;
			SendToAuthority(first, info);
		}
		SendToAuthority(first, level);
		SendToAuthority(second, Unit(2, 2001));
		SendToAuthority(first, MapLoadedReport{1});
		SendToAuthority(second, MapLoadedReport{2});
		EXPECT_TRUE(Pump([this] { return !FromAuthority<StartMatchEvent>(first).empty(); }));
		// The condition is never true, so this simply runs 200 more passes. The helper cannot know
		// how many spawns to expect, and the pause lets a surplus one arrive and be seen by the
		// caller.
		Pump([] { return false; }, 200);
		return FromAuthority<PlayerSpawnEvent>(first);
	}

	/// A ranged hit from the second player's unit.
	static DamageRequest Hit(int32_t target, int32_t amount, int32_t penetration)
	{
		return HitFrom(2001, target, amount, penetration, DamageSourceType::RangeWeapon);
	}
	static DamageRequest HitFrom(int32_t source, int32_t target, int32_t amount, int32_t penetration,
	                             DamageSourceType type)
	{
		DamageRequest request;
		request.targetPVID = target;
		request.sourcePVID = source;
		request.damageAmount = amount;
		request.armorPenetration = penetration;
		// Set so that the tests can see the flag carried over into the DamageOrder, where they
		// expect true.
		request.dmgIsCritical = true;
		request.sourceType = type;
		return request;
	}

	// Declared before the clients, so it is destroyed after them.
	RoomServer server;
	TestClient first;
	TestClient second;
};

// Mixes accepted and refused announcements, then holds back the second player's map report to show
// that the match waits for it. The accepted views are 1001, 2001 and 1002; another refused one
// getting through would change the list of spawns.
TEST_F(RaidAuthorityPluginTest, StartsOnceEveryPlayerReportedThenSpawnsEveryUnit)
{
	SendToAuthority(first, Unit(1, 1001));
	SendToAuthority(second, Unit(2, 2001));
	SendToAuthority(first, Unit(7, 1002));  // a bot, announced by the master in its own view range
	SendToAuthority(second, Unit(8, 2003)); // not the master: may not announce a bot
	SendToAuthority(second, Unit(1, 1002)); // nor another player's unit
	SendToAuthority(second, Unit(2, 2002)); // one unit per actor
	SendToAuthority(second, Unit(2, 1001)); // a view id already taken
	SendToAuthority(first, MapLoadedReport{1});
	SendToAuthority(second, MapLoadedReport{1}); // names someone else: does not count
	SendToAuthority(second, Hit(1001, 10, 0));   // before the start: dropped
	// Actor 2 has not reported yet, so no start may come. The 200 passes also let the authority
	// work through everything sent above before the missing report follows.
	EXPECT_FALSE(Pump([this] { return !FromAuthority<StartMatchEvent>(first).empty(); }, 200));

	// Taken right before the report that completes the set, and again after the spawns have
	// arrived, so the start timestamp has to lie between the two.
	const int32_t before = server.ServerTimestamp();
	SendToAuthority(second, MapLoadedReport{2});
	ASSERT_TRUE(Pump(
		[this] {
			return FromAuthority<PlayerSpawnEvent>(first).size() == 3 &&
		           FromAuthority<PlayerSpawnEvent>(second).size() == 3;
		}));
	const int32_t after = server.ServerTimestamp();

	for (TestClient* client : All())
	{
		const std::vector<StartMatchEvent> starts = FromAuthority<StartMatchEvent>(*client);
		ASSERT_EQ(starts.size(), 1u);
		// Wrapping differences: the clock crosses the 32-bit boundary during the test.
		EXPECT_GE(static_cast<int32_t>(static_cast<uint32_t>(starts[0].startTimestamp) - static_cast<uint32_t>(before)),
		          0);
		EXPECT_GE(static_cast<int32_t>(static_cast<uint32_t>(after) - static_cast<uint32_t>(starts[0].startTimestamp)),
		          0);
		// Events are kept in arrival order, so comparing the two positions shows that the start
		// reached this client ahead of its first spawn.
		const auto startAt = std::ranges::find_if(client->Events, [](const testing::ReceivedEvent& event)
		                                          { return event.Code == CodeOf<StartMatchEvent>(); });
		const auto firstSpawnAt = std::ranges::find_if(client->Events, [](const testing::ReceivedEvent& event)
		                                               { return event.Code == CodeOf<PlayerSpawnEvent>(); });
		EXPECT_LT(startAt, firstSpawnAt);

		const std::vector<PlayerSpawnEvent> spawns = FromAuthority<PlayerSpawnEvent>(*client);
		std::vector<int32_t> views;
		std::vector<int32_t> genrefs;
		for (const PlayerSpawnEvent& spawn : spawns)
		{
			views.push_back(spawn.viewId);
			genrefs.push_back(spawn.genrefId);
			EXPECT_EQ(spawn.vitalityData, Vitality());
			EXPECT_EQ(spawn.unitDefIndex, 2);
		}
		EXPECT_EQ(views, (std::vector<int32_t>{1001, 2001, 1002}));
		// The ids are handed out in spawn order, counting from 1.
		EXPECT_EQ(genrefs, (std::vector<int32_t>{1, 2, 3}));
		// The hit sent before the start was dropped and not kept for later.
		EXPECT_TRUE(FromAuthority<DamageOrder>(*client).empty());
	}
}

TEST_F(RaidAuthorityPluginTest, BotsTakeTheFreePlacesOfARaidUpToItsPlayersAndSpawnPointsStartAtTheRoomsSeed)
{
	// Three bots are announced, but three places less two players leave room for one, the bot with
	// the lowest view, 1002. With 8 spawn points the first player gets 13 mod 8 = 5 and the second
	// 6; the bot starts half the circle away, at (5 + 4) mod 8 = 1.
	const std::vector<PlayerSpawnEvent> spawns = StartWithBots(13, LevelInfoEvent{8, 3, true});
	std::vector<int32_t> views;
	std::vector<int32_t> points;
	for (const PlayerSpawnEvent& spawn : spawns)
	{
		views.push_back(spawn.viewId);
		points.push_back(spawn.spawnPointId);
	}
	EXPECT_EQ(views, (std::vector<int32_t>{1001, 2001, 1002})) << "two players and the lowest bot fill three places";
	EXPECT_EQ(points, (std::vector<int32_t>{5, 6, 1})) << "13 modulo 8, the next one, and the bot's opposite the first";
}

TEST_F(RaidAuthorityPluginTest, ARoomWithoutBotsSpawnsOnlyItsPlayers)
{
	// Six places would hold all three bots, so it is the false flag that keeps them out. For the
	// seed, C++ gives -3 % 8 = -3, which is no valid point; wrapped into 0 to 7 it becomes 8 - 3 =
	// 5.
	const std::vector<PlayerSpawnEvent> spawns = StartWithBots(-3, LevelInfoEvent{8, 6, false});
	ASSERT_EQ(spawns.size(), 2u);
	EXPECT_EQ(spawns[0].viewId, 1001);
	EXPECT_EQ(spawns[1].viewId, 2001);
	EXPECT_EQ(spawns[0].spawnPointId, 5) << "a negative seed counts from the last point back";
}

TEST_F(RaidAuthorityPluginTest, DamageAndHealRequestsAreAnsweredFromTheAuthoritativeVitality)
{
	StartMatch();
	// The arguments are health, armour, armour reduction, damage and penetration. The second call
	// starts from the first one's result, so the second order matches only if the authority stored
	// what the first hit left.
	const DamageResult firstHit = DamageProcessor::CalculateDamage(100, 50, 40, 30, 20);
	const DamageResult secondHit = DamageProcessor::CalculateDamage(firstHit.newHealth, firstHit.newArmor, 40, 45, 0);
	SendToAuthority(second, Hit(1001, 30, 20));
	SendToAuthority(second, Hit(1001, 45, 0));
	SendToAuthority(second, HealRequest{1001, 5});
	SendToAuthority(second, HealRequest{1001, 1000});
	// The heals were sent last by the same client, so once both are answered the two damage orders
	// have arrived as well.
	ASSERT_TRUE(
		Pump([this]
	         { return FromAuthority<HealOrder>(first).size() == 2 && FromAuthority<HealOrder>(second).size() == 2; }));

	for (TestClient* client : All())
	{
		const std::vector<DamageOrder> orders = FromAuthority<DamageOrder>(*client);
		ASSERT_EQ(orders.size(), 2u);
		EXPECT_EQ(orders[0], (DamageOrder{1001, 2001, firstHit.newHealth, firstHit.newArmor, true,
		                                  DamageSourceType::RangeWeapon}));
		EXPECT_EQ(orders[1].targetHealth, secondHit.newHealth);
		EXPECT_EQ(orders[1].targetArmor, secondHit.newArmor);
		const std::vector<HealOrder> heals = FromAuthority<HealOrder>(*client);
		// A HealOrder carries the health reached, not the amount healed.
		EXPECT_EQ(heals[0], (HealOrder{1001, secondHit.newHealth + 5}));
		EXPECT_EQ(heals[1], (HealOrder{1001, 100})); // capped at the unit's maximum
	}
}

// Every mob that should be refused has a view id of its own, apart from the deliberate repeat of
// 104. One that slipped through would therefore add a second spawn and break the count of one.
TEST_F(RaidAuthorityPluginTest, TheMastersMobsAreAnsweredWithTheirSpawnAndTakeDamageFromTheirOwnHealth)
{
	const auto mob = [](int32_t viewId, int32_t health)
	{
		MonsterInfoEvent info;
		info.viewId = viewId;
		info.unitDefIndex = 1;
		info.position = {4.0f, 0.0f, -2.0f};
		info.rotation = {0.0f, 90.0f, 0.0f};
		info.genrefId = 17;
		// The maximum stays at 90, the health of definition 1 in Limits(), and just the current
		// health varies. That makes mob(102, 95) a mob with 95 of 90.
		info.vitalityData = {0, 90, health, 0, 0, 0.0f};
		info.lootData.aidKits = 1;
		return info;
	};
	SendToAuthority(first, mob(100, 90)); // before the start: dropped
	StartMatch();
	SendToAuthority(second, mob(101, 90)); // not the master
	SendToAuthority(first, mob(1001, 90)); // a player's view, not a scene view
	SendToAuthority(first, mob(102, 95));  // more than its definition's health
	MonsterInfoEvent armoured = mob(103, 90);
	// The same pair of values a player may wear, so the refusal comes from its being a mob and not
	// from an unknown armour.
	armoured.vitalityData.currentArmor = 50;
	armoured.vitalityData.armorDamageReduction = 40;
	SendToAuthority(first, armoured);     // a mob wears no armour
	SendToAuthority(first, mob(104, 90)); // placed
	SendToAuthority(first, mob(104, 90)); // the view is taken
	ASSERT_TRUE(Pump([this] { return !FromAuthority<MonsterSpawnEvent>(second).empty(); }));
	SendToAuthority(second, HitFrom(2001, 104, 30, 0, DamageSourceType::RangeWeapon));
	ASSERT_TRUE(Pump([this] { return FromAuthority<DamageOrder>(first).size() == 1; }));
	ASSERT_TRUE(Pump([this] { return FromAuthority<DamageOrder>(second).size() == 1; }));

	for (TestClient* client : All())
	{
		const std::vector<MonsterSpawnEvent> spawns = FromAuthority<MonsterSpawnEvent>(*client);
		ASSERT_EQ(spawns.size(), 1u);
		EXPECT_EQ(spawns[0].viewId, 104);
		EXPECT_EQ(spawns[0].unitDefIndex, 1);
		EXPECT_EQ(spawns[0].position, (platform::math::Vector3{4.0f, 0.0f, -2.0f}));
		EXPECT_EQ(spawns[0].rotation, (platform::math::Vector3{0.0f, 90.0f, 0.0f}));
		EXPECT_EQ(spawns[0].genrefId, 17);
		EXPECT_EQ(spawns[0].vitalityData, (VitalityData{0, 90, 90, 0, 0, 0.0f}));
		EXPECT_EQ(spawns[0].lootData.aidKits, 1);
		// The mob's record left this id unset; the authority fills it in from its own range.
		EXPECT_GE(spawns[0].equipmentStorageId, Zarnok::StorageTable::FirstAuthorityId) << "the authority's id";
		// Starts from the mob's 90 health and no armour, not from a player's 100 and 50.
		const DamageResult hit = DamageProcessor::CalculateDamage(90, 0, 0, 30, 0);
		EXPECT_EQ(FromAuthority<DamageOrder>(*client)[0],
		          (DamageOrder{104, 2001, hit.newHealth, hit.newArmor, true, DamageSourceType::RangeWeapon}));
	}
}

// Raises each authority-only code from a client. The payload claims that unit 2001 is down to 1
// health and no armour, which would show in the next real hit had it been applied.
TEST_F(RaidAuthorityPluginTest, ForgedAuthorityEventsFromAClientReachNobodyAndChangeNothing)
{
	StartMatch();
	platform::room::RaiseEventOptions others;
	for (const uint8_t code : AuthorityOnlyEventCodes())
	{
		// True here means that the client sent the event; the server drops it later, without an
		// answer.
		ASSERT_TRUE(first.Client.RaiseEvent(
			code, Wire::Encode(DamageOrder{2001, 1001, 1, 0, false, DamageSourceType::None}), others));
	}
	// An ordinary request from the same client serves as the marker: when its order arrives, the
	// forged events before it have been dealt with.
	SendToAuthority(first, HitFrom(1001, 2001, 30, 20, DamageSourceType::RangeWeapon));
	ASSERT_TRUE(Pump([this] { return FromAuthority<DamageOrder>(second).size() == 1; }));

	// The list is pinned in full, so adding or removing an authority-only event means changing it
	// here too.
	EXPECT_EQ(AuthorityOnlyEventCodes(), (std::vector<uint8_t>{1, 4, 12, 13, 14, 16, 20, 27, 30, 32, 199}));
	EXPECT_TRUE(std::ranges::none_of(second.Events, [](const testing::ReceivedEvent& event) { return event.Sender != 0; }));
	// Worked out from the full 100 health and 50 armour, which holds only if none of the forged
	// orders touched the unit.
	const DamageResult expected = DamageProcessor::CalculateDamage(100, 50, 40, 30, 20);
	EXPECT_EQ(FromAuthority<DamageOrder>(second)[0].targetHealth, expected.newHealth);
}

// The second player tries several bad units on view 2001 before a good one. As an actor gets one
// unit, accepting any of the bad ones would block bareHanded, and the vitality compared at the end
// would differ.
TEST_F(RaidAuthorityPluginTest, UnitsAreAnnouncedOnlyInTheSendersViewRangeWithTheirDefinitionsVitality)
{
	PlayerInfoEvent overHealthy = Unit(2, 2001);
	overHealthy.vitalityData.maxHealth = 2147483647;
	overHealthy.vitalityData.currentHealth = 2147483647;
	PlayerInfoEvent unknownDefinition = Unit(2, 2001);
	// Limits() knows the definitions 0 to 2, so 3 is the first index past the end.
	unknownDefinition.unitDefIndex = 3;
	PlayerInfoEvent madeUpArmour = Unit(2, 2001);
	madeUpArmour.vitalityData.currentArmor = 5000;
	PlayerInfoEvent bareHanded = Unit(2, 2001);
	// No armour at all, 0 with reduction 0, is allowed even though Limits() does not list it as a
	// body armour.
	bareHanded.vitalityData.currentArmor = 0;
	bareHanded.vitalityData.armorDamageReduction = 0;

	SendToAuthority(second, Unit(2, 1001)); // the victim's view id, before the victim announces it
	SendToAuthority(second, Unit(2, 901));  // a scene view, not being the master
	SendToAuthority(second, overHealthy);
	SendToAuthority(second, unknownDefinition);
	SendToAuthority(second, madeUpArmour);
	SendToAuthority(second, Unit(2, 2000)); // not an id of the range
	SendToAuthority(second, bareHanded);
	SendToAuthority(first, Unit(1, 1001));
	// The same view id 901 that was refused to the second player, so what decides is who sends it.
	SendToAuthority(first, Unit(5, 901)); // the master's bot on a scene view
	SendToAuthority(first, MapLoadedReport{1});
	SendToAuthority(second, MapLoadedReport{2});
	ASSERT_TRUE(Pump([this] { return FromAuthority<PlayerSpawnEvent>(second).size() == 3; }));
	// The wait above ends as soon as three spawns are in; these passes would show a fourth.
	EXPECT_FALSE(Pump([this] { return FromAuthority<PlayerSpawnEvent>(second).size() > 3; }, 100));

	const std::vector<PlayerSpawnEvent> spawns = FromAuthority<PlayerSpawnEvent>(second);
	// The second player's announcements are sent first in this test, yet the first player's unit
	// is expected at the front: spawns do not follow the order of sending.
	EXPECT_EQ(spawns[0].viewId, 1001);
	EXPECT_EQ(spawns[0].actorNumber, 1);
	EXPECT_EQ(spawns[1].viewId, 2001);
	EXPECT_EQ(spawns[1].vitalityData, bareHanded.vitalityData);
	EXPECT_EQ(spawns[2].viewId, 901);
	EXPECT_EQ(spawns[2].actorNumber, 5);
}

// Every request before the 120 hit breaks one bound: damage above 120, penetration above 100, a
// source that is not the sender's unit, a sourceless strike on someone else, or an unknown source
// type. The first order to arrive must therefore be that of the 120 hit.
TEST_F(RaidAuthorityPluginTest, HitsAreBoundedByTheLargestWeaponAndSourcelessOnesStrikeOnlyOwnUnits)
{
	StartMatch();
	SendToAuthority(second, Hit(1001, 2000000000, 100));
	SendToAuthority(second, Hit(1001, 121, 0));
	SendToAuthority(second, Hit(1001, 30, 101));
	SendToAuthority(second, HitFrom(1001, 1001, 30, 0, DamageSourceType::MeleeWeapon)); // a foreign source
	SendToAuthority(second, HitFrom(-1, 1001, 2147483647, 100, DamageSourceType::None));
	SendToAuthority(second, HitFrom(-1, 1001, 2147483647, 100, DamageSourceType::Extermination));
	SendToAuthority(second, HitFrom(2001, 1001, 30, 0, static_cast<DamageSourceType>(9)));
	SendToAuthority(second, Hit(1001, 120, 0)); // the largest hit goes through
	ASSERT_TRUE(Pump([this] { return FromAuthority<DamageOrder>(first).size() == 1; }));
	// The limit of 120 does not apply here: with no source unit (-1) and the sender's own unit as
	// target, even the largest int32 goes through.
	SendToAuthority(first, HitFrom(-1, 1001, 2147483647, 100, DamageSourceType::Extermination)); // its own unit
	ASSERT_TRUE(Pump([this] { return FromAuthority<DamageOrder>(first).size() == 2; }));
	EXPECT_FALSE(Pump([this] { return FromAuthority<DamageOrder>(first).size() > 2; }, 100));

	const std::vector<DamageOrder> orders = FromAuthority<DamageOrder>(first);
	const DamageResult largest = DamageProcessor::CalculateDamage(100, 50, 40, 120, 0);
	EXPECT_EQ(orders[0], (DamageOrder{1001, 2001, largest.newHealth, largest.newArmor, true,
	                                  DamageSourceType::RangeWeapon}));
	// The largest allowed hit must leave the unit alive, because a dead one takes no more damage
	// and the next order would not come.
	EXPECT_GT(orders[0].targetHealth, 0);
	EXPECT_EQ(orders[1].targetPVID, 1001);
	EXPECT_EQ(orders[1].sourceType, DamageSourceType::Extermination);
	EXPECT_LE(orders[1].targetHealth, 0);
}

// Just two of these requests may be answered, the killing hit and the marker. They come from one
// client and so are handled in the order sent, and any other answer would upset the two orders
// checked below.
TEST_F(RaidAuthorityPluginTest, InvalidRequestsAreDropped)
{
	StartMatch();
	SendToAuthority(second, Hit(4242, 30, 0)); // unknown unit
	SendToAuthority(second, Hit(1001, 0, 0));
	SendToAuthority(second, Hit(1001, -5, 0));
	SendRaw(second, CodeOf<DamageRequest>(), {0xc1});
	SendRaw(second, CodeOf<DamageRequest>(), {});
	SendToAuthority(second, HealRequest{4242, 10});
	SendToAuthority(second, HealRequest{1001, 0});
	SendRaw(second, CodeOf<HealRequest>(), {0x92, 0xa1, 'x'});
	// At penetration 100 the armour does not save the unit: 100 damage takes it from 100 health to
	// 0 or below.
	SendToAuthority(second, Hit(1001, 100, 100));   // kills the unit
	SendToAuthority(second, Hit(1001, 10, 0));      // the dead take no more damage
	SendToAuthority(second, HealRequest{1001, 10}); // nor heals
	SendToAuthority(second, Hit(2001, 10, 0));      // marker: answered
	ASSERT_TRUE(Pump([this] { return FromAuthority<DamageOrder>(first).size() == 2; }));

	const std::vector<DamageOrder> orders = FromAuthority<DamageOrder>(first);
	EXPECT_EQ(orders[0].targetPVID, 1001);
	EXPECT_LE(orders[0].targetHealth, 0);
	EXPECT_EQ(orders[1].targetPVID, 2001);
	EXPECT_TRUE(FromAuthority<HealOrder>(first).empty());
}

// Equipment travels as a room property per actor, and here a refusal is answered: it shows up in
// the sender's Refusals, while accepted changes are counted in RoomChanges on both clients.
TEST_F(RaidAuthorityPluginTest, OnlyEquipmentThatPassesTheCheckReachesTheRoom)
{
	StorageItemData rifle;
	rifle.id = "Weapon_Smg_MP5_Shop";
	rifle.type = 1;
	StorageItemData knife;
	knife.id = "Melee_Knife";
	knife.type = 7;
	const std::vector<uint8_t> valid = Wire::Encode(std::vector<StorageItemData>{rifle, knife, {}, {}});
	// The same two known items with the first two slots exchanged, so the refusal is about the
	// slot and not the item.
	const std::vector<uint8_t> swapped = Wire::Encode(std::vector<StorageItemData>{knife, rifle, {}, {}});
	const std::string firstKey = std::string(EquipmentKeyPrefix) + "1";
	const std::string secondKey = std::string(EquipmentKeyPrefix) + "2";

	// Refused changes are all-or-nothing: the valid key beside a bad one does not land either.
	ASSERT_TRUE(second.Client.SetRoomProperties({{secondKey, swapped}}, std::nullopt));
	// A number where encoded bytes are expected.
	ASSERT_TRUE(second.Client.SetRoomProperties({{secondKey, int32_t{4}}}, std::nullopt));
	ASSERT_TRUE(first.Client.SetRoomProperties({{firstKey, valid}, {"mpid", std::string("other")}}, std::nullopt));
	ASSERT_TRUE(second.Client.SetRoomProperties({{secondKey, valid}}, std::nullopt));
	// The two refusals are the swapped set and the number; the two changes are each player's valid
	// set.
	ASSERT_TRUE(Pump([this] { return second.Refusals.size() == 2 && first.RoomChanges.size() == 2; }));
	for (const int code : second.Refusals)
	{
		EXPECT_EQ(code, static_cast<int>(platform::room::FailureCode::NotAllowed));
	}
	for (TestClient* client : All())
	{
		EXPECT_EQ(client->Client.RoomProperties().at(firstKey), platform::room::PropertyValue(valid));
		EXPECT_EQ(client->Client.RoomProperties().at(secondKey), platform::room::PropertyValue(valid));
		EXPECT_EQ(client->RoomChanges.size(), 2u); // no refused change reached anyone
	}

	// A later bad value leaves the last good one; removing one's own equipment is allowed.
	ASSERT_TRUE(second.Client.SetRoomProperties({{secondKey, std::vector<uint8_t>{0x90}}}, std::nullopt));
	ASSERT_TRUE(Pump([this] { return second.Refusals.size() == 3; }));
	EXPECT_EQ(first.Client.RoomProperties().at(secondKey), platform::room::PropertyValue(valid));
	// An empty value deletes the key, which is why the wait below looks for its absence.
	ASSERT_TRUE(second.Client.SetRoomProperties({{secondKey, {}}}, std::nullopt));
	ASSERT_TRUE(Pump([this, &secondKey] { return !first.Client.RoomProperties().contains(secondKey); }));
}

/// A transfer from storage `from` to storage `to` with slot bytes as given.
ItemsTransferRequest Transfer(int32_t from, std::vector<uint8_t>& fromSlots, int32_t to, std::vector<uint8_t>& toSlots)
{
	// The spans are over mutable bytes, so the parameters are non-const references and callers
	// must pass named vectors, not temporaries.
	return {from, MemorySlice<uint8_t>::Of(std::span<uint8_t>(fromSlots)), to,
	        MemorySlice<uint8_t>::Of(std::span<uint8_t>(toSlots))};
}

// Owns its slot lists, so one table serves both for sending the transfers and for comparing them
// with the notifications afterwards.
struct SentTransfer
{
	int32_t from;
	std::vector<uint8_t> fromSlots;
	int32_t to;
	std::vector<uint8_t> toSlots;
};

// The order of the transfers matters, since each accepted one changes what the next finds. Storage
// 1 starts as [0, 1, -1] and storage 2 as [-1, -1], where -1 is an empty slot. A position
// exchanges its two slots, so a move is a swap with an empty one, and it is refused when both are
// empty.
TEST_F(RaidAuthorityPluginTest, TransfersOfTheReportedStoragesAreAnsweredAndEveryOtherIsRefusedInSilence)
{
	MapStorageInfoEvent report;
	report.storageInfos =
		std::vector<StorageInfo>{{1, std::vector<int32_t>{0, 1, -1}}, {2, std::vector<int32_t>{-1, -1}}};
	MapStorageInfoEvent forged;
	forged.storageInfos = std::vector<StorageInfo>{{3, std::vector<int32_t>{7}}};
	SendToAuthority(second, forged); // not the master
	SendToAuthority(first, report);
	SendToAuthority(first, forged); // a second report
	StartMatch();

	const std::vector<SentTransfer> sent{
		{1, {0}, 2, {1}},       // move: storage 1 [-1, 1, -1], storage 2 [-1, 0]
		{9, {0}, 2, {0}},       // unknown storage
		{3, {0}, 2, {0}},       // the forged report made no storage
		{1, {1}, 2, {2}},       // no such target slot
		{1, {1, 2}, 2, {0}},    // the slot lists do not pair up
		{1, {0}, 2, {0}},       // empty source slot onto an empty slot
		{2, {1}, 1, {1}},       // swap: storage 2 [-1, 1], storage 1 [-1, 0, -1]
		{1, {1, 2}, 2, {0, 1}}, // the second position's empty slot takes item 1 back: storage 1 [-1, -1, 1], 2 [0, -1]
		{2, {0, 0}, 1, {0, 1}}, // the second position finds both slots emptied by the first: refused whole
	};
	// Copies each entry because `sent` is const and Transfer needs mutable vectors.
	for (SentTransfer transfer : sent)
	{
		SendToAuthority(second, Transfer(transfer.from, transfer.fromSlots, transfer.to, transfer.toSlots));
	}
	SendRaw(second, CodeOf<ItemsTransferRequest>(), {0x94, 0x01, 0xc0});
	std::vector<uint8_t> marker{0};
	std::vector<uint8_t> markerTarget{1};
	// Storage 2 is [0, -1] at this point, so slot 0 can move to slot 1. Had the first half of the
	// refused transfer been kept, both slots would be empty and no fourth notification would come.
	SendToAuthority(second, Transfer(2, marker, 2, markerTarget)); // valid only if nothing of the refused one stuck
	ASSERT_TRUE(Pump(
		[this]
		{
			return FromAuthority<ItemsTransferNotification>(first).size() == 4 &&
		           FromAuthority<ItemsTransferNotification>(second).size() == 4;
		}));

	// Positions in `sent` of the three transfers that are answered; the fourth notification
	// belongs to the marker.
	const std::vector<size_t> answered{0, 6, 7};
	for (TestClient* client : All())
	{
		const std::vector<ItemsTransferNotification> notifications = FromAuthority<ItemsTransferNotification>(*client);
		for (size_t i = 0; i < answered.size(); ++i)
		{
			const SentTransfer& expected = sent[answered[i]];
			EXPECT_EQ(notifications[i].fromStorageID, expected.from);
			EXPECT_TRUE(std::ranges::equal(notifications[i].fromIndexes.Span(), expected.fromSlots));
			EXPECT_EQ(notifications[i].toStorageID, expected.to);
			EXPECT_TRUE(std::ranges::equal(notifications[i].toIndexes.Span(), expected.toSlots));
		}
		EXPECT_EQ(notifications[3].fromStorageID, 2);
		EXPECT_EQ(notifications[3].toStorageID, 2);
	}
}

// Proves both refusals through later transfers, as neither is answered. It also shows that a
// refused report does not use up the one report the master may make.
TEST_F(RaidAuthorityPluginTest, TransfersBeforeTheStartAndBadStorageReportsAreRefused)
{
	MapStorageInfoEvent bad;
	bad.storageInfos = std::vector<StorageInfo>{{1, std::vector<int32_t>{0}}, {300, std::vector<int32_t>{1}}};
	SendToAuthority(first, bad); // an id of the authority's range: the whole report is refused
	MapStorageInfoEvent report;
	report.storageInfos = std::vector<StorageInfo>{{1, std::vector<int32_t>{0}}, {2, std::vector<int32_t>{-1}}};
	SendToAuthority(first, report);
	std::vector<uint8_t> slot{0};
	SendToAuthority(second, Transfer(1, slot, 2, slot)); // before the start: refused
	StartMatch();
	// Slot 0 is exchanged with itself, which changes nothing but needs an item there. Had the
	// early transfer run, the slot would be empty and this one refused.
	SendToAuthority(second, Transfer(1, slot, 1, slot)); // valid only while storage 1 still holds its item
	SendToAuthority(second, Transfer(1, slot, 2, slot)); // valid only if the good report was taken
	ASSERT_TRUE(Pump([this] { return FromAuthority<ItemsTransferNotification>(first).size() == 2; }));

	const std::vector<ItemsTransferNotification> notifications = FromAuthority<ItemsTransferNotification>(first);
	EXPECT_EQ(notifications[0].toStorageID, 1);
	EXPECT_EQ(notifications[1].toStorageID, 2);
}

} // namespace
} // namespace servers::room::authority
