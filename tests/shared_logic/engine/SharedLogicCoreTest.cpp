/*
 * Runs a shared logic core over fixture modules that record their last call and call count, to
 * prove that commands are routed correctly. A facade call goes through a process-wide executor
 * into the core, which finds the row by command id and calls the module. The tests then read the
 * module's state, either live or from the serialized profile. They also fix how ids follow from
 * record names, how unknown and development commands behave, and how definitions are served.
 */
#include "shared_logic/engine/core/SharedLogicCore.h"

#include "backend/protocol/CommandCode.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/DefinitionsIds.h"
#include "tests/fixtures/shared_logic/FixtureModules.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace
{

using namespace TavrikLib::SharedLogicBase;
using FixtureCore = TavrikLib::SharedLogic::SharedLogicCoreOf<Fixture::FixtureModules, Fixture::FixtureDefinitions>;

// Builds a core with an empty profile and installs its executor for the static facade. The facade
// holds a plain pointer, so the destructor clears it before the executor member goes away.
class SharedLogicCoreTest : public ::testing::Test
{
protected:
	explicit SharedLogicCoreTest(bool allowDevelopment = true)
		: core(S::UserProfile{}, Fixture::FixtureDefinitions{}, EngineOptions{allowDevelopment})
		, executor(core)
	{
		SharedLogicCommand::SetCommandExecutor(&executor);
	}
	~SharedLogicCoreTest() override { SharedLogicCommand::SetCommandExecutor(nullptr); }

	/// Every module's state as the core writes it into the profile, by module name.
	std::map<std::string, Fixture::FixtureState> StatesByModule()
	{
		std::map<std::string, Fixture::FixtureState> states;
		// Called for its effect, not its result: it writes the current module states into the
		// profile that is read below.
		core.SerializedState();
		for (const ModuleType& type : core.SerializableModules())
		{
			const std::optional<std::vector<uint8_t>>* bytes = core.Profile().ModulesDict->Find(std::string(type.Name));
			states[std::string(type.Name)] = core.Serializer().Deserialize<Fixture::FixtureState>(bytes->value());
		}
		return states;
	}

	// Reads the live state straight from the module, without the serialization round trip of
	// StatesByModule.
	template <class M>
	const Fixture::FixtureState& StateOf()
	{
		return core.GetModule<M>()->State;
	}

	// Must stay above the executor, which is constructed from it; members are initialized in
	// declaration order.
	FixtureCore core;
	Fixture::DirectExecutor executor;
};

TEST_F(SharedLogicCoreTest, EveryRowIdIsTheCrcOfItsRecordName)
{
	std::set<std::string> names;
	for (const CommandRow& row : core.Commands().Rows())
	{
		EXPECT_EQ(row.Id, TavrikLib::ServerShared::CommandCode::CodeByName(row.RecordName)) << row.RecordName;
		EXPECT_EQ(row.FullName, "S." + std::string(row.RecordName));
		// The development flag has to agree with the name: a record containing "DEV" or "Debug" is
		// a development command and no other is.
		EXPECT_EQ(row.IsDevelopment, row.RecordName.find("DEV") != std::string_view::npos ||
		                                 row.RecordName.find("Debug") != std::string_view::npos);
		names.insert(std::string(row.RecordName));
	}
	// Equal sizes mean that no record name occurs in two rows.
	EXPECT_EQ(names.size(), core.Commands().Rows().size());
	// This record has an id but no row, which lets a later test use it as an unknown command.
	EXPECT_EQ(names.count("RandomModule_Random"), 0u);
	EXPECT_EQ(CommandIdOf<S::EquipmentModule_TakeOutModuleFromWeapon>(),
	          TavrikLib::ServerShared::CommandCode::CodeByName("EquipmentModule_TakeOutModuleFromWeapon"));
	// A fixed number catches a change to the name hash itself, which the comparisons with
	// CodeByName could miss if both sides changed together.
	EXPECT_EQ(CommandIdOf<S::CommonModule_RememberAppLaunch>(), 435629635);
	EXPECT_EQ(core.Commands().Find(CommandIdOf<S::ZarnokPremiumShopModule_Buy>())->RecordName,
	          "ZarnokPremiumShopModule_Buy");
}

// Each command through the facade reaches the method named by its record, with its arguments in order.
TEST_F(SharedLogicCoreTest, FacadeReachesTheNamedMethodWithItsArguments)
{
	namespace C = SharedLogicCommand;
	// One facade call, the module expected to receive it, and the call text that module should
	// record. In that text 64-bit integers carry an L suffix, so 99 becomes 99L, and an empty
	// optional appears as null.
	struct Case
	{
		std::function<void()> Issue;
		std::string Module;
		std::string Expected;
	};
	const std::vector<Case> cases = {
		{[] { C::BestiaryModule::SetItemSeen("wolf"); }, "BestiaryModule", "SetItemSeen(\"wolf\")"},
		{[] { C::EquipmentModule::SetItemSeen("a1"); }, "EquipmentModule", "SetItemSeen(\"a1\")"},
		{[] { C::CommonModule::RememberRaidFinish(true); }, "CommonModule", "RememberRaidFinish(true)"},
		{[] { C::DailyQuestsModule::TryScoreQuest("q", 7); }, "DailyQuestsModule", "TryScoreQuest(\"q\", 7)"},
		{[] { C::DailyRewardsModule::TryClaimReward(3); }, "DailyRewardsModule", "TryClaimReward(3)"},
		{[] { C::DisassemblingModule::DisassembleItem("a", "d", true); }, "DisassemblingModule",
	     "DisassembleItem(\"a\", \"d\", true)"},
		{[] { C::EquipmentModule::EquipRangeWeaponModule("m", "w", 2); }, "EquipmentModule",
	     "EquipRangeWeaponModule(\"m\", \"w\", 2)"},
		{[] {
			 C::MatchResultsModule::TryBoostDrone(std::vector<int32_t>{4, 5});
		 },
	     "MatchResultsModule", "TryBoostDrone([4,5])"},
		{[] { C::RadiationModule::EnterRadiationZone(int64_t{99}, "map"); }, "RadiationModule",
	     "EnterRadiationZone(99L, \"map\")"},
		{[] { C::DailyQuestsModule::RollState(int64_t{5}); }, "DailyQuestsModule", "RollState(5L)"},
		{[] { C::PremiumShopModule::ClaimItem(std::optional<std::string>()); }, "PremiumShopModule", "ClaimItem(null)"},
		{[] { C::UserIdentityModule::SetTutorialPassed_DroneBasics(); }, "UserIdentityModule",
	     "SetTutorialPassed_DroneBasics()"},
		{[] { C::ProgressionModule::AddRankPoints_DEV(12); }, "ProgressionModule", "AddRankPoints_DEV(12)"},
		{[] { C::MercsModule::TryBuyOffer(6); }, "MercsModule", "TryBuyOffer(6)"},
	};
	int32_t serial = 0;
	for (const Case& testCase : cases)
	{
		testCase.Issue();
		EXPECT_EQ(StatesByModule().at(testCase.Module).LastCall.value_or("none"), testCase.Expected);
		// The serial grows by exactly one per issued command.
		EXPECT_EQ(core.CommandSerialNumber(), ++serial);
	}
}

// Every row of the table, sent as an envelope with its id, reaches the method of the module named by the record
// and no other module.
TEST_F(SharedLogicCoreTest, EveryRowReachesItsOwnModuleOnly)
{
	for (const CommandRow& row : core.Commands().Rows())
	{
		// Splits at the first underscore only, as method names may contain more:
		// "UserIdentityModule_SetTutorialPassed_DroneBasics" gives the method
		// "SetTutorialPassed_DroneBasics".
		const std::string moduleName(row.RecordName.substr(0, row.RecordName.find('_')));
		const std::string method(row.RecordName.substr(row.RecordName.find('_') + 1));
		const auto before = StatesByModule();
		S::CommandContainer envelope;
		envelope.CommandId = row.Id;
		// An empty argument array serves for every row, so the loop needs no arguments of its own
		// per command.
		envelope.CommandData = std::vector<uint8_t>{0x90};
		executor.ExecuteCommand(TavrikLib::UniversalSerializer::Serializer::Implementation()->Serialize(envelope));
		const auto after = StatesByModule();
		ASSERT_EQ(after.count(moduleName), 1u) << row.RecordName;
		for (const auto& [name, state] : after)
		{
			// The counts accumulate over the loop, so each row is compared with the snapshot taken
			// just before it: one more call for the named module, none for the others.
			EXPECT_EQ(state.Calls, before.at(name).Calls + (name == moduleName ? 1 : 0))
				<< row.RecordName << " " << name;
		}
		// Finding the text at position 0 makes this a prefix check: the method name must match,
		// while the argument values are ignored.
		EXPECT_EQ(after.at(moduleName).LastCall.value_or("").rfind(method + "(", 0), 0u) << row.RecordName;
	}
}

TEST_F(SharedLogicCoreTest, UnknownIdsChangeNothingAndUseTheSerial)
{
	const std::vector<uint8_t> before = core.SerializedState();
	// Zero and the id of a record without a row both take the unknown path, which returns an empty
	// result instead of throwing.
	for (int32_t id : {0, CommandIdOf<S::RandomModule_Random>()})
	{
		S::CommandContainer envelope;
		envelope.CommandId = id;
		envelope.CommandData = std::vector<uint8_t>{0x90};
		const std::any result =
			executor.ExecuteCommand(TavrikLib::UniversalSerializer::Serializer::Implementation()->Serialize(envelope));
		EXPECT_FALSE(result.has_value());
	}
	EXPECT_EQ(core.CommandSerialNumber(), 2);
	S::UserProfile expected = core.Serializer().Deserialize<S::UserProfile>(before);
	// The serial is the only expected difference, so comparing whole profiles would expose a
	// change to any module.
	expected.CommandSerialNumber = 2;
	EXPECT_EQ(core.SerializedState(), core.Serializer().Serialize(expected));
}

TEST_F(SharedLogicCoreTest, BuyReturnsTheModulesBoolAndOtherCommandsNothing)
{
	EXPECT_TRUE(SharedLogicCommand::ZarnokPremiumShopModule::Buy("pack"));
	EXPECT_FALSE(SharedLogicCommand::ZarnokPremiumShopModule::Buy("unaffordable"));
	// The refused purchase also counts, since the module was called both times and only its answer
	// differed.
	EXPECT_EQ(StateOf<Fixture::ZarnokPremiumShopModule>().Calls, 2);
	// Checked at compile time; the expression inside decltype is not evaluated, so no command is
	// issued here.
	static_assert(std::is_void_v<decltype(SharedLogicCommand::ShopModule::SellShopProduct("x"))>);
	SharedLogicCommand::SetCommandExecutor(nullptr);
	// With no executor installed the facade throws instead of dropping the command.
	EXPECT_THROW(SharedLogicCommand::ShopModule::SellShopProduct("x"), std::logic_error);
}

// Repeats the fixture with development commands switched off.
class SharedLogicCoreReleaseTest : public SharedLogicCoreTest
{
protected:
	SharedLogicCoreReleaseTest() : SharedLogicCoreTest(false) {}
};

// A core without development commands treats them as unknown ids; ordinary commands still run.
TEST_F(SharedLogicCoreReleaseTest, DevelopmentCommandsAreUnknown)
{
	SharedLogicCommand::ProgressionModule::AddRankPoints_DEV(100);
	SharedLogicCommand::MetaModule::DebugWipeDisassembleAttempts();
	SharedLogicCommand::ItemsRoutingModule::DebugAddItem("gold");
	EXPECT_EQ(StateOf<Fixture::ProgressionModule>().Calls, 0);
	EXPECT_EQ(StateOf<Fixture::MetaModule>().Calls, 0);
	EXPECT_EQ(StateOf<Fixture::ItemsRoutingModule>().Calls, 0);
	// The three refused commands still use up serial numbers, although no module was called.
	EXPECT_EQ(core.CommandSerialNumber(), 3);
	EXPECT_FALSE(core.IsDebug());
	SharedLogicCommand::MetaModule::DecreaseDisassembleAttempts();
	// The same module accepts an ordinary command, so the earlier zero came from the missing row
	// and not from the module.
	EXPECT_EQ(StateOf<Fixture::MetaModule>().Calls, 1);
}

// The game's catalogue and its settings reach the modules as services of the core.
TEST(SharedLogicCoreDefinitions, InjectsTheCatalogueAndItsSettings)
{
	Zarnok::Definitions definitions;
	// Two rows mark this catalogue, so the size check below shows that its contents survived the
	// move into the core.
	definitions.CommonSettingsDefs.resize(2);
	TavrikLib::SharedLogic::SharedLogicCoreOf<Fixture::FixtureModules, Zarnok::Definitions> core(
		S::UserProfile{}, std::move(definitions), EngineOptions{true});
	// Compares addresses: the service is the core's own catalogue, and the settings are a member
	// of it, not separate copies.
	EXPECT_EQ(core.GetModule<Zarnok::Definitions>(), &core.Defs());
	EXPECT_EQ(core.GetModule<Zarnok::CommonSettings>(), &core.Defs().CommonSettings);
	EXPECT_EQ(core.GetModule<Zarnok::Definitions>()->CommonSettingsDefs.size(), 2u);
}

TEST(DefinitionsIds, ItemIdsAreUniqueAndNamed)
{
	const auto& ids = Zarnok::DefinitionsIds::ItemDefs::Collection;
	// A set drops duplicates, so a repeated id would make it smaller than the collection.
	const std::set<std::string_view> unique(ids.begin(), ids.end());
	EXPECT_EQ(unique.size(), ids.size());
	EXPECT_EQ(unique.count(""), 0u);
	// Pins both ends of the collection, so reordering that moves either one is noticed.
	EXPECT_EQ(ids.front(), "Currency_Soft");
	EXPECT_EQ(ids.back(), "SellableLoot_Cable");
}

} // namespace
