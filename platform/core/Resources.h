#pragma once

#include "platform/core/Resource.h"
#include "platform/core/ResourceRequest.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core
{

/// Loading of resource files by path from the resource root (Application::DataPath, the program's data/ folder).
/// A path has no extension; the kind decides it: templates .json (documents with "objects"), text .txt then .json,
/// textures .png, sounds .wav. Every path passes ResourcePath's checks first; a refused path loads nothing and logs
/// an error. Loaded resources are cached by kind and path until the root changes or ClearCache. Main thread only.
class Resources
{
public:
	/// Largest resource file read, in bytes. [Limit: 64 MiB]
	static constexpr uintmax_t MaxFileBytes = uintmax_t{64} << 20;

	/// The resource root (Application::Current().DataPath()).
	static std::filesystem::path Root();
	/// Sets the root (on the current Application) and empties the cache.
	static void SetRoot(const std::filesystem::path& root);
	/// Forgets every cached resource; holders keep theirs.
	static void ClearCache();

	/// The resource of type T (ObjectTemplate, TextAsset, TextureAsset, SoundAsset) at path. nullptr when absent,
	/// refused (logged error), broken (logged error, e.g. a template with document errors) or of another kind
	/// (logged warning naming what is there).
	template <class T>
	static std::shared_ptr<const T> Load(std::string_view path)
	{
		return std::static_pointer_cast<const T>(Load(path, T::StaticKind));
	}
	/// Load by kind.
	static std::shared_ptr<const Resource> Load(std::string_view path, ResourceKind kind);

	/// Loads the resource of type T at path on a later frame (phase 2 of the next frame, on the main thread) and
	/// then calls callback (may be empty) with it, or with nullptr when Load would give none. The request can be
	/// awaited by a routine. With no current engine the request fails at once and callback gets nullptr.
	template <class T>
	static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path,
	                                                  std::function<void(std::shared_ptr<const T>)> callback)
	{
		std::function<void(const std::shared_ptr<const Resource>&)> untyped;
		if (callback)
		{
			untyped = [typed = std::move(callback)](const std::shared_ptr<const Resource>& resource)
			{ typed(std::static_pointer_cast<const T>(resource)); };
		}
		return LoadAsync(path, T::StaticKind, std::move(untyped));
	}
	/// LoadAsync by kind.
	static std::shared_ptr<ResourceRequest>
	LoadAsync(std::string_view path, ResourceKind kind,
	          std::function<void(const std::shared_ptr<const Resource>&)> callback);

	/// Every resource of T's kind under folder (and its subfolders; "" is the root), sorted by path ordinally. Files
	/// whose names fail the path check and files that fail to load are left out (logged).
	template <class T>
	static std::vector<std::shared_ptr<const T>> LoadAll(std::string_view folder)
	{
		std::vector<std::shared_ptr<const T>> typed;
		for (std::shared_ptr<const Resource>& resource : LoadAll(folder, T::StaticKind))
		{
			typed.push_back(std::static_pointer_cast<const T>(std::move(resource)));
		}
		return typed;
	}
	/// LoadAll by kind.
	static std::vector<std::shared_ptr<const Resource>> LoadAll(std::string_view folder, ResourceKind kind);

	/// The bytes of file fileName (with its extension, one path segment) in the root's "packaged" folder; none when
	/// refused (logged), missing or larger than MaxFileBytes (logged).
	static std::optional<std::vector<uint8_t>> ReadPackaged(std::string_view fileName);

	/// The bytes of root/path+extension as text after the path checks (used for scenes and configuration assets);
	/// none when refused (logged error), missing, or larger than MaxFileBytes (logged error).
	static std::optional<std::string> ReadText(std::string_view path, std::string_view extension);
};

} // namespace platform::core
