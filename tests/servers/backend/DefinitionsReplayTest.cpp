// Batches are replayed on the tables the client ran them on: the pushed set, or the built-in tables of a client that
// could not apply it. The game's own core runs on both sides, over the design data and a pushed Items page that adds
// one item, so that adding that item succeeds only on the pushed tables.
#include "platform/runtime/Files.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/modules/game/GameLogicCore.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "tests/servers/backend/BackendTestClient.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace servers::backend::testing
{
namespace
{

using S::ResponseCode;

// Versions of the two table sets the server holds. The refused cases below use the numbers just
// outside them, 6 and 9.
constexpr uint32_t BuiltInVersion = 7;
constexpr uint32_t PushedVersion = 8;
constexpr const char* PushedItem = "SellableLoot_Relic";

// Runs the server with the pushed tables as its current set and the built-in ones as its previous
// set, each under its own version. The tests restart a player's client on either set with a chosen
// version stamp, so the tables a batch was run on and the version it claims can agree or differ.
class DefinitionsReplayTest : public BackendFixture
{
protected:
	void SetUp() override
	{
		BackendFixture::SetUp();
		const std::filesystem::path design = std::filesystem::path(ZARNOK_DESIGN_DATA) / "Definitions";
		builtIn = TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(design);
		std::string items = *platform::runtime::ReadAllText(design / "Items.json");
		// Puts the new item right after the array's opening bracket. The comma at its end joins it
		// to the items already there, so the page must hold at least one for the result to stay
		// valid JSON.
		items.insert(items.find('[') + 1, std::string(R"({"Id": ")") + PushedItem +
		                                      R"(", "ItemType": "SellableLoot", "Weight": 1, "SellPrice": 5, )"
		                                      R"("Value": 5, "NameLocKey": "Items/Relic", "IconName": "icon_relic"},)");
		TavrikLib::SharedLogic::DefinitionPages pages;
		pages.Set("Items", items);
		pushed = TavrikLib::SharedLogic::DefinitionsUtils::Build(builtIn, pages);

		// The set for clients carries the same text the server's pushed tables were built from, so
		// both sides know the same items.
		S::DefsData set;
		set.PageName = std::vector<std::string>{"Items"};
		set.Json = std::vector<std::string>{items};
		set.Version = static_cast<int32_t>(PushedVersion);
		options.PushedDefinitions = set;
		options.DefinitionsVersion = PushedVersion;
		options.PreviousDefinitionsVersion = BuiltInVersion;
		// RunClientOn builds the client's core with this factory too, so a difference between
		// client and server comes from their tables and not from the kind of core.
		factory = [](S::UserProfile profile, const Zarnok::Definitions& tables,
		             TavrikLib::SharedLogicBase::EngineOptions engine)
		{ return TavrikLib::SharedLogic::CreateSharedLogicCore(std::move(profile), CopyOf(tables), engine); };
		serverTables = CopyOf(pushed);
		previousServerTables = CopyOf(builtIn);
		// Comes last because the server is started from the options, factory and tables set above.
		StartServer();
	}

	/// The player's client side restarted on `tables`, its state kept.
	void RunClientOn(NewPlayer& player, const Zarnok::Definitions& tables, uint32_t stamped)
	{
		// The state goes through its serialised form into a new core. The old client is dropped
		// along with any commands it had not yet sent, so sync first if they matter.
		player.Client = std::make_unique<TestPlayer>(
			factory(Wire::DecodeOrThrow<S::UserProfile>(player.Client->State()), tables, {}));
		player.DefinitionsVersion = stamped;
	}

	/// Adds the pushed item (it fails on the built-in tables) and records a launch.
	static void RunCommands(TestPlayer& client, int64_t at)
	{
		// On the built-in tables this command fails while the next one still applies, so the same
		// two commands leave different states, and thus different hashes, on the two sets.
		client.Run(S::ItemsRoutingModule_TryAddItem{TavrikLib::SharedLogic::Modules::ItemData{PushedItem, 1}}, at);
		client.Run(S::CommonModule_RememberAppLaunch{}, at + 1);
	}

	Zarnok::Definitions builtIn;
	Zarnok::Definitions pushed;
};

TEST_F(DefinitionsReplayTest, BatchesAreReplayedOnTheTablesTheyWereRunOnOrRefused)
{
	struct Case
	{
		const char* Name;
		const Zarnok::Definitions* ClientTables;
		uint32_t Stamped;
		ResponseCode Expected;
	};
	// The two middle cases pair one set with the other's version: the replay then treats the item
	// differently from the client, and the hashes part. In the last two the server has no tables
	// for the version, so it refuses the batch for that reason instead.
	const std::vector<Case> cases = {
		{"a client that could not apply the set", &builtIn, BuiltInVersion, ResponseCode::OK},
		{"a client on the pushed set", &pushed, PushedVersion, ResponseCode::OK},
		{"built-in tables stamped as the pushed set", &builtIn, PushedVersion, ResponseCode::HASH_CHECK_FAILED},
		{"pushed tables stamped as the built-in ones", &pushed, BuiltInVersion, ResponseCode::HASH_CHECK_FAILED},
		{"a version before the built-in one", &builtIn, BuiltInVersion - 1, ResponseCode::WRONG_CLIENT_VERSION},
		{"a version after the pushed one", &pushed, PushedVersion + 1, ResponseCode::WRONG_CLIENT_VERSION},
	};
	for (const Case& testCase : cases)
	{
		SCOPED_TRACE(testCase.Name);
		NewPlayer player = CreatePlayer(false);
		// Taken before the client is restarted and runs its commands: this is what the server must
		// still hold after refusing the batch for its version.
		const std::vector<uint8_t> initial = player.Client->State();
		RunClientOn(player, *testCase.ClientTables, testCase.Stamped);
		RunCommands(*player.Client, StartTicks);
		const S::DecodedReply reply = SyncPending(player);

		EXPECT_EQ(reply.Response.ResponseCode, testCase.Expected) << reply.Response.ServerStackTrace.value_or("");
		// Depends on the stamp alone and not on whether the batch was accepted: versions 6 and 7
		// get the set with the reply, 8 and 9 do not.
		const bool olderThanPushed = testCase.Stamped < PushedVersion;
		ASSERT_EQ(reply.Response.DefsData.has_value(), olderThanPushed) << "the set is pushed again to older clients";
		if (testCase.Expected == ResponseCode::OK)
		{
			EXPECT_EQ(ServerProfile(player.Id), player.Client->State());
		}
		else if (testCase.Expected == ResponseCode::WRONG_CLIENT_VERSION)
		{
			EXPECT_EQ(ServerProfile(player.Id), initial) << "nothing of a refused batch is applied";
		}
	}
	EXPECT_TRUE(log->Contains(platform::core::LogLevel::Info, "previous-definitions"));
}

TEST_F(DefinitionsReplayTest, APlayerMovesFromTheBuiltInTablesToThePushedSet)
{
	NewPlayer player = CreatePlayer(false);
	RunClientOn(player, builtIn, BuiltInVersion);
	RunCommands(*player.Client, StartTicks);
	ASSERT_EQ(SyncPending(player).Response.ResponseCode, ResponseCode::OK);
	const std::vector<uint8_t> withoutItem = player.Client->State();

	// The next start applies the set; the item can be added now, on both sides.
	RunClientOn(player, pushed, PushedVersion);
	// The first run stamped its commands StartTicks and StartTicks + 1, so starting at + 10 keeps
	// the times rising across the two batches.
	RunCommands(*player.Client, StartTicks + 10);
	const S::DecodedReply reply = SyncPending(player);
	ASSERT_EQ(reply.Response.ResponseCode, ResponseCode::OK) << reply.Response.ServerStackTrace.value_or("");
	EXPECT_FALSE(reply.Response.DefsData.has_value());
	EXPECT_EQ(ServerProfile(player.Id), player.Client->State());
	EXPECT_NE(player.Client->State(), withoutItem);
}

// A previous version and its tables are accepted only as a pair, and the version must differ from
// the current one. Breaking either rule has to stop the server at construction with
// std::invalid_argument.
TEST_F(DefinitionsReplayTest, PreviousTablesComeWithTheirVersion)
{
	// The servers constructed below get copies of the same options, data folder included, so the
	// running one is stopped first.
	StopServer();
	BackendOptions versionOnly = options;
	BackendOptions sameVersion = options;
	sameVersion.PreviousDefinitionsVersion = PushedVersion;
	BackendOptions tablesOnly = options;
	tablesOnly.PreviousDefinitionsVersion.reset();
	struct Case
	{
		const char* Name;
		BackendOptions Options;
		bool WithTables;
	};
	const std::vector<Case> cases = {
		{"a version without tables", versionOnly, false},
		{"the current version", sameVersion, true},
		{"tables without a version", tablesOnly, true},
	};
	for (const Case& testCase : cases)
	{
		std::optional<Zarnok::Definitions> previous;
		if (testCase.WithTables)
		{
			// Copied afresh for each case, since the constructor call below moves the tables away.
			previous = CopyOf(builtIn);
		}
		EXPECT_THROW(BackendServer(testCase.Options, CopyOf(pushed), std::move(previous), factory, *clock),
		             std::invalid_argument)
			<< testCase.Name;
	}
}

} // namespace
} // namespace servers::backend::testing
