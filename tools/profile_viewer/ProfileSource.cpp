/*
 * Fetches profile bytes from the signed local store or from a plain file, and decodes bytes into a
 * profile. Reading and decoding are separate steps: the two readers return bytes without decoding
 * them, and DecodeProfile decides whether they form exactly one profile. Storage errors are turned
 * into ProfileSourceError, so a caller can print one kind of message.
 */
#include "tools/profile_viewer/ProfileSource.h"

#include "backend/storage/AuthKeyFile.h"
#include "backend/storage/SQLiteStorage.h"
#include "platform/runtime/Files.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <string>

namespace Zarnok::Tools
{

std::vector<uint8_t> ReadStoredProfile(const std::filesystem::path& dataDirectory)
{
	const std::filesystem::path database = dataDirectory / SQLiteStorage::Storage::FileName;
	const std::filesystem::path keyFile = dataDirectory / SaveSystem::AuthKeyFileName;
	// Both are checked first: opening the storage or loading the key would create what is missing.
	if (!platform::runtime::FileExists(database))
	{
		throw ProfileSourceError("no local store: " + database.string() + " does not exist");
	}
	if (!platform::runtime::FileExists(keyFile))
	{
		throw ProfileSourceError("the store cannot be verified: its signing key " + keyFile.string() +
		                         " does not exist");
	}
	try
	{
		// The key is set before the store is opened and asked for its status, since that status
		// depends on a signature checked with it.
		SaveSystem::ConfigureAuthKey(std::nullopt, keyFile);
		SQLiteStorage::Storage storage(database);
		// The status is asked for before the bytes, and bytes are returned only under Valid.
		switch (storage.UserProfileStatus())
		{
			case SaveSystem::ProfileStatus::Valid:
				if (std::optional<std::vector<uint8_t>> bytes = storage.UserProfile())
				{
					return *bytes;
				}
				// A valid status without bytes leaves the switch and ends in the same general
				// error as ReadError.
				break;
			case SaveSystem::ProfileStatus::Absent:
				throw ProfileSourceError("the store holds no profile");
			case SaveSystem::ProfileStatus::Corrupted:
				throw ProfileSourceError("the stored profile is corrupted: its signature does not verify with " +
				                         keyFile.string() + " (left as it is)");
			case SaveSystem::ProfileStatus::ReadError:
				break;
		}
		throw ProfileSourceError("the stored profile cannot be read");
	}
	catch (const SaveSystem::StorageError& error)
	{
		// Only storage errors are reworded; a ProfileSourceError thrown inside the try is not a
		// StorageError and leaves unchanged.
		throw ProfileSourceError(std::string("the store cannot be read: ") + error.what());
	}
}

std::vector<uint8_t> ReadProfileFile(const std::filesystem::path& file)
{
	std::optional<std::vector<uint8_t>> bytes = platform::runtime::ReadAllBytes(file);
	if (!bytes)
	{
		throw ProfileSourceError("cannot read " + file.string());
	}
	// Returning *bytes alone would copy the whole file, as it names a part of the optional and not
	// a local variable.
	return std::move(*bytes);
}

S::UserProfile DecodeProfile(std::span<const uint8_t> bytes)
{
	S::UserProfile profile;
	const Wire::DecodeResult result = Wire::Decode(bytes, profile);
	if (!result.Ok())
	{
		throw ProfileSourceError("not a profile: " + result.Message());
	}
	// A successful decode may stop early, so leftover bytes are refused here and not silently
	// dropped.
	if (result.Consumed != bytes.size())
	{
		throw ProfileSourceError("not a profile: " + std::to_string(bytes.size() - result.Consumed) +
		                         " bytes after it");
	}
	return profile;
}

} // namespace Zarnok::Tools
