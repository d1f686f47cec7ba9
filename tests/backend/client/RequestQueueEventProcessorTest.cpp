/*
 * Checks how server replies and client-side events turn into dialogs, a status line, store links,
 * restarts and a frozen queue. A scripted reply travels through the fake transport and the real
 * queue to the processor, which shows its boxes on a recording GUI that the tests read and press.
 * Most expected texts are localization keys in angle brackets, so they name the key that was
 * looked up. A processor belongs to the queue it was built on: a test that replaces the queue
 * destroys the processor first and then makes a new one. The last fixture adds client definitions
 * to compare with pages from the server.
 */
#include "backend/client/RequestQueueEventProcessor.h"

#include "QueueTestSupport.h"
#include "backend/client/ITimeProvider.h"
#include "platform/core/Application.h"
#include "platform/core/LogCapture.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "ui/framework/RecordingGui.h"
#include "ui/meta/GuiRequestDialogs.h"

#include <gtest/gtest.h>

#include <map>

namespace TavrikLib::Backend
{
namespace
{

using platform::http::FakeReply;
using Zarnok::UI::RecordingGui;

// Texts are "<key>" except where a test needs a real format.
class FakeLocalization final : public Localization::ILocalization
{
public:
	// The transparent comparison lets Get search with a string_view without building a string
	// first.
	std::map<std::string, std::string, std::less<>> Texts;

	const std::string& CurrentLocale() const override { return locale; }
	void SetCurrentLocale(std::string_view) override {}
	platform::core::SystemLanguage CurrentLanguage() const override { return {}; }
	const std::vector<std::string>& Languages() const override { return languages; }
	std::string Get(std::string_view key) const override
	{
		const auto it = Texts.find(key);
		return it != Texts.end() ? it->second : "<" + std::string(key) + ">";
	}
	std::string Format(std::string_view key, std::span<const platform::runtime::FormatArg> args) const override
	{
		return platform::runtime::FormatList(Get(key), args);
	}

private:
	std::string locale = "en_US";
	std::vector<std::string> languages = {"en_US"};
};

// A synced server clock that stands still until a test changes its ticks. Ten million ticks are
// one second, which is the unit behind the tick sums in the maintenance tests.
class FakeTime final : public ITimeProvider
{
public:
	bool IsSynced() const override { return true; }
	platform::runtime::DateTime Now() override { return platform::runtime::DateTime::FromTicks(ticks).value(); }
	int64_t ticks = 638'000'000'000'000'000;
};

class EventProcessorTest : public QueueTests::QueueEnvironment
{
protected:
	void SetUp() override
	{
		QueueEnvironment::SetUp();
		queue = std::make_unique<RequestQueue>(Settings(), transport, clock, storage.get(), nullptr, nullptr);
		localization.Texts["SystemUserBannedDesc"] = "Banned: {0}";
		localization.Texts["SystemUserBannedNoReasonDesc"] = "Banned";
		localization.Texts["SystemMaintenanceBeginsIn"] = "Maintenance in {0}";
	}
	void TearDown() override
	{
		// The processor was built on the queue and goes before it; the queue in turn goes before
		// the storage that the base class drops.
		processor.reset();
		queue.reset();
		QueueEnvironment::TearDown();
	}
	// Puts recording hooks in place of whatever OpenUrl and Restart the caller set, then builds a
	// processor on the current queue. An older processor is destroyed only once the new one
	// exists, so both are alive for a moment; tests that swap the queue reset the processor
	// beforehand. Without definitions the processor has no client tables to compare with the
	// server's.
	void MakeProcessor(EventProcessorSettings settings, const Zarnok::Definitions* definitions = nullptr)
	{
		settings.OpenUrl = [this](const std::string& url) { opened.push_back(url); };
		settings.Restart = [this] { ++restarts; };
		processor =
			std::make_unique<RequestQueueEventProcessor>(settings, *queue, localization, dialogs, &time, definitions);
	}
	// Sends a call and lets `response` answer it.
	void Reply(const S::Response& response)
	{
		queue->SendRequest("SyncTime", SyncTimeHeader(), nullptr, std::nullopt, std::nullopt, false);
		transport.Script(FakeReply::Ok(ReplyBody(response)));
		// The first Update sends the call and the second Poll brings the reply, so the processor
		// has reacted by the time this returns.
		for (int pass = 0; pass < 2; ++pass)
		{
			transport.Poll();
			queue->Update();
		}
	}
	// Builds a failure reply. What debugInfo means depends on the code: for a ban it is the reason
	// shown to the player, for a hash mismatch a JSON text.
	static S::Response Failed(S::ResponseCode code, std::string debugInfo)
	{
		S::Response response;
		response.ResponseCode = code;
		response.DebugInfo = std::move(debugInfo);
		return response;
	}

