#pragma once

#include <cstddef>
#include <functional>
#include <utility>

namespace TavrikLib::Utils
{

/// An equality comparer made of two functions. It is also a hasher and a key-equality predicate, so one instance
/// can serve a std::unordered_map or std::unordered_set.
template <typename T>
class FuncEqualityComparer
{
public:
	using Comparer = std::function<bool(const T&, const T&)>;
	using Hash = std::function<int(const T&)>;

	/// Every value hashes to 0, so hashed containers fall back to comparer for everything.
	explicit FuncEqualityComparer(Comparer equals) : comparer(std::move(equals)), hash(ZeroHash) {}
	FuncEqualityComparer(Comparer equals, Hash hashOf) : comparer(std::move(equals)), hash(std::move(hashOf)) {}

	bool Equals(const T& x, const T& y) const { return comparer(x, y); }
	int GetHashCode(const T& value) const { return hash(value); }

	bool operator()(const T& x, const T& y) const { return Equals(x, y); }
	std::size_t operator()(const T& value) const { return static_cast<std::size_t>(GetHashCode(value)); }

private:
	static int ZeroHash(const T&) { return 0; }

	Comparer comparer;
	Hash hash;
};

} // namespace TavrikLib::Utils
