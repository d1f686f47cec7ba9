/*
 * Runs the profile viewer against a temporary signed store or a raw profile file, both inside the
 * test process and as the real program. WriteStore creates the key and the store, the options
 * select what to show, and RunViewer collects status and both output streams. Failures must give
 * status 1 and leave the store as it was. The final test uses a logic core that records its module
 * look-ups to check the scope in which queries run.
 */
#include "backend/storage/AuthKeyFile.h"
#include "backend/storage/SQLiteStorage.h"
#include "backend/storage/SqliteDatabase.h"
#include "platform/runtime/Files.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/modules/game/GameLogicCore.h"
#include "shared_logic/modules/MetaModule.h"
#include "shared_logic/modules/records/JsonValue.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "tests/fixtures/ChildProcess.h"
#include "tools/profile_viewer/ProfileSource.h"
#include "tools/profile_viewer/ProfileViewerCommand.h"
#include "tools/profile_viewer/UserProfileViewer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Zarnok::Tools::ProfileViewerOptions;
using Zarnok::Tools::RunProfileViewer;

/// A profile with 5 maximum-yield disassemblies made and serial 7; every other module starts new.
std::vector<uint8_t> SampleProfile()
{
	// Just one module is put into the dictionary, so output for the others shows how the viewer
	// fills in modules the profile lacks.
	S::UserProfile profile;
	profile.UserId = std::vector<uint8_t>(16, 0xab);
	profile.CommandSerialNumber = 7;
	TavrikLib::SharedLogic::Modules::MetaModuleState meta;
	meta.DisassembleAttempts = 5;
	// Modules are stored as separately encoded bytes under their name, so the state is encoded
	// once by itself and again as part of the profile.
	profile.ModulesDict->Add("MetaModule", Wire::Encode(meta));
	return Wire::Encode(profile);
}

struct ViewerRun
{
	// Starts at -1 so that a status that was never set matches neither success, 0, nor a reported
	// failure, 1.
	int Status = -1;
	std::string Out;
	std::string Error;
};

class ProfileViewerTest : public ::testing::Test
{
protected:
	// Process id and test name together keep concurrent runs and different tests out of each
	// other's folders.
	ProfileViewerTest()
		: folder(fs::temp_directory_path() / ("zarnok-profile-" + std::to_string(::getpid()) + "-" +
	                                          ::testing::UnitTest::GetInstance()->current_test_info()->name()))
	{
		fs::create_directories(folder);
		options.DesignData = fs::path(ZARNOK_SOURCE_DATA_DIR);
	}
	~ProfileViewerTest() override { fs::remove_all(folder); }

	/// A client store in the folder holding `profile`, signed with a key made for it.
	void WriteStore(const std::vector<uint8_t>& profile)
	{
		// The key must be configured before the profile is stored, because the stored row is
		// signed with it.
		SaveSystem::ConfigureAuthKey(std::nullopt, folder / SaveSystem::AuthKeyFileName);
		// The storage is local to this helper and is closed on return, before a viewer opens the
		// same file.
		SQLiteStorage::Storage storage(folder / SQLiteStorage::Storage::FileName);
		ASSERT_TRUE(storage.SetUserProfile(profile));
		options.StoreDirectory = folder;
	}

	ViewerRun RunViewer()
	{
		std::ostringstream out;
		std::ostringstream error;
		ViewerRun run;
		run.Status = RunProfileViewer(options, out, error);
		run.Out = out.str();
		run.Error = error.str();
		return run;
	}

	ViewerRun Query(const std::string& query, std::vector<std::string> arguments)
	{
		// The query stays in options after the call, so a later plain RunViewer repeats it unless
		// the options are changed.
		options.Query = query;
		options.QueryArguments = std::move(arguments);
		return RunViewer();
	}

	fs::path folder;
	ProfileViewerOptions options;
};

