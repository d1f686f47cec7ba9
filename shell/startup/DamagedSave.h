#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace SaveSystem
{
class IStorage;
}

namespace Zarnok
{

/// A save the start-up must not play; the message tells the player what was copied where.
class DamagedSaveError : public std::runtime_error
{
public:
	using std::runtime_error::runtime_error;
};

/// The start-up's rule for a damaged save. A signing key or a database that cannot be read is copied aside before
/// anything else touches it, and the start-up stops with DamagedSaveError naming the copy: the save may well be
/// intact, so the player is never told to delete it, and no progress is made that could not be saved. A profile
/// that fails its signature is the storage's case: it is moved aside when the new profile is first saved.
class DamagedSave
{
public:
	/// Configures the signing key from "auth.key" in dataDirectory and opens the storage of "database.sqlite"
	/// there, checking that its profile can be read. Throws DamagedSaveError as above.
	static std::unique_ptr<SaveSystem::IStorage> OpenStorage(const std::filesystem::path& dataDirectory);
	/// Configures the signing key from "auth.key" in dataDirectory (made on first use). Throws DamagedSaveError as
	/// above.
	static void ConfigureAuthKey(const std::filesystem::path& dataDirectory);
	/// Copies file to "<file>.damaged", or ".damaged.1" up to ".damaged.9" when taken; the copy, empty when none
	/// could be made.
	static std::filesystem::path CopyAside(const std::filesystem::path& file);
};

} // namespace Zarnok
