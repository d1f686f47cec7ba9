/*
 * Opens the signing key and then the save database, and turns a failure of either into one
 * outcome: the unreadable file is copied under a free name and DamagedSaveError is thrown with the
 * reason and the copy's path. Both failure paths end in StopWithCopy, which never returns, so code
 * after a catch block can rely on the step having succeeded.
 */
#include "shell/startup/DamagedSave.h"

#include "backend/storage/AuthKeyFile.h"
#include "backend/storage/IStorage.h"
#include "backend/storage/SQLiteStorage.h"

#include <string>

namespace Zarnok
{
namespace
{

constexpr int MaxCopies = 10;

/// Copies file aside and says so in a message that begins with what.
[[noreturn]] void StopWithCopy(const std::filesystem::path& file, const std::string& what, const std::string& why)
{
	// The copy is made before the message is built, because the text depends on its result: an
	// empty path means that no copy exists.
	const std::filesystem::path copy = DamagedSave::CopyAside(file);
	const std::string where = copy.empty() ? "it could not be copied aside and is left as it is"
	                                       : "a copy of it was made at " + copy.string();
	throw DamagedSaveError(what + " " + file.string() + " cannot be read (" + why + "); " + where +
	                       ". The game stops without changing the save.");
}

} // namespace

std::unique_ptr<SaveSystem::IStorage> DamagedSave::OpenStorage(const std::filesystem::path& dataDirectory)
{
	// The key comes first because the storage checks the profile's signature with it.
	ConfigureAuthKey(dataDirectory);
	const std::filesystem::path databaseFile = dataDirectory / SQLiteStorage::Storage::FileName;
	std::unique_ptr<SaveSystem::IStorage> storage;
	try
	{
		storage = SQLiteStorage::Storage::MakeDefaultStorage(dataDirectory);
	}
	catch (const SaveSystem::StorageError& error)
	{
		StopWithCopy(databaseFile, "The save database", error.what());
	}
	if (storage->UserProfileStatus() == SaveSystem::ProfileStatus::ReadError)
	{
		// Lets go of the storage before the copy, so the database file is not copied while this
		// object still holds it.
		storage.reset();
		StopWithCopy(databaseFile, "The save database", "its profile cannot be read");
	}
	return storage;
}

void DamagedSave::ConfigureAuthKey(const std::filesystem::path& dataDirectory)
{
	const std::filesystem::path keyFile = dataDirectory / SaveSystem::AuthKeyFileName;
	try
	{
		SaveSystem::ConfigureAuthKey(std::nullopt, keyFile);
	}
	catch (const SaveSystem::StorageError& error)
	{
		StopWithCopy(keyFile, "The signing key", error.what());
	}
}

std::filesystem::path DamagedSave::CopyAside(const std::filesystem::path& file)
{
	for (int index = 0; index < MaxCopies; ++index)
	{
		std::string copy = file.string();
		copy += ".damaged";
		if (index > 0)
		{
			copy += '.';
			copy += std::to_string(index);
		}
		std::error_code error;
		// A name that cannot be checked counts as taken. With "database.sqlite.damaged" present,
		// index 1 tries "database.sqlite.damaged.1"; index 9 is the last.
		if (std::filesystem::exists(copy, error) || error)
		{
			continue;
		}
		if (std::filesystem::copy_file(file, copy, error) && !error)
		{
			return copy;
		}
		// A failed copy ends the search: further names are tried only when one is taken.
		return {};
	}
	return {};
}

} // namespace Zarnok