TEST_F(ProfileViewerTest, PrintsTheStoredProfileByModuleName)
{
	WriteStore(SampleProfile());
	const ViewerRun run = RunViewer();
	ASSERT_EQ(run.Status, 0) << run.Error;
	// Parsing the whole output shows that nothing but one JSON document was printed.
	const Wire::JsonDocument document = Wire::JsonDocument::Parse(run.Out);
	const std::optional<Wire::JsonView> header = document.View().Find("header");
	ASSERT_TRUE(header.has_value());
	EXPECT_EQ(header->Find("CommandSerialNumber")->AsInt64(), 7);
	const std::optional<Wire::JsonView> modules = document.View().Find("modules");
	ASSERT_TRUE(modules.has_value());
	EXPECT_EQ(modules->Find("MetaModule")->Find("DisassembleAttempts")->AsInt64(), 5);
	// None of these modules is in the sample profile; they appear because the viewer shows absent
	// modules in their new state.
	for (const char* module : {"CurrencyModule", "EquipmentModule", "ItemsRoutingModule", "ProgressionModule"})
	{
		EXPECT_TRUE(modules->Find(module).has_value()) << module;
	}
	EXPECT_TRUE(run.Error.empty()) << run.Error;
}

TEST_F(ProfileViewerTest, ListsAndRunsQueryMethods)
{
	WriteStore(SampleProfile());
	options.ListQueries = true;
	const ViewerRun list = RunViewer();
	ASSERT_EQ(list.Status, 0) << list.Error;
	EXPECT_NE(list.Out.find("MetaModule.FreeDisassembleAttemptsLeft()\n"), std::string::npos) << list.Out;
	EXPECT_NE(list.Out.find("CurrencyModule.GetCurrencyCount(CurrencyType currencyType)\n"), std::string::npos);
	EXPECT_NE(list.Out.find("ItemsRoutingModule.GetItemCount(string itemId)\n"), std::string::npos);
	// The options are shared by the runs of a test, so listing is switched off before the queries.
	options.ListQueries = false;

	// The stored state answers: 2 free attempts less the 5 made.
	const ViewerRun left = Query("MetaModule.FreeDisassembleAttemptsLeft", {});
	ASSERT_EQ(left.Status, 0) << left.Error;
	// The result is 2 - 5 = -3: the query does not stop at zero, and the matching yes-or-no query
	// answers false for it.
	EXPECT_EQ(left.Out, "-3\n");
	const ViewerRun free = Query("MetaModule.HasFreeDisassembleAttempts", {});
	EXPECT_EQ(free.Out, "false\n");

	// Arguments are read by parameter type; the two ways of asking for soft currency agree.
	const ViewerRun currency = Query("CurrencyModule.GetCurrencyCount", {"soft"});
	ASSERT_EQ(currency.Status, 0) << currency.Error;
	const ViewerRun item = Query("ItemsRoutingModule.GetItemCount", {"Currency_Soft"});
	ASSERT_EQ(item.Status, 0) << item.Error;
	EXPECT_EQ(currency.Out, item.Out);
	// stoi stops at the line break that ends the printed number.
	EXPECT_GT(std::stoi(currency.Out), 0) << "a new profile starts with soft currency";
}

TEST_F(ProfileViewerTest, BadQueriesAreReportedOnOneLine)
{
	WriteStore(SampleProfile());
	struct Case
	{
		std::string Query;
		std::vector<std::string> Arguments;
		std::string Says;
	};
	// The cases fail at successive stages: finding the module, finding the method, splitting the
	// name at the dot, counting the arguments, then reading an enum value and a whole number.
	const std::vector<Case> cases = {
		{"NoSuchModule.Count", {}, "no module NoSuchModule"},
		{"MetaModule.Wipe", {}, "MetaModule has no query Wipe"},
		{"MetaModule", {}, "Module.Method"},
		{"CurrencyModule.GetCurrencyCount", {}, "takes 1 argument(s), 0 given"},
		{"CurrencyModule.GetCurrencyCount", {"Gold"}, "'Gold' is not a"},
		{"ProgressionModule.GetRankId", {"many"}, "'many' is not a whole number"},
	};
	for (const Case& c : cases)
	{
		const ViewerRun run = Query(c.Query, c.Arguments);
		EXPECT_EQ(run.Status, 1) << c.Query;
		// Errors go to the error stream, so a caller reading standard output never mistakes a
		// message for a result.
		EXPECT_TRUE(run.Out.empty()) << c.Query;
		EXPECT_NE(run.Error.find(c.Says), std::string::npos) << run.Error;
	}
}

