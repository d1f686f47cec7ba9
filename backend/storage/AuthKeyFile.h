#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace SaveSystem
{

/// File name of the locally generated signing key, kept beside the database.
inline constexpr std::string_view AuthKeyFileName = "auth.key";

/// The key text kept in `keyFile`. When the file is missing, 16 bytes from the system's random source are written
/// there as 32 lower-case hex digits, readable and writable by the owner only (0600), without ever replacing a file
/// that appears meanwhile. Throws StorageError when the file exists but holds no valid key (it is left untouched:
/// the database can only be read with the key it was written with) or when it cannot be created.
std::string LoadOrCreateAuthKey(const std::filesystem::path& keyFile);

/// Configures MessageCoder's key: `configuredKey` when the deployment gives one (std::invalid_argument when it is not
/// 32 hex digits), else LoadOrCreateAuthKey(keyFile).
void ConfigureAuthKey(const std::optional<std::string>& configuredKey, const std::filesystem::path& keyFile);

} // namespace SaveSystem