	platform::http::FakeTransport transport;
	std::unique_ptr<RequestQueue> queue;
	FakeLocalization localization;
	RecordingGui gui;
	// Works on gui, which therefore has to be declared first. Tests clear the recording by
	// assigning a new RecordingGui to the same object, so the dialogs stay attached to it.
	Zarnok::UI::GuiRequestDialogs dialogs{gui};
	FakeTime time;
	std::unique_ptr<RequestQueueEventProcessor> processor;
	std::vector<std::string> opened;
	int restarts = 0;
};

// One row of the dialog table: the reply and platform that go in, then the box that must come out.
struct DialogCase
{
	S::ResponseCode code;
	const char* debugInfo;
	bool ios;
	const char* caption;
	const char* description;
	bool showIdentity;
};

TEST_F(EventProcessorTest, EachFailureCodeShowsItsBlockingDialogAndFreezesTheQueue)
{
	const auto guid = platform::runtime::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e").value();
	// A hash mismatch shows the same box whether or not its debug info parses. A ban with no
	// reason uses a text of its own instead of a format with an empty argument. Only the two
	// wrong-version rows show the identity field. Descriptions are compared exactly, so the blank
	// at the end of the last one counts.
	const DialogCase cases[] = {
		{S::ResponseCode::HASH_CHECK_FAILED, R"({"Client":"c","Server":"s"})", false, "<SystemErrorHashMismatch>",
	     "<SystemErrorHashMismatchDescription>", false},
		{S::ResponseCode::HASH_CHECK_FAILED, "not json", false, "<SystemErrorHashMismatch>",
	     "<SystemErrorHashMismatchDescription>", false},
		{S::ResponseCode::WRONG_CLIENT_VERSION, "", false, "<SystemErrorWrongVersionCaption>",
	     "<SystemErrorWrongVersionAndroid>", true},
		{S::ResponseCode::WRONG_CLIENT_VERSION, "", true, "<SystemErrorWrongVersionCaption>",
	     "<SystemErrorWrongVersionIos>", true},
		{S::ResponseCode::LOST_COMMANDS, "", false, "<SystemServerErrorProcessingRequest>",
	     "<SystemServerErrorWrongSession> (LOST_COMMANDS)", false},
		{S::ResponseCode::WRONG_SESSION, "", false, "<SystemServerErrorProcessingRequest>",
	     "<SystemServerErrorWrongSession> (WRONG_SESSION)", false},
		{S::ResponseCode::SERVER_MAINTENANCE, "", false, "<SystemServerMaintenanceCaption>",
	     "<SystemServerMaintenanceDescription>", false},
		{S::ResponseCode::BANNED, "cheating", false, "<SystemUserBannedCaption>",
	     "Banned: cheating\nID=0f8fad5b-d9cb-469f-a165-70867728950e.", false},
		{S::ResponseCode::BANNED, "", false, "<SystemUserBannedCaption>",
	     "Banned\nID=0f8fad5b-d9cb-469f-a165-70867728950e.", false},
		{S::ResponseCode::SERVER_EXCEPTION, "", false, "<SystemServerErrorProcessingRequest>",
	     "Can't process request - bad server response code: SERVER_EXCEPTION ", false},
	};
	for (const DialogCase& dialog : cases)
	{
		SCOPED_TRACE(dialog.description);
		// Each row leaves its queue frozen, so the next one needs a new queue, and the processor
		// has to go before the old queue does.
		processor.reset();
		gui = RecordingGui();
		queue = std::make_unique<RequestQueue>(Settings(), transport, clock, storage.get(), nullptr, nullptr);
		// The ban texts quote this id, so the new queue must have it before the reply arrives.
		ASSERT_TRUE(queue->SetPlayerId(guid));
		EventProcessorSettings settings;
		settings.IsIos = dialog.ios;
		settings.PlayerIdTemplate = "IdentityBox";
		MakeProcessor(settings);
		Reply(Failed(dialog.code, dialog.debugInfo));
		ASSERT_EQ(gui.Boxes().size(), 1u);
		const auto& def = gui.Boxes()[0]->Def;
		EXPECT_EQ(def.Caption, dialog.caption);
		EXPECT_EQ(def.Description, dialog.description);
		EXPECT_EQ(def.ShowIdentity, dialog.showIdentity);
		EXPECT_TRUE(def.CantClose);
		EXPECT_FALSE(def.AutoHide);
		EXPECT_EQ(def.Template, "IdentityBox");
		EXPECT_TRUE(processor->CriticalError());
		EXPECT_TRUE(queue->IsFrozen());
	}
}

TEST_F(EventProcessorTest, OnlyTheFirstBlockingEventShowsADialog)
{
	MakeProcessor({});
	Reply(Failed(S::ResponseCode::WRONG_SESSION, ""));
	// The event belongs to the class and not to an object, so raising it reaches a processor
	// without naming it. Here one dialog is already up, and neither this nor the definitions
	// update may add a box or change its text.
	RequestQueueEventProcessor::OnSharedLogicExceptionEvent.Raise("boom");
	processor->OnDefsUpdated(S::DefsData{});
	EXPECT_EQ(gui.Boxes().size(), 1u);
	EXPECT_EQ(gui.Boxes()[0]->Def.Description, "<SystemServerErrorWrongSession> (WRONG_SESSION)");
}

TEST_F(EventProcessorTest, OldVersionButtonOpensThePlatformStoreAndBlockingButtonsRestart)
{
	EventProcessorSettings settings;
	settings.IsIos = true;
	MakeProcessor(settings);
	Reply(Failed(S::ResponseCode::WRONG_CLIENT_VERSION, ""));
	ASSERT_EQ(gui.Boxes().size(), 1u);
	EXPECT_EQ(gui.Boxes()[0]->Def.ButtonALabel, "<SystemErrorWrongVersionUpdate>");
	gui.PressButtonA(*gui.Boxes()[0]);
	// The store address comes from the settings and follows IsIos, as the description does in the
	// table of cases.
	EXPECT_EQ(opened, std::vector<std::string>{settings.IosMarketUrl});

	// The first dialog has blocked this processor for good, so the exception case needs a new
	// processor, queue and recording.
	processor.reset();
	gui = RecordingGui();
	queue = std::make_unique<RequestQueue>(Settings(), transport, clock, storage.get(), nullptr, nullptr);
	MakeProcessor({});
	RequestQueueEventProcessor::OnSharedLogicExceptionEvent.Raise("logic broke");
	ASSERT_EQ(gui.Boxes().size(), 1u);
	EXPECT_EQ(gui.Boxes()[0]->Def.Caption, "<SystemErrorException>");
	EXPECT_EQ(gui.Boxes()[0]->Def.Description, "logic broke");
	gui.PressButtonA(*gui.Boxes()[0]);
	EXPECT_EQ(restarts, 1);
	EXPECT_TRUE(gui.Boxes()[0]->IsOpen); // cannot be dismissed
}

TEST_F(EventProcessorTest, ConnectionProblemBoxShowsOnceClosesOnOkAndRetries)
{
	MakeProcessor({});
	const RequestError error("down");
	// Called directly, without a failing request; the second call stands for a problem that
	// repeats while the box is still open.
	processor->OnConnectionProblem(nullptr, error);
	processor->OnConnectionProblem(nullptr, error);
	ASSERT_EQ(gui.Boxes().size(), 1u);
	EXPECT_FALSE(processor->CriticalError());
	EXPECT_FALSE(gui.Boxes()[0]->Def.CantClose);
	// A good reply closes the box without a button press. The recording keeps closed boxes, so the
	// next one is found at index 1.
	Reply(OkResponse());
	EXPECT_EQ(gui.OpenBoxCount(), 0u);

	processor->OnConnectionProblem(nullptr, error);
	ASSERT_EQ(gui.Boxes().size(), 2u);
	auto waiting = queue->SendRequest("SyncTime", SyncTimeHeader(), nullptr, std::nullopt, std::nullopt, false);
	transport.Script(FakeReply::Error("down"));
	// The first Poll and Update send the call, the second pair takes in the scripted error and
	// sets the time of the next attempt.
	transport.Poll();
	queue->Update();
	transport.Poll();
	queue->Update();
	EXPECT_DOUBLE_EQ(waiting->NextAttemptTimestamp, queue->Now() + 1.0);
	clock.AdvanceSeconds(0.5);
	gui.PressButtonA(*gui.Boxes()[1]);
	// With the failure at time T the next attempt stood at T + 1.0. The press at T + 0.5 sets it
	// anew, one second from then, at T + 1.5.
	EXPECT_DOUBLE_EQ(waiting->NextAttemptTimestamp, queue->Now() + 1.0);
	EXPECT_EQ(gui.OpenBoxCount(), 0u);
}

TEST_F(EventProcessorTest, MaintenanceCountsDownThenBlocks)
{
	MakeProcessor({});
	S::Response announce = OkResponse();
	announce.MaintenanceTimestamp = time.ticks + 10LL * 60 * 10'000'000; // ten minutes ahead
	Reply(announce);
	time.ticks += 10'000'000;
	processor->Update();
	ASSERT_EQ(gui.StatusLines().size(), 1u);
	// One of the 600 seconds has passed, and the remaining 599 read as 0:09:59.
	EXPECT_EQ(gui.StatusLines()[0]->Text, "Maintenance in 0:09:59");
	time.ticks += 10'000'000;
	processor->Update();
	EXPECT_EQ(gui.StatusLines()[0]->Text, "Maintenance in 0:09:58");
	EXPECT_TRUE(gui.Boxes().empty());

	// Together with the two single seconds this makes 602 seconds since the announcement of 600,
	// so the moment has passed.
	time.ticks += 10LL * 60 * 10'000'000;
	processor->Update();
	ASSERT_EQ(gui.Boxes().size(), 1u);
	EXPECT_EQ(gui.Boxes()[0]->Def.Caption, "<SystemServerMaintenanceCaption>");
	EXPECT_TRUE(queue->IsFrozen());
	EXPECT_FALSE(gui.StatusLines()[0]->IsOpen);
	processor->Update();
	EXPECT_EQ(gui.StatusLines().size(), 1u); // stays closed
}

TEST_F(EventProcessorTest, PastMaintenanceBlocksAtOnceAndZeroWithdrawsAnAnnouncement)
{
	MakeProcessor({});
	S::Response announce = OkResponse();
	// 600'000'000 ticks are 60 seconds.
	announce.MaintenanceTimestamp = time.ticks + 600'000'000;
	Reply(announce);
	processor->Update();
	ASSERT_TRUE(processor->TimeToMaintenance().has_value());
	Reply(OkResponse()); // MaintenanceTimestamp 0
	EXPECT_FALSE(processor->TimeToMaintenance().has_value());
	EXPECT_FALSE(gui.StatusLines()[0]->IsOpen);
	// 120 seconds on, the withdrawn moment lies a minute back, and still no box may appear.
	time.ticks += 1'200'000'000;
	processor->Update();
	EXPECT_TRUE(gui.Boxes().empty());

	S::Response past = OkResponse();
	// A single tick in the past is enough. The box comes from the reply alone, as the processor's
	// own Update is not called after it.
	past.MaintenanceTimestamp = time.ticks - 1;
	Reply(past);
	ASSERT_EQ(gui.Boxes().size(), 1u);
	EXPECT_EQ(gui.Boxes()[0]->Def.Caption, "<SystemServerMaintenanceCaption>");
}

TEST_F(EventProcessorTest, DefinitionsDialogUsesTheDefaultTemplateAndLocalStateSubscribesNothing)
{
	EventProcessorSettings settings;
	settings.PlayerIdTemplate = "IdentityBox";
	MakeProcessor(settings);
	processor->OnDefsUpdated(S::DefsData{});
	ASSERT_EQ(gui.Boxes().size(), 1u);
	EXPECT_EQ(gui.Boxes()[0]->Def.Template, Zarnok::UI::GenericMessageBoxDef::DefaultTemplate);
	EXPECT_EQ(gui.Boxes()[0]->Def.Caption, "<SystemDefinitionsUpdateCaption>");

	processor.reset();
	gui = RecordingGui();
	queue = std::make_unique<RequestQueue>(Settings(), transport, clock, storage.get(), nullptr, nullptr);
	EventProcessorSettings local;
	// With local state neither the ban reply nor the class-wide exception event may reach the
	// processor, so no box opens and the queue goes on.
	local.UseLocalState = true;
	MakeProcessor(local);
	Reply(Failed(S::ResponseCode::BANNED, ""));
	RequestQueueEventProcessor::OnSharedLogicExceptionEvent.Raise("x");
	EXPECT_TRUE(gui.Boxes().empty());
	EXPECT_FALSE(queue->IsFrozen());
}

/// Runs as a development build and restores the flag.
class ServerDefsTest : public EventProcessorTest
{
protected:
	void SetUp() override
	{
		EventProcessorTest::SetUp();
		platform::core::Application::Current().SetDevelopmentBuild(true);
		// The client side of the comparisons: two nicknames and an empty currency table.
		SharedLogic::DefinitionPages pages;
		pages.Add("Nicknames", R"([{"Nickname": "Rook"}, {"Nickname": "Wren"}])");
		pages.Add("Currency", R"([])");
		client = SharedLogic::DefinitionsUtils::Build(Zarnok::Definitions(), pages);
	}
	void TearDown() override
	{
		platform::core::Application::Current().SetDevelopmentBuild(false);
		EventProcessorTest::TearDown();
	}
	/// The reply envelope of a definitions request carrying these pages.
	static S::DataCollection Pushed(std::vector<std::string> names, std::vector<std::string> texts)
	{
		// The two lists run in parallel: the text at an index is the content of the page whose
		// name has the same index.
		S::DefsData defs;
		defs.PageName = std::move(names);
		defs.Json = std::move(texts);
		S::DataCollection envelope;
		envelope.Data = Wire::Encode(defs);
		return envelope;
	}

