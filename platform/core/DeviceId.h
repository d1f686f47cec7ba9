#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::core
{

/// True for the text a device id file holds: a non-zero UUID in dashed lower-case form.
bool IsValidDeviceId(std::string_view text);

/// The device id kept in directory/fileName. A missing, unreadable or invalid file (surrounding whitespace is
/// allowed) is replaced by a new random version-4 UUID, written atomically. When the file cannot be written the
/// new id is logged as an error and returned anyway: it then lasts for this run only.
std::string LoadOrCreateDeviceId(const std::filesystem::path& directory, std::string_view fileName);

} // namespace platform::core
