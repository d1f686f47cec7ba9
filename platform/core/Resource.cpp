/*
 * Supplies the words for resource kinds in messages and takes a resource's short name from its
 * path.
 */
#include "platform/core/Resource.h"

#include "platform/core/ResourcePath.h"

namespace platform::core
{

std::string_view ResourceKindName(ResourceKind kind)
{
	switch (kind)
	{
		case ResourceKind::Template:
			return "template";
		case ResourceKind::Text:
			return "text";
		case ResourceKind::Texture:
			return "texture";
		case ResourceKind::Sound:
			return "sound";
	}
	return "resource";
}

std::string_view Resource::Name() const
{
	// The view points into path, so it must not outlive this resource.
	return ResourcePath::LastSegment(path);
}

} // namespace platform::core
