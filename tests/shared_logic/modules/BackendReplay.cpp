/*
 * Plays a recorded list of commands through the backend's path and keeps digests of the resulting
 * profiles in a text file. The replay encodes the commands to wire bytes, decodes them, checks the
 * batch against a fresh core and applies it to that same core if the check passes. The digest
 * functions reduce a core's state to one text line, which can be looked up by name or written
 * back. Reading and writing share one line format, so the parser and the formatter must change
 * together.
 */
#include "tests/shared_logic/modules/BackendReplay.h"

#include "backend/protocol/Crc32.h"
#include "servers/backend/internal/BatchVerifier.h"
#include "shared_logic/engine/CommandBatch.h"
#include "shared_logic/modules/game/GameLogicCore.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace SessionScript
{

namespace
{

std::filesystem::path GoldenFile()
{
	// Without the variable the path is relative to the working directory.
	const char* root = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(root != nullptr ? root : ".") / "tests" / "shared_logic" / "modules" / "golden" /
	       "SessionDigests.txt";
}

std::optional<SessionDigest> ParseLine(const std::string& line)
{
	std::istringstream in(line);
	SessionDigest digest;
	// The hex switch comes just before the last field, so the earlier numbers are read as decimal.
	// Fields are split at whitespace, so a name must not contain any.
	if (!(in >> digest.Name >> digest.Commands >> digest.Hash >> digest.ProfileBytes >> std::hex >> digest.ProfileCrc))
	{
		return std::nullopt;
	}
	return digest;
}

std::vector<std::string> GoldenLines()
{
	std::vector<std::string> lines;
	// A file that cannot be opened yields no lines rather than an error.
	std::ifstream in(GoldenFile());
	for (std::string line; std::getline(in, line);)
	{
		lines.push_back(line);
	}
	return lines;
}

} // namespace

BackendReplay ReplayOnBackend(const std::vector<TavrikLib::SharedLogicBase::Command>& commands,
                              const S::UserProfile& startProfile, Zarnok::Definitions defs, bool allowDevelopment,
                              int32_t clientHash)
{
	using namespace servers::backend::internal;
	TavrikLib::SharedLogicBase::CommandBatch sent;
	sent.commandsList.emplace(commands.begin(), commands.end());
	const std::vector<uint8_t> wire = Wire::Encode(sent);
	const auto received = Wire::DecodeOrThrow<TavrikLib::SharedLogicBase::CommandBatch>(wire);
	std::vector<TavrikLib::SharedLogicBase::Command> replayed;
	// An absent list or an absent command throws here instead of being skipped.
	for (const std::optional<TavrikLib::SharedLogicBase::Command>& command : received.commandsList.value())
	{
		replayed.push_back(command.value());
	}

	BackendReplay replay;
	replay.Core = TavrikLib::SharedLogic::CreateSharedLogicCore(
		startProfile, std::move(defs), TavrikLib::SharedLogicBase::EngineOptions{allowDevelopment});
	// This must come before the clock is set, because back() on an empty vector is undefined. The
	// core is already in place, so the caller can still inspect the start state.
	if (replayed.empty())
	{
		replay.Refusal = "no commands";
		return replay;
	}
	BatchLimits limits;
	limits.Now = platform::runtime::DateTime::FromTicks(replayed.back().Timestamp).value();
	limits.Tolerance = platform::runtime::TimeSpan::FromWholeMinutes(5);
	limits.ArgumentWindow = platform::runtime::TimeSpan::FromWholeHours(1);
	const BatchVerdict verdict = CheckBatch(*replay.Core, replayed, clientHash, limits);
	if (verdict.Verdict != BatchVerdict::Kind::Apply)
	{
		// A refusal without detail gets a fixed text, since an empty string means the batch was
		// accepted.
		replay.Refusal = verdict.Detail.empty() ? "refused" : verdict.Detail;
		return replay;
	}
	ReplayBatch(*replay.Core, replayed, replay.Failures);
	return replay;
}

SessionDigest DigestOf(const std::string& name, std::size_t commands, TavrikLib::SharedLogicBase::ISharedLogic& core)
{
	const std::vector<uint8_t> profile = core.SerializedState();
	return {name, commands, core.GetStateControlHash(), profile.size(),
	        TavrikLib::ServerShared::Crc32::Compute(profile)};
}

std::optional<SessionDigest> GoldenDigest(const std::string& name)
{
	for (const std::string& line : GoldenLines())
	{
		const std::optional<SessionDigest> digest = ParseLine(line);
		if (digest && digest->Name == name)
		{
			return digest;
		}
	}
	return std::nullopt;
}

bool UpdatingGolden()
{
	const char* update = std::getenv("ZARNOK_UPDATE_GOLDEN");
	return update != nullptr && std::string(update) == "1";
}

std::string ToText(const SessionDigest& digest)
{
	std::ostringstream out;
	// Hex output stays switched on once set, so the checksum has to come last.
	out << digest.Name << ' ' << digest.Commands << ' ' << digest.Hash << ' ' << digest.ProfileBytes << ' ' << std::hex
		<< digest.ProfileCrc;
	return out.str();
}

void WriteGoldenDigest(const SessionDigest& digest)
{
	// The lines are read before the file is truncated below. Lines that do not parse are written
	// back unchanged.
	std::vector<std::string> lines = GoldenLines();
	bool replaced = false;
	for (std::string& line : lines)
	{
		const std::optional<SessionDigest> old = ParseLine(line);
		if (old && old->Name == digest.Name)
		{
			line = ToText(digest);
			replaced = true;
		}
	}
	if (!replaced)
	{
		lines.push_back(ToText(digest));
	}
	std::ofstream out(GoldenFile(), std::ios::trunc);
	for (const std::string& line : lines)
	{
		out << line << '\n';
	}
	// A stream that failed to open stays failed through the writes, so this test catches that too.
	if (!out)
	{
		throw std::runtime_error("cannot write " + GoldenFile().string());
	}
}

} // namespace SessionScript
