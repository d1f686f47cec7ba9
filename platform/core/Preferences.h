#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform::core
{

/// One stored preference: an int, a float or a string.
using PreferenceValue = std::variant<int, float, std::string>;

/// Typed key-value store of the player's local settings. Keys are case-sensitive; a key holds one type at a time
/// and a read of another type gives the caller's default. Writes live in memory until Save.
///
/// File-backed stores read their file once on construction. A missing or unreadable file, or one that is not a
/// valid preferences document, reads as empty with a warning; an invalid file is renamed to "<name>.corrupt"
/// (or "<name>.corrupt.N" when that exists) by the next Save instead of being overwritten. Save writes a
/// temporary file beside the target and renames it over the target, so a crash leaves the old or the new file.
///
/// File layout (keys sorted): {"ints": {"Key": 1}, "floats": {"Sounds": 0.5}, "strings": {"CurrentLocale": "en"}}
/// with non-finite floats written as the strings "NaN", "Infinity", "-Infinity".
class Preferences
{
public:
	/// File name of the store inside the persistent data directory.
	static constexpr std::string_view FileName = "prefs.json";

	/// An in-memory store (headless runs and tests): Save only counts.
	Preferences() = default;
	/// A store backed by file, loaded now.
	explicit Preferences(std::filesystem::path file);

	/// Value of key when it holds an int, else defaultValue.
	int GetInt(std::string_view key, int defaultValue) const;
	/// Value of key when it holds a float, else defaultValue.
	float GetFloat(std::string_view key, float defaultValue) const;
	/// Value of key when it holds a string, else defaultValue.
	std::string GetString(std::string_view key, std::string_view defaultValue) const;
	/// Replace the key's value (and type).
	void SetInt(std::string_view key, int value);
	void SetFloat(std::string_view key, float value);
	void SetString(std::string_view key, std::string_view value);
	/// True when key holds a value of any type.
	bool HasKey(std::string_view key) const;
	/// Removes key; an absent key does nothing.
	void DeleteKey(std::string_view key);
	/// Removes every key.
	void DeleteAll();

	/// Writes the store to its file (nothing to write for an in-memory store). Returns false, logging an error and
	/// keeping the values in memory, when the file cannot be written or an invalid old file cannot be put aside.
	bool Save();

	/// Every key and value, sorted by key, for tests and tools to inspect.
	const std::map<std::string, PreferenceValue, std::less<>>& Entries() const { return entries; }
	/// Number of successful Save calls so far.
	std::size_t SaveCount() const { return saveCount; }
	/// The backing file, or none for an in-memory store.
	const std::optional<std::filesystem::path>& File() const { return file; }

	/// The process-wide store the game reads through (main thread only); an in-memory one until SetCurrent.
	static Preferences& Current();
	/// Replaces the process-wide store; nullptr installs a fresh in-memory one. The application calls this at
	/// start-up with the file-backed store; tests call it to reset.
	static void SetCurrent(std::unique_ptr<Preferences> preferences);

private:
	void Load();
	bool PutInvalidFileAside();

	std::map<std::string, PreferenceValue, std::less<>> entries;
	std::optional<std::filesystem::path> file;
	bool invalidFilePending = false;
	std::size_t saveCount = 0;
};

} // namespace platform::core
