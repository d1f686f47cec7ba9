/*
 * Verifies the table that binds event types to one-byte codes. Registration is checked for its
 * rules and for the order in which they apply, then the filled table is compared with a full list
 * of expected bindings, in both directions. The remaining tests cover the completeness check,
 * which names a type that was not registered, and the set of codes reserved for the authority.
 * Failures are compared by their exact assertion text, colour tags included.
 */
#include "match/net/protocol/NetworkEvents.h"

#include "match/net/protocol/GameplayState.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZarnokProtocol;

namespace
{

// Returns the text of the assertion the action raises, or a fixed phrase when it finishes
// normally. Other exception types pass through and fail the test.
std::string AssertionText(const std::function<void()>& action)
{
	try
	{
		action();
	}
	catch (const D::AssertionFailedException& failure)
	{
		return failure.what();
	}
	return "no assertion";
}

// Adds the colour markup that surrounds the message in an assertion's text.
std::string Tagged(const std::string& message)
{
	return "<color=#cc5555ff>" + message + "</color>";
}

TEST(NetworkEvents, RegistrationChecksInOrder)
{
	EventCodeTable table;
	table.RegisterEventType<HealOrder>(199);
	EXPECT_EQ(table.CodeOf<HealOrder>(), 199);

	// HealOrder is already bound to 199, yet the complaint is about the code, so the code is
	// checked before the type.
	EXPECT_EQ(AssertionText([&] { table.RegisterEventType<HealOrder>(0); }), Tagged("0 event code is reserverd"));
	// 200 is the first code refused; 199, used above, is the highest one allowed.
	EXPECT_EQ(AssertionText([&] { table.RegisterEventType<HealRequest>(200); }),
	          Tagged("Event code must be less than 200"));
	EXPECT_EQ(AssertionText([&] { table.RegisterEventType<HealRequest>(255); }),
	          Tagged("Event code must be less than 200"));
	table.RegisterEventType<StorageInfo>(5);
	// StorageInfo holds code 5, so a type that is still free cannot have it.
	EXPECT_EQ(AssertionText([&] { table.RegisterEventType<DamageOrder>(5); }),
	          Tagged("Network event code: 5 is already used"));
	// Code 6 is free, which leaves the repeated type as the reason. The message has a literal T in
	// place of the type name.
	EXPECT_EQ(AssertionText([&] { table.RegisterEventType<HealOrder>(6); }),
	          Tagged("Type <b>T</b> is already registred"));
	// Just HealOrder and StorageInfo got through. The next two checks make sure that neither the
	// refused code nor the refused type left a trace.
	EXPECT_EQ(table.Count(), 2u) << "failed registrations add nothing";
	EXPECT_EQ(table.FindByCode(6), nullptr);
	EXPECT_FALSE(table.CodeOf<DamageOrder>().has_value());
}

TEST(NetworkEvents, TableBindsEveryEventType)
{
	const EventCodeTable& table = NetworkEvents::TypesToCodes();
	EXPECT_EQ(table.Count(), 33u);
	// These numbers identify events on the wire, so both peers must agree on them; changing one
	// breaks the exchange with a peer that still uses the old value.
	const std::pair<platform::runtime::TypeId, int> expected[] = {
		{platform::runtime::TypeId::Of<DamageOrder>(), 1},
		{platform::runtime::TypeId::Of<DamageRequest>(), 2},
		{platform::runtime::TypeId::Of<ItemsTransferRequest>(), 3},
		{platform::runtime::TypeId::Of<ItemsTransferNotification>(), 4},
		{platform::runtime::TypeId::Of<StorageInfo>(), 5},
		{platform::runtime::TypeId::Of<MapStorageInfoEvent>(), 6},
		{platform::runtime::TypeId::Of<MapLoadedReport>(), 8},
		{platform::runtime::TypeId::Of<MapLoadEvent>(), 9},
		{platform::runtime::TypeId::Of<MonsterScreamEvent>(), 10},
		{platform::runtime::TypeId::Of<NoiseTriggerEvent>(), 11},
		{platform::runtime::TypeId::Of<ObjectiveCaptureNotification>(), 12},
		{platform::runtime::TypeId::Of<ObjectiveEnterOrder>(), 13},
		{platform::runtime::TypeId::Of<ObjectiveExitOrder>(), 14},
		{platform::runtime::TypeId::Of<LootContainerEvent>(), 15},
		{platform::runtime::TypeId::Of<PlayerSpawnEvent>(), 16},
		{platform::runtime::TypeId::Of<PlayerDespawnEvent>(), 17},
		{platform::runtime::TypeId::Of<MonsterInfoEvent>(), 18},
		{platform::runtime::TypeId::Of<HealOrder>(), 20},
		{platform::runtime::TypeId::Of<HealRequest>(), 21},
		{platform::runtime::TypeId::Of<PlayerRespawnRequest>(), 22},
		{platform::runtime::TypeId::Of<UnitAmmoPickUpEventData>(), 23},
		{platform::runtime::TypeId::Of<LootContainerAmmoTakenEvent>(), 26},
		{platform::runtime::TypeId::Of<StartMatchEvent>(), 27},
		{platform::runtime::TypeId::Of<PlayerInfoEvent>(), 28},
		{platform::runtime::TypeId::Of<LevelInfoEvent>(), 29},
		{platform::runtime::TypeId::Of<MonsterSpawnEvent>(), 30},
		{platform::runtime::TypeId::Of<CreateBagRequest>(), 31},
		{platform::runtime::TypeId::Of<CreateBagNotification>(), 32},
		{platform::runtime::TypeId::Of<LootContainerAidKitsTakenEvent>(), 33},
		{platform::runtime::TypeId::Of<UpdateStorageContentEvent>(), 34},
		{platform::runtime::TypeId::Of<UnitEquipmentEvent>(), 35},
		{platform::runtime::TypeId::Of<LootContainerCurrencyHardTakenEvent>(), 36},
		{platform::runtime::TypeId::Of<ServerExceptionNotification>(), 199},
	};
	// Starting from 0 makes the first comparison demand a code of at least 1, since 0 is reserved.
	int previous = 0;
	for (const auto& [type, code] : expected)
	{
		ASSERT_EQ(table.CodeOf(type), code) << type.CompilerName();
		// Looks the code up in the other direction, so the two lookups cannot disagree about a
		// binding.
		const EventTypeEntry* entry = table.FindByCode(static_cast<uint8_t>(code));
		ASSERT_NE(entry, nullptr) << code;
		EXPECT_EQ(entry->Type, type);
		EXPECT_GT(code, previous) << "registered in ascending code order";
		previous = code;
	}
	EXPECT_EQ(table.Entries().front().ShortName, "DamageOrder");
	EXPECT_EQ(table.FindByCode(20)->FullName, "ZarnokProtocol.HealOrder");

	// These types travel inside other records or by another route than an event code, so looking
	// them up must find nothing.
	for (const platform::runtime::TypeId other :
	     {platform::runtime::TypeId::Of<VitalityData>(), platform::runtime::TypeId::Of<LootData>(),
	      platform::runtime::TypeId::Of<StorageItemData>(), platform::runtime::TypeId::Of<RangeWeaponModuleData>(),
	      platform::runtime::TypeId::Of<PackedUnitSyncData>(), platform::runtime::TypeId::Of<EncodedPosition>(),
	      platform::runtime::TypeId::Of<Dummy>(), platform::runtime::TypeId::Of<GameplayState>()})
	{
		EXPECT_FALSE(table.CodeOf(other).has_value()) << other.CompilerName();
	}
	// Covers the reserved 0, gaps between bound codes such as 7 and 24, and values from 200 up,
	// which cannot be registered.
	for (const int unbound : {0, 7, 19, 24, 25, 37, 100, 198, 200, 255})
	{
		EXPECT_EQ(table.FindByCode(static_cast<uint8_t>(unbound)), nullptr) << unbound;
	}
}

TEST(NetworkEvents, CompletenessCheckNamesTheMissingType)
{
	EventCodeTable table;
	// Nothing is registered yet, and the check stops at the first missing type, the one with code
	// 1.
	EXPECT_EQ(AssertionText([&] { NetworkEvents::CheckAllTypesRegistered(table); }),
	          Tagged("Ивент <b>DamageOrder</b> не был зарегистрирован в <b>NetworkEvents</b>"));

	NetworkEvents::RegisterAllTypes(table);
	EXPECT_EQ(AssertionText([&] { NetworkEvents::CheckAllTypesRegistered(table); }), "no assertion");
	// A second pass over a full table fails at its first entry. Both its code and its type are
	// taken, and the code is reported because it is checked first.
	EXPECT_EQ(AssertionText([&] { NetworkEvents::RegisterAllTypes(table); }),
	          Tagged("Network event code: 1 is already used"));
}

TEST(NetworkEvents, AuthorityOnlyCodes)
{
	// Walks the whole byte range, so codes outside the list, unbound ones included, must answer
	// false. A request such as 21 is open to clients, while the matching order, 20, is not.
	for (int code = 0; code < 256; ++code)
	{
		const bool expected = code == 1 || code == 4 || (code >= 12 && code <= 14) || code == 16 || code == 20 ||
		                      code == 27 || code == 30 || code == 32 || code == 199;
		EXPECT_EQ(NetworkEvents::IsAuthorityOnly(static_cast<uint8_t>(code)), expected) << code;
	}
}

} // namespace
