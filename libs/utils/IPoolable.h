#pragma once

namespace OlvernLib::Pools
{

/// A pooled component that wants to know when a pool hands it out or takes it back.
class IPoolable
{
public:
	virtual ~IPoolable() = default;
	/// Called by the pool when it hands the instance out, after activating it and before any re-parenting.
	virtual void OnAllocated() = 0;
	/// Called by the pool for every returned instance, also one the pool then destroys because it is full.
	virtual void OnDeallocated() = 0;
};

} // namespace OlvernLib::Pools
