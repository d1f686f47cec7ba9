/*
 * Runs a room server and two clients inside one headless frame loop, and checks that view data
 * goes out at the configured rate and arrives in order. The server is serviced from a network
 * phase hook and the clients attach themselves to the loop, so stepping the app moves all three. A
 * view and its copy share one id, which carries the writer's bytes to the reader.
 */
#include "platform/core/FrameLoop.h"
#include "platform/core/HeadlessApp.h"
#include "tests/servers/room/RoomTestClient.h"

#include <gtest/gtest.h>

namespace servers::room
{
namespace
{

using testing::TestClient;

class ByteCounter final : public platform::room::IViewObserver
{
public:
	void OnSerializeView(platform::room::ViewStream& stream, const platform::room::MessageInfo& /*info*/) override
	{
		if (stream.IsWriting())
		{
			// The count goes up before it is sent, so the first value is 1. It fits a byte without
			// wrapping for the few passes made here.
			const std::vector<uint8_t> value = {static_cast<uint8_t>(++written)};
			stream.SendNext(value);
		}
		else if (const auto value = stream.ReceiveNext(); value.size() == 1)
		{
			received.push_back(value[0]);
		}
	}

	int written = 0;
	std::vector<int> received;
};

TEST(FrameLoopRoom, ClientsServiceInTheNetworkPhaseAndSerialiseAtTheConfiguredRate)
{
	platform::core::HeadlessApp app;
	RoomServer server;
	ASSERT_TRUE(server.Start({}));
	const auto serverHook =
		platform::core::FrameLoop::AddPhaseHook(platform::core::FramePhase::Network, [&server] { server.Service(1); });

	TestClient owner;
	TestClient watcher;
	for (TestClient* client : {&owner, &watcher})
	{
		client->Client.AttachToFrameLoop();
		platform::room::ConnectSettings settings;
		settings.Port = server.Port();
		ASSERT_TRUE(client->Client.Connect(settings));
	}
	ASSERT_TRUE(app.StepUntil([&] { return owner.ConnectedToMaster == 1 && watcher.ConnectedToMaster == 1; }, 3000));
	ASSERT_TRUE(owner.Client.CreateRoom("loop", {}));
	ASSERT_TRUE(app.StepUntil([&] { return owner.Client.InRoom(); }, 3000));
	ASSERT_TRUE(watcher.Client.JoinRoom("loop"));
	ASSERT_TRUE(app.StepUntil([&] { return watcher.Client.InRoom(); }, 3000));

	platform::room::NetworkView sent;
	platform::room::NetworkView copy;
	sent.SetViewId(owner.Client.AllocateViewId());
	// The copy takes the same id, which is how data sent for one view finds the other.
	copy.SetViewId(sent.ViewId());
	ByteCounter writer;
	ByteCounter reader;
	sent.AddObserver(writer);
	copy.AddObserver(reader);
	ASSERT_TRUE(owner.Client.RegisterView(sent));
	ASSERT_TRUE(watcher.Client.RegisterView(copy));
	owner.Client.SetSerializationRate(5);

	// Two seconds of 20 ms frames at 5 passes per second.
	const int before = writer.written;
	for (int frame = 0; frame < 100; ++frame)
	{
		app.Step(0.02);
	}
	// 100 frames of 0.02 s are 2 s, and 2 s at 5 passes per second make 10 writes.
	EXPECT_EQ(writer.written - before, 10);
	// The newest value may still be on its way, so a reader that is one behind is enough.
	ASSERT_TRUE(app.StepUntil([&] { return static_cast<int>(reader.received.size()) >= writer.written - 1; }, 500));
	for (std::size_t index = 1; index < reader.received.size(); ++index)
	{
		EXPECT_LT(reader.received[index - 1], reader.received[index]);
	}

	for (TestClient* client : {&owner, &watcher})
	{
		client->Client.DetachFromFrameLoop();
	}
	// The hook holds a reference to the local server, so it has to go before the server does.
	platform::core::FrameLoop::RemovePhaseHook(serverHook);
}

} // namespace
} // namespace servers::room