	Zarnok::Definitions client;
};

TEST_F(ServerDefsTest, RequestGoesOutOnlyInDevelopmentBuildsWithClientDefinitions)
{
	// No client definitions are passed, so the request ends in a log line even though SetUp has
	// marked this as a development build.
	MakeProcessor({});
	{
		platform::core::LogCapture log;
		processor->RequestServerDefs();
		EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "Please register IGameDefinitions"));
	}
	MakeProcessor({}, &client);
	platform::core::Application::Current().SetDevelopmentBuild(false);
	processor->RequestServerDefs();
	transport.Poll();
	queue->Update();
	EXPECT_TRUE(transport.Sent().empty());

	platform::core::Application::Current().SetDevelopmentBuild(true);
	processor->RequestServerDefs();
	for (int pass = 0; pass < 2; ++pass)
	{
		transport.Poll();
		queue->Update();
	}
	ASSERT_EQ(transport.Sent().size(), 1u);
	EXPECT_EQ(transport.Sent()[0].Url, std::string(QueueTests::BaseUrl) + "/DefsRequest");
}

TEST_F(ServerDefsTest, EveryTableThatDiffersIsLoggedByFieldName)
{
	MakeProcessor({}, &client);
	platform::core::LogCapture log;
	// The nickname page lacks Wren and is reported. The currency page equals the client's empty
	// table, and no item page was pushed, so neither is. The log names the field NicknameDefs, not
	// the page Nicknames.
	processor->OnDefsReceived(S::Response{}, Pushed({"Nicknames", "Currency"}, {R"([{"Nickname": "Rook"}])", "[]"}));
	EXPECT_TRUE(
		log.Contains(platform::core::LogLevel::Error, "Definitions 'NicknameDefs' are different on client and server"));
	EXPECT_FALSE(log.Contains(platform::core::LogLevel::Error, "'CurrencyDefs'"));
	EXPECT_FALSE(log.Contains(platform::core::LogLevel::Error, "'ItemDefs'"));

	// A capture of its own, so that the error logged for the first reply is not counted here.
	platform::core::LogCapture same;
	processor->OnDefsReceived(S::Response{},
	                          Pushed({"Nicknames"}, {R"([{"Nickname": "Rook"}, {"Nickname": "Wren"}])"}));
	EXPECT_EQ(same.Count(platform::core::LogLevel::Error), 0u);
}

TEST_F(ServerDefsTest, AnUnreadableReplyIsLoggedAndComparesNothing)
{
	MakeProcessor({}, &client);
	S::DataCollection garbage;
	garbage.Data = std::vector<uint8_t>{0xc1};
	// The first reply fails as wire data; the second decodes but carries broken JSON. Both must
	// end in the same log line, with no table reported as different.
	for (const S::DataCollection& reply : {garbage, Pushed({"Nicknames"}, {"[{"})})
	{
		platform::core::LogCapture log;
		processor->OnDefsReceived(S::Response{}, reply);
		EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "The server's definitions cannot be read"));
		EXPECT_FALSE(log.Contains(platform::core::LogLevel::Error, "are different"));
	}
}

} // namespace
} // namespace TavrikLib::Backend
