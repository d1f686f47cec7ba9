#pragma once

#include "platform/core/AsyncOperation.h"
#include "platform/core/Resource.h"

#include <memory>
#include <string>

namespace platform::core
{

/// An asynchronous resource load (Resources::LoadAsync): done on a later frame, on the main thread. Succeeds with
/// the resource, or fails with the reason (absent, refused, of another kind, broken) and no resource.
class ResourceRequest final : public AsyncOperation
{
public:
	ResourceRequest(std::string resourcePath, ResourceKind resourceKind)
		: path(std::move(resourcePath))
		, kind(resourceKind)
	{
	}

	const std::string& Path() const { return path; }
	ResourceKind Kind() const { return kind; }
	/// The loaded resource; nullptr until done and after a failure.
	const std::shared_ptr<const Resource>& Asset() const { return asset; }

private:
	friend class Resources;

	/// Loads now and completes (in the main-thread queue's phase).
	void Finish();
	/// Fails without loading.
	void Abandon(std::string reason) { Fail(std::move(reason)); }

	std::string path;
	ResourceKind kind;
	std::shared_ptr<const Resource> asset;
};

} // namespace platform::core
