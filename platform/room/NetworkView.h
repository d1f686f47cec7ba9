#pragma once

#include "platform/room/RoomTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace platform::room
{

class RoomClient;

/// The ordered values of one view in one serialisation pass. On the controller's client observers write values;
/// on receivers they read them back in the same order. A read past the end returns an empty value.
class ViewStream
{
public:
	/// A stream that observers write into.
	ViewStream() = default;
	/// A stream that observers read from.
	explicit ViewStream(std::vector<std::vector<uint8_t>> received) : values(std::move(received)), writing(false) {}

	bool IsWriting() const { return writing; }
	void SendNext(std::span<const uint8_t> value) { values.emplace_back(value.begin(), value.end()); }
	/// The next value; empty once every value was read.
	std::span<const uint8_t> ReceiveNext();
	const std::vector<std::vector<uint8_t>>& Values() const { return values; }

private:
	std::vector<std::vector<uint8_t>> values;
	std::size_t readIndex = 0;
	bool writing = true;
};

/// A component whose state a view streams.
class IViewObserver
{
public:
	virtual ~IViewObserver() = default;
	/// Writes on the controller, reads on the others; info names the sender when reading.
	virtual void OnSerializeView(ViewStream& stream, const MessageInfo& info) = 0;
};

/// Handler of a named remote call.
using RpcHandler = std::function<void(std::span<const RpcArgument> arguments, const MessageInfo& info)>;

/// A networked view: an id, its owner and controller, observed components and named remote calls. Register it
/// with RoomClient::RegisterView; the client keeps the controller current. A registered view unregisters itself
/// when destroyed. Main thread only.
class NetworkView
{
public:
	/// Unregisters the view from its client, if it has one.
	~NetworkView();

	/// Ids below this belong to scene views, controlled by the master client; an actor's views are
	/// actor x ViewIdsPerActor + n.
	static constexpr int32_t ViewIdsPerActor = 1000;

	int32_t ViewId() const { return viewId; }
	/// Set before registering; a registered view keeps its id.
	void SetViewId(int32_t id) { viewId = id; }
	/// The actor whose id range holds the view; 0 for scene views.
	int32_t OwnerActor() const { return viewId / ViewIdsPerActor; }
	/// The owner while in the room, else the master client; 0 while not registered.
	int32_t ControllerActor() const { return controllerActor; }
	/// True when the local actor controls the view (evaluated at every query).
	bool IsMine() const;

	/// Appends an observer; it must outlive the view or be removed.
	void AddObserver(IViewObserver& observer) { observers.push_back(&observer); }
	void RemoveObserver(IViewObserver& observer);
	const std::vector<IViewObserver*>& Observers() const { return observers; }

	/// Registers the handler of a named call; a second registration of a name replaces the first.
	void RegisterRpc(const std::string& method, RpcHandler handler) { rpcs[method] = std::move(handler); }
	/// Runs the named handler; false (and logged by the caller) when no handler has that name.
	bool InvokeRpc(const std::string& method, std::span<const RpcArgument> arguments, const MessageInfo& info) const;

	/// Raised with (previous, current) controller actor when control moves.
	std::function<void(int32_t previous, int32_t current)> ControllerChanged;

private:
	friend class RoomClient;

	int32_t viewId = 0;
	int32_t controllerActor = 0;
	RoomClient* client = nullptr;
	std::vector<IViewObserver*> observers;
	std::map<std::string, RpcHandler> rpcs;
};

} // namespace platform::room