// The signed profile row loses its last byte: reported, and the store is left exactly as it was.
TEST_F(ProfileViewerTest, ReportsATamperedStoreWithoutRepairingIt)
{
	WriteStore(SampleProfile());
	{
		SaveSystem::SqliteDatabase database(folder / SQLiteStorage::Storage::FileName);
		// The row stays valid for SQLite, but its data no longer matches what was signed.
		database.Execute("UPDATE UserProfile SET Data = substr(Data, 1, length(Data) - 1) WHERE Id = 1");
		// The checkpoint moves the change from the write-ahead log into the main file. Without it
		// the bytes compared below might not contain the damage. The inner block then closes the
		// database.
		database.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
	}
	// Taken after the damage, so the later comparison detects changes made by the viewer itself.
	const std::optional<std::vector<uint8_t>> before =
		platform::runtime::ReadAllBytes(folder / SQLiteStorage::Storage::FileName);
	const ViewerRun run = RunViewer();
	EXPECT_EQ(run.Status, 1);
	EXPECT_TRUE(run.Out.empty());
	EXPECT_NE(run.Error.find("the stored profile is corrupted"), std::string::npos) << run.Error;
	EXPECT_EQ(platform::runtime::ReadAllBytes(folder / SQLiteStorage::Storage::FileName), before);
	// Guards the loop below, which would pass without checking anything if the folder were empty.
	EXPECT_TRUE(fs::directory_iterator(folder) != fs::directory_iterator());
	for (const fs::directory_entry& entry : fs::directory_iterator(folder))
	{
		// Looks for a store that was renamed as corrupt, which would be a repair step that a
		// viewer must not take.
		EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
			<< "moved aside: " << entry.path();
	}
}

TEST_F(ProfileViewerTest, MissingStoreOrKeyIsReportedAndNothingIsCreated)
{
	options.StoreDirectory = folder;
	ViewerRun run = RunViewer();
	EXPECT_EQ(run.Status, 1);
	EXPECT_NE(run.Error.find("no local store"), std::string::npos) << run.Error;
	// Looking for a store must not create a database as a side effect of opening it.
	EXPECT_TRUE(fs::is_empty(folder));

	WriteStore(SampleProfile());
	// The store is intact but its key is gone. The viewer has to report that rather than make a
	// new key, which could not match the existing signature.
	fs::remove(folder / SaveSystem::AuthKeyFileName);
	run = RunViewer();
	EXPECT_EQ(run.Status, 1);
	EXPECT_NE(run.Error.find("signing key"), std::string::npos) << run.Error;
	EXPECT_FALSE(fs::exists(folder / SaveSystem::AuthKeyFileName));
}

TEST_F(ProfileViewerTest, ReadsARawProfileFileAndRefusesBytesThatAreNotOneProfile)
{
	const fs::path file = folder / "profile.bin";
	std::vector<uint8_t> bytes = SampleProfile();
	ASSERT_TRUE(platform::runtime::WriteAllBytes(file, bytes));
	// A raw file is read without a store directory, so neither database nor key is involved.
	options.ProfileFile = file;
	const ViewerRun run = Query("MetaModule.FreeDisassembleAttemptsLeft", {});
	ASSERT_EQ(run.Status, 0) << run.Error;
	EXPECT_EQ(run.Out, "-3\n");

	EXPECT_THROW(Zarnok::Tools::DecodeProfile(std::vector<uint8_t>{}), Zarnok::Tools::ProfileSourceError);
	// The bytes are first one too long and then cut to three; the cut form is also written to the
	// file for the run below.
	bytes.push_back(0x00);
	EXPECT_THROW(Zarnok::Tools::DecodeProfile(bytes), Zarnok::Tools::ProfileSourceError);
	bytes.resize(3);
	EXPECT_THROW(Zarnok::Tools::DecodeProfile(bytes), Zarnok::Tools::ProfileSourceError);
	ASSERT_TRUE(platform::runtime::WriteAllBytes(file, bytes));
	// The query set earlier is still in options, but decoding fails before it could be answered.
	const ViewerRun cut = RunViewer();
	EXPECT_EQ(cut.Status, 1);
	EXPECT_NE(cut.Error.find("not a profile"), std::string::npos) << cut.Error;
}

