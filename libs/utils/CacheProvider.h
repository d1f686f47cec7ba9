#pragma once

#include "platform/runtime/RuntimeErrors.h"

#include <functional>
#include <map>
#include <utility>

namespace Kuv::Utils::Caching
{

/// A memoising map: the value of a key is computed once, on its first Get, and kept for the provider's lifetime
/// (a computed default value too). References returned stay valid while the provider lives.
template <typename TKey, typename TValue>
class CacheProvider
{
public:
	virtual ~CacheProvider() = default;

	/// The stored value of key, computing it with ExtractFromCache when missing. An exception of the computation
	/// reaches the caller and stores nothing; a computation that stores the same key itself makes this throw
	/// platform::runtime::DuplicateKeyError.
	virtual const TValue& Get(const TKey& key)
	{
		auto found = cache.find(key);
		if (found != cache.end())
		{
			return found->second;
		}
		TValue value = ExtractFromCache(key);
		auto [stored, added] = cache.emplace(key, std::move(value));
		if (!added)
		{
			throw platform::runtime::DuplicateKeyError();
		}
		return stored->second;
	}
	/// Get(key).
	const TValue& operator[](const TKey& key) { return Get(key); }

protected:
	/// Computes the value of a missing key.
	virtual TValue ExtractFromCache(const TKey& key) = 0;

private:
	std::map<TKey, TValue> cache;
};

/// A cache whose values come from a function given at construction.
template <typename TKey, typename TValue>
class FuncCacheProvider : public CacheProvider<TKey, TValue>
{
public:
	explicit FuncCacheProvider(std::function<TValue(const TKey&)> provider) : funcProvider(std::move(provider)) {}

protected:
	TValue ExtractFromCache(const TKey& key) override { return funcProvider(key); }

private:
	std::function<TValue(const TKey&)> funcProvider;
};

} // namespace Kuv::Utils::Caching
