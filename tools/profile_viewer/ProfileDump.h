#pragma once

#include "shared_logic/engine/UserProfile.h"

#include <cstdint>
#include <span>
#include <string>

namespace Zarnok::Tools
{

/// The profile as indented JSON (the shared logic's text form), ending with a line break.
std::string DumpProfileJson(const S::UserProfile& profile);

/// The profile stored as MessagePack in `bytes`, as DumpProfileJson. Throws std::runtime_error saying why for
/// bytes that are not exactly one encoded profile.
std::string DumpProfileJson(std::span<const uint8_t> bytes);

} // namespace Zarnok::Tools