// The program itself, as a developer runs it on a client's data directory.
TEST_F(ProfileViewerTest, TheProgramRunsAQueryOnTheStoreAndFailsOnATamperedOne)
{
	WriteStore(SampleProfile());
	const std::string store = folder.string();
	{
		// Each program run sits in its own block, so one process has ended before the next step
		// touches the store.
		Fixture::ChildProcess viewer(ZARNOK_PROFILE_PROGRAM,
		                             {"--store", store, "--query", "MetaModule.FreeDisassembleAttemptsLeft"});
		EXPECT_EQ(viewer.ReadLine(10000), "-3\n");
		EXPECT_EQ(viewer.Stop(0, 10000), 0);
	}
	{
		Fixture::ChildProcess viewer(ZARNOK_PROFILE_PROGRAM, {"--store", store, "--list-queries"});
		// Just the first line is read, which also fixes the module that the listing starts with.
		EXPECT_TRUE(viewer.ReadLine(10000).starts_with("BestiaryModule.GetBestiaryMonsters()\n"));
		EXPECT_EQ(viewer.Stop(0, 10000), 0);
	}
	{
		// The block closes the database before the program opens it, so the shortened row is on
		// disk by then.
		SaveSystem::SqliteDatabase database(folder / SQLiteStorage::Storage::FileName);
		database.Execute("UPDATE UserProfile SET Data = substr(Data, 1, length(Data) - 1) WHERE Id = 1");
	}
	Fixture::ChildProcess tampered(ZARNOK_PROFILE_PROGRAM, {"--store", store}, true);
	// No result line is printed for the damaged store, and the exit status below reports the
	// failure.
	EXPECT_EQ(tampered.ReadLine(10000), "");
	EXPECT_EQ(tampered.Stop(0, 10000), 1);
}

/// The game's logic core that notes, at each module look-up, whether the profile viewer's scope is open.
class ObservedCore final
	: public TavrikLib::SharedLogic::SharedLogicCoreOf<TavrikLib::SharedLogic::GameModules, Zarnok::Definitions>
{
public:
	using SharedLogicCoreOf::SharedLogicCoreOf;

	// Mutable because FindModule is const yet has to record each look-up. Entries are in call
	// order.
	mutable std::vector<bool> viewerOpen;

protected:
	void* FindModule(platform::runtime::TypeId type,
	                 void* (*cast)(TavrikLib::SharedLogicBase::ISharedLogicModule*)) const override
	{
		// The scope is noted before the base class does the real look-up, so the result handed to
		// the caller is unchanged.
		viewerOpen.push_back(TavrikLib::SharedLogicBase::SharedCommandCallstack::CheckProfileViewer());
		return SharedLogicCoreOf::FindModule(type, cast);
	}
};

TEST(UserProfileViewer, ModuleQueriesRunInsideTheProfileViewerScope)
{
	using TavrikLib::SharedLogicBase::SharedCommandCallstack;
	// An empty profile has made no disassemblies, so the query below answers the full 2 free
	// attempts.
	ObservedCore core(S::UserProfile{},
	                  TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(fs::path(ZARNOK_SOURCE_DATA_DIR) /
	                                                                       "Definitions"),
	                  TavrikLib::SharedLogicBase::EngineOptions{false});
	Zarnok::Tools::UserProfileViewer viewer(core);
	viewer.Refresh();
	// Refresh may look modules up as well, so its entries are discarded and the list holds just
	// those of the query.
	core.viewerOpen.clear();
	EXPECT_FALSE(SharedCommandCallstack::CheckProfileViewer());
	EXPECT_EQ(viewer.RunQuery("MetaModule", "FreeDisassembleAttemptsLeft", {}), "2");
	// Without a recorded look-up the count below would be zero for the wrong reason.
	ASSERT_FALSE(core.viewerOpen.empty());
	EXPECT_EQ(std::count(core.viewerOpen.begin(), core.viewerOpen.end(), false), 0)
		<< "the query looked its modules up inside the scope";
	EXPECT_FALSE(SharedCommandCallstack::CheckProfileViewer()) << "closed again after the query";
	// A direct look-up outside the viewer must record false, which proves that the recorder can
	// tell the two situations apart.
	core.GetModule<TavrikLib::SharedLogic::Modules::MetaModule>();
	EXPECT_FALSE(core.viewerOpen.back());
}

} // namespace
