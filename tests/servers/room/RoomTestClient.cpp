/*
 * Drives room clients, and the server when one is passed, in turn from the calling thread, so a
 * test moves on in counted passes; connecting reuses that same loop.
 */
#include "tests/servers/room/RoomTestClient.h"

#include <chrono>
#include <thread>

namespace servers::room::testing
{

bool PumpUntil(RoomServer* server, const std::vector<TestClient*>& clients, const std::function<bool()>& done,
               int maxPasses)
{
	for (int pass = 0; pass < maxPasses; ++pass)
	{
		for (TestClient* client : clients)
		{
			client->Client.Service();
		}
		if (server != nullptr)
		{
			server->Service(1);
		}
		else
		{
			// Keeps the pass near 1 ms without a server, so 4000 passes still give about four
			// seconds.
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		// The second round lets clients pick up what the server just sent before done() looks.
		for (TestClient* client : clients)
		{
			client->Client.Service();
		}
		if (done())
		{
			return true;
		}
	}
	return false;
}

bool ConnectClient(RoomServer* server, TestClient& client, uint16_t port, const std::string& nickName,
                   const std::vector<TestClient*>& others)
{
	platform::room::ConnectSettings settings;
	settings.Port = port;
	settings.AppVersion = "test";
	settings.NickName = nickName;
	settings.UserId = nickName + "-id";
	if (!client.Client.Connect(settings))
	{
		return false;
	}
	std::vector<TestClient*> all = others;
	all.push_back(&client);
	// The counter only grows, so pass a client that has not connected before.
	return PumpUntil(server, all, [&client] { return client.ConnectedToMaster > 0; });
}

} // namespace servers::room::testing
