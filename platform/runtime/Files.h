#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::runtime
{

/// Plain file helpers. Paths are used as given: callers join them under the persistent directory and pass names
/// built from data through SafeFileName first. Every function is safe from any thread for distinct files.

/// True when `path` names an existing regular file (not a directory).
bool FileExists(const std::filesystem::path& path);

/// The size of a regular file in bytes; std::nullopt when it does not exist or is not a regular file.
std::optional<uint64_t> FileSize(const std::filesystem::path& path);

/// The whole content; std::nullopt when the file cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& path);

/// The whole content as text, without a leading UTF-8 byte-order mark (bytes are not otherwise checked);
/// std::nullopt when the file cannot be read.
std::optional<std::string> ReadAllText(const std::filesystem::path& path);

/// Replaces the file atomically: writes a temporary file in the same folder, flushes it to disk, renames it over
/// `path`, then flushes the folder. On failure the old content stays and no temporary file is left. The new file
/// gets default permissions. False on failure.
bool WriteAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);

/// WriteAllBytes of the text's bytes (no byte-order mark).
bool WriteAllText(const std::filesystem::path& path, std::string_view text);

/// Appends to the file, creating it when missing; the bytes are handed to the system before returning (they
/// survive a crash of the process, not necessarily a power loss). False on failure.
bool AppendAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);

/// AppendAllBytes of the text's bytes.
bool AppendAllText(const std::filesystem::path& path, std::string_view text);

/// Deletes a file. True when the file is gone afterwards (also when it did not exist); false when it could not be
/// deleted (for example a directory or no permission).
bool DeleteFile(const std::filesystem::path& path);

/// Copies `from` to `to` through a temporary file and rename, so `to` is never left half-written. Without
/// `overwrite` an existing `to` makes the copy fail and stays untouched. False on failure.
bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite);

/// The base name of `name` (the part after the last "/" or "\"), for file names built from data; an empty
/// string when nothing usable remains ("", ".", "..", or a name holding a NUL).
std::string SafeFileName(std::string_view name);

} // namespace platform::runtime
