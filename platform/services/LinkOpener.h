#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::services
{

/// Starts a program by argument vector. Never through a shell.
class IProcessSpawner
{
public:
	virtual ~IProcessSpawner() = default;
	/// Starts argv[0] (looked up on PATH) with argv; false when it could not be started.
	virtual bool Spawn(const std::vector<std::string>& argv) = 0;
};

/// posix_spawnp with the argument vector as given; children are reaped without blocking on later calls and at
/// destruction.
class PosixProcessSpawner final : public IProcessSpawner
{
public:
	~PosixProcessSpawner() override;
	bool Spawn(const std::vector<std::string>& argv) override;

private:
	void Reap(bool wait);

	std::vector<int> children;
};

/// Headless: records every argument vector and starts nothing.
class RecordingProcessSpawner final : public IProcessSpawner
{
public:
	bool Spawn(const std::vector<std::string>& argv) override
	{
		spawned.push_back(argv);
		return succeed;
	}
	const std::vector<std::vector<std::string>>& Spawned() const { return spawned; }
	/// What Spawn returns (true unless set).
	void SetSucceed(bool value) { succeed = value; }

private:
	std::vector<std::vector<std::string>> spawned;
	bool succeed = true;
};

/// Opens links in the desktop's browser: `xdg-open <url>` by argument vector. Only https links are accepted, and
/// http ones whose host is the loopback (localhost, 127.x.x.x, [::1]). Main thread only.
class LinkOpener
{
public:
	/// spawner is borrowed and must outlive the opener.
	explicit LinkOpener(IProcessSpawner& spawner);

	/// Opens url; false (logged) when it is refused or xdg-open cannot be started.
	bool OpenUrl(std::string_view url);
	/// True when url may be opened: https (or http to the loopback) scheme, case-insensitive; a non-empty host;
	/// no whitespace, control characters or quotes; at most 2048 bytes.
	static bool IsAllowed(std::string_view url);

private:
	IProcessSpawner& spawner;
};

} // namespace platform::services
