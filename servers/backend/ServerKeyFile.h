#pragma once

#include <filesystem>
#include <string>

namespace servers::backend
{

/// The signing key shared with the clients, read from `keyFile`: 32 hexadecimal digits, surrounding white space
/// allowed. Unlike the client, the server never creates the file: a missing or malformed key throws
/// std::runtime_error naming the file (never the key). The key is never taken from the command line, where other
/// users could read it.
std::string LoadServerAuthKey(const std::filesystem::path& keyFile);

/// True when users other than the owner may read `keyFile` (the caller warns).
bool IsReadableByOthers(const std::filesystem::path& keyFile);

} // namespace servers::backend
