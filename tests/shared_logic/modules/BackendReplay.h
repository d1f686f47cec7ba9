#pragma once

#include "shared_logic/engine/Command.h"
#include "shared_logic/engine/ISharedLogic.h"
#include "shared_logic/engine/UserProfile.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The backend stand-in's side of a played session, and the committed digests of played sessions.
namespace SessionScript
{

/// What the backend ends with after replaying a batch.
struct BackendReplay
{
	/// The backend's own core over the start profile, after the replay.
	std::unique_ptr<TavrikLib::SharedLogicBase::ISharedLogic> Core;
	/// The batch check's refusal ("" when the batch was accepted for replay).
	std::string Refusal;
	/// One line per command that threw on replay ("" when none did).
	std::string Failures;
};

/// Sends the commands as the client does (a CommandBatch in its wire bytes), decodes them as the backend does,
/// checks the batch against a new game core over `startProfile` (serials from 1, timestamps, argument times,
/// the server's clock at the last command) and replays it there. Throws the decoder's error for bytes that do
/// not decode and what the core's constructor throws.
BackendReplay ReplayOnBackend(const std::vector<TavrikLib::SharedLogicBase::Command>& commands,
                              const S::UserProfile& startProfile, Zarnok::Definitions defs, bool allowDevelopment,
                              int32_t clientHash);

/// The end state of a session, as the golden file stores it: one line "<name> <commands> <hash> <profile bytes>
/// <CRC-32 of the profile bytes in hex>".
struct SessionDigest
{
	std::string Name;
	std::size_t Commands = 0;
	int32_t Hash = 0;
	std::size_t ProfileBytes = 0;
	uint32_t ProfileCrc = 0;

	friend bool operator==(const SessionDigest&, const SessionDigest&) = default;
};

/// The digest of the core's current profile.
SessionDigest DigestOf(const std::string& name, std::size_t commands, TavrikLib::SharedLogicBase::ISharedLogic& core);

/// The digest named `name` in tests/shared_logic/modules/golden/SessionDigests.txt below ZARNOK_SOURCE_DIR;
/// nullopt when the file or the line is missing or the line does not parse.
std::optional<SessionDigest> GoldenDigest(const std::string& name);

/// True when ZARNOK_UPDATE_GOLDEN is "1": the tests then write their digests instead of comparing them.
bool UpdatingGolden();

/// Replaces (or appends) the digest's line in the golden file. Throws std::runtime_error when it cannot be written.
void WriteGoldenDigest(const SessionDigest& digest);

/// Text for test messages.
std::string ToText(const SessionDigest& digest);

} // namespace SessionScript
