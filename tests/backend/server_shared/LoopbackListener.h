#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace serverstats_test
{

/// A TCP server on 127.0.0.1 that records every byte it receives. It is bound at once (so connecting to it is
/// refused) and accepts connections only after Listen.
class LoopbackListener
{
public:
	LoopbackListener();
	~LoopbackListener();
	LoopbackListener(const LoopbackListener&) = delete;
	LoopbackListener& operator=(const LoopbackListener&) = delete;

	int32_t Port() const { return port; }
	/// Starts accepting connections.
	void Listen();
	/// Waits (at most 20 s) until the received text holds `lines` line feeds; returns the text.
	std::string WaitForLines(size_t lines);
	/// The text received so far.
	std::string Received();
	/// Closes every accepted connection from the server side.
	void DropConnections();

private:
	void Serve(std::stop_token stop);

	int listenFd = -1;
	int32_t port = 0;
	std::mutex sync;
	std::condition_variable received;
	std::string text;
	bool dropRequested = false;
	std::jthread server;
};

/// Polls `condition` every millisecond for at most 20 s; true once it holds.
bool WaitUntil(const std::function<bool()>& condition);

} // namespace serverstats_test
