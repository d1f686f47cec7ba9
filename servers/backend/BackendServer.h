#pragma once

#include "servers/backend/BackendOptions.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace platform::runtime
{
class IClock;
}
namespace Zarnok
{
class Definitions;
}

namespace servers::backend
{

class BackendService;

/// The backend stand-in over HTTP on 127.0.0.1: POST "/<method>" reaches BackendService::Handle; other verbs and
/// paths are 404. A body above the method's limit (BackendService::MaxBodyBytes, counted after the chunked transfer
/// encoding) is 413, one with a content encoding 415, one arriving past the body deadline 408; the body is never read
/// whole. A connection carries up to MaxRequestsPerConnection requests, is closed after any error reply and is served
/// by one of MaxConnections workers; a connection that sends nothing for the read time-out is closed. Each request is logged in one line ("POST /<method> <status>
/// <note> <ms>ms") under the named logger "Backend".
class BackendServer
{
public:
	/// Opens the database and takes the tables as BackendService does (and throws as it does). `clock` must outlive
	/// the server.
	BackendServer(BackendOptions options, Zarnok::Definitions definitions,
	              std::optional<Zarnok::Definitions> previousDefinitions, CoreFactory factory,
	              const platform::runtime::IClock& clock);
	/// Stops serving first.
	~BackendServer();
	BackendServer(const BackendServer&) = delete;
	BackendServer& operator=(const BackendServer&) = delete;

	/// Binds 127.0.0.1:`port` (0 picks a free port) and serves on background threads; false when the port cannot
	/// be bound or the server runs already.
	bool Start(uint16_t port);
	/// The bound port; 0 before Start.
	uint16_t Port() const;
	/// Stops accepting, finishes the requests in progress and joins the threads. Safe to call twice.
	void Stop();

	/// Replaces the fault switches while serving.
	void SetFaults(FaultOptions faults);
	/// The service behind the HTTP layer.
	BackendService& Service();

private:
	struct Impl;
	std::unique_ptr<Impl> impl;
};

} // namespace servers::backend
