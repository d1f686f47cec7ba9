#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace platform::core
{

/// What a resource file holds; the kind decides the file extension (see Resources).
enum class ResourceKind
{
	/// An object template document (.json with "objects").
	Template,
	/// Text (.txt, or any .json read as text).
	Text,
	/// A PNG image (.png).
	Texture,
	/// A WAV sound (.wav).
	Sound,
};

/// The kind's word for messages ("template", "text", "texture", "sound").
std::string_view ResourceKindName(ResourceKind kind);

/// A loaded resource file. Immutable once loaded; shared by the resource cache and whoever holds it.
class Resource
{
public:
	virtual ~Resource() = default;
	Resource(const Resource&) = delete;
	Resource& operator=(const Resource&) = delete;

	/// The resource path it was loaded from, without extension ("Prefabs/Door").
	const std::string& Path() const { return path; }
	/// The last segment of the path ("Door").
	std::string_view Name() const;
	virtual ResourceKind Kind() const = 0;

protected:
	explicit Resource(std::string resourcePath) : path(std::move(resourcePath)) {}

private:
	std::string path;
};

} // namespace platform::core
