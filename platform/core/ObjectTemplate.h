#pragma once

#include "platform/core/ObjectDocument.h"
#include "platform/core/Resource.h"

namespace platform::core
{

/// An object template: a loaded, validated document with exactly one top-level object (objects[0]). Instantiation
/// reads it and never changes it.
class ObjectTemplate final : public Resource
{
public:
	static constexpr ResourceKind StaticKind = ResourceKind::Template;

	ObjectTemplate(std::string resourcePath, ObjectDocument objectDocument)
		: Resource(std::move(resourcePath))
		, document(std::move(objectDocument))
	{
	}

	ResourceKind Kind() const override { return StaticKind; }
	const ObjectDocument& Document() const { return document; }
	/// The top-level object.
	const DocumentObject& Root() const { return document.objects.front(); }

private:
	ObjectDocument document;
};

} // namespace platform::core
