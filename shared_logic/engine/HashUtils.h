#pragma once

#include <cstdint>
#include <span>

namespace TavrikLib::SharedLogicBase
{

/// The state control hash function that client and backend compute over the serialised profile.
class HashUtils
{
public:
	/// 32-bit FNV-1a over the bytes (h = 0x811C9DC5; per byte h ^= b, h *= 16777619), then the avalanche
	/// h += h << 13; h ^= h >> 7; h += h << 3; h ^= h >> 17; h += h << 5, the right shifts arithmetic, all words
	/// wrapping mod 2^32; the result read as signed. The empty input gives -1494218850 (0xA6F0079E), "abc" gives
	/// -34757373 (0xFDEDA503).
	static int32_t ComputeHash(std::span<const uint8_t> data);
};

} // namespace TavrikLib::SharedLogicBase
