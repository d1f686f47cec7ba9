/*
 * Loads resources by kind and path, caching successes so that later requests share one object.
 * Load checks the path and passes it to LoadKind, which sends templates to LoadTemplate and other
 * kinds to LoadOther. Template parsing can come back through LookupTemplate for nested instances,
 * so the cache also tracks the templates in progress. Load status travels separately from the
 * pointer, letting Load explain a kind mismatch. LoadAsync posts the same work to the main-thread
 * queue, while ReadPackaged, ReadText and LoadObjectDocument bypass the cache for their own file.
 */
#include "platform/core/Resources.h"

#include "platform/core/Application.h"
#include "platform/core/DocumentReader.h"
#include "platform/core/DocumentValidator.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/ResourcePath.h"
#include "platform/core/SoundAsset.h"
#include "platform/core/TextAsset.h"
#include "platform/core/TextureAsset.h"
#include "platform/core/internal/DocumentLoading.h"
#include "platform/core/internal/ValueReading.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <utility>

namespace platform::core
{

namespace
{

using internal::Quoted;

namespace fs = std::filesystem;

// The one cache shared by all loads. The kind is part of the key because one path can name several
// resources, such as Door.json as a template, the same file as text, and Door.png as a texture.
struct Cache
{
	fs::path root; // the root the entries were loaded from
	std::map<std::pair<ResourceKind, std::string>, std::shared_ptr<const Resource>> entries;
	std::vector<std::string> loadingTemplates; // innermost last, to refuse a template that contains itself
};

// Gives the cache after matching it to the current data path. Entries loaded from another root are
// dropped here, so a root changed directly on the Application is noticed at the next access.
Cache& GetCache()
{
	static Cache cache;
	const fs::path& root = Application::Current().DataPath();
	if (cache.root != root)
	{
		cache.entries.clear();
		cache.root = root;
	}
	return cache;
}

// The file extensions of a kind in the order LoadOther tries them; for text, a .txt file wins over
// a .json file of the same name.
std::vector<std::string_view> ExtensionsOf(ResourceKind kind)
{
	switch (kind)
	{
		case ResourceKind::Template:
			return {".json"};
		case ResourceKind::Text:
			return {".txt", ".json"};
		case ResourceKind::Texture:
			return {".png"};
		case ResourceKind::Sound:
			return {".wav"};
	}
	return {};
}

// False (logged) for a path that fails the checks.
bool CheckPath(std::string_view path)
{
	std::string problem = ResourcePath::Problem(path);
	if (!problem.empty())
	{
		Log::Error("Resources: refused path " + Quoted(path) + ": it " + problem);
		return false;
	}
	return true;
}

// Reads a whole file, or logs and gives none. label is used only in messages; callers pass the
// resource path so that the log does not show the disk location.
std::optional<std::vector<uint8_t>> ReadBytes(const fs::path& file, std::string_view label)
{
	std::error_code error;
	uintmax_t size = fs::file_size(file, error);
	// The size is tested before anything is read, so an oversized file costs no memory. A file of
	// exactly MaxFileBytes, 67108864 bytes, is accepted.
	if (error || size > Resources::MaxFileBytes)
	{
		Log::Error("Resources: " + Quoted(label) + (error ? " cannot be read" : " is larger than the limit"));
		return std::nullopt;
	}
	std::ifstream stream(file, std::ios::binary);
	std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
	// A failed open sets failbit without eofbit, which ends up here; an empty file that opened
	// leaves the stream good and yields an empty vector.
	if (!stream.good() && !stream.eof())
	{
		Log::Error("Resources: " + Quoted(label) + " cannot be read");
		return std::nullopt;
	}
	return bytes;
}

std::optional<std::string> ReadFileText(const fs::path& file, std::string_view label)
{
	std::optional<std::vector<uint8_t>> bytes = ReadBytes(file, label);
	if (!bytes)
	{
		return std::nullopt;
	}
	return std::string(bytes->begin(), bytes->end());
}

// How a load ended. A null result alone cannot tell a missing file from a broken one, and Load
// looks for other kinds only when the file is absent.
enum class LoadStatus
{
	Loaded,
	// No file with an extension of the requested kind resolved under the root.
	Absent,
	// The .json file was read, but it has no "objects"; set only by LoadTemplate.
	OtherKind,
	// The file was found, but reading, decoding, parsing or validation failed.
	Broken,
};

// What a .json resource holds, for the kind-mismatch warning.
std::string_view JsonKindName(const DocumentValue& root)
{
	if (root.Find("objects") != nullptr)
	{
		return "a scene or template document";
	}
	return root.Find("type") != nullptr ? "a configuration asset" : "a JSON document";
}

std::shared_ptr<const ObjectTemplate> LoadTemplate(std::string_view path, DocumentDiagnostics& diagnostics,
                                                   LoadStatus& status, std::string& foundKind);

// The template for an instance inside a document being loaded.
std::shared_ptr<const ObjectTemplate> LookupTemplate(std::string_view path, std::string& error)
{
	// A nested load gets its own diagnostics, so its errors can be folded into the one error
	// string handed back to the document loader.
	DocumentDiagnostics diagnostics;
	LoadStatus status = LoadStatus::Absent;
	std::string foundKind;
	std::shared_ptr<const ObjectTemplate> loaded = LoadTemplate(path, diagnostics, status, foundKind);
	if (status == LoadStatus::Absent)
	{
		error = "no such template";
	}
	else if (status == LoadStatus::OtherKind)
	{
		error = "it is " + foundKind + ", not a template";
	}
	// A broken template has no text from the branches above, so its diagnostics become the reason,
	// joined with "; ".
	for (const std::string& line : diagnostics.errors)
	{
		error += (error.empty() ? "" : "; ") + line;
	}
	return loaded;
}

// Builds a document from parsed JSON and validates it. Passing LookupTemplate to the loader is
// what makes template loading recursive.
std::optional<ObjectDocument> ParseDocument(const DocumentValue& root, std::string_view file, DocumentKind kind,
                                            DocumentDiagnostics& diagnostics)
{
	std::optional<ObjectDocument> document = ObjectDocumentLoader::Load(root, file, kind, &LookupTemplate, diagnostics);
	if (!document)
	{
		return std::nullopt;
	}
	// diagnostics may already hold errors from earlier work, so only growth counts: 2 before and 2
	// after validation accepts the document, 3 after refuses it. New warnings do not refuse it.
	size_t errorsBefore = diagnostics.errors.size();
	DocumentValidator::Validate(*document, diagnostics);
	if (diagnostics.errors.size() != errorsBefore)
	{
		return std::nullopt;
	}
	return document;
}

// Loads a template through the cache, reporting problems in diagnostics for the caller to log or
// embed. foundKind is set only together with OtherKind. Failures are not cached, so a corrected
// file can load on the next request.
std::shared_ptr<const ObjectTemplate> LoadTemplate(std::string_view path, DocumentDiagnostics& diagnostics,
                                                   LoadStatus& status, std::string& foundKind)
{
	Cache& cache = GetCache();
	std::pair<ResourceKind, std::string> key{ResourceKind::Template, std::string(path)};
	if (auto cached = cache.entries.find(key); cached != cache.entries.end())
	{
		status = LoadStatus::Loaded;
		// The cast holds because only this function stores entries under the Template kind.
		return std::static_pointer_cast<const ObjectTemplate>(cached->second);
	}
	std::string file = std::string(path) + ".json";
	std::optional<fs::path> resolved = ResourcePath::Resolve(cache.root, path, ".json");
	if (!resolved)
	{
		status = LoadStatus::Absent;
		return nullptr;
	}
	// From here on the file exists, so each early return means broken unless it sets another
	// status.
	status = LoadStatus::Broken;
	// If A contains B and B contains A, the list is A, B when A is looked up again. A is not
	// cached yet, so without this test the loads would recurse without end.
	if (std::find(cache.loadingTemplates.begin(), cache.loadingTemplates.end(), key.second) !=
	    cache.loadingTemplates.end())
	{
		diagnostics.errors.push_back(file + ": the template contains an instance of itself");
		return nullptr;
	}
	std::optional<std::string> text = ReadFileText(*resolved, file);
	if (!text)
	{
		diagnostics.errors.push_back(file + ": cannot be read");
		return nullptr;
	}
	DocumentReadResult read = DocumentReader::Read(*text);
	if (!read.Ok())
	{
		diagnostics.errors.push_back(file + ": " + read.error);
		return nullptr;
	}
	if (read.value->Find("objects") == nullptr)
	{
		status = LoadStatus::OtherKind;
		foundKind = JsonKindName(*read.value);
		return nullptr;
	}
	// The path stays listed just while its document is parsed, the span in which nested lookups
	// can occur. Removing it afterwards lets two sibling instances use the same template.
	cache.loadingTemplates.push_back(key.second);
	std::optional<ObjectDocument> document = ParseDocument(*read.value, file, DocumentKind::Template, diagnostics);
	cache.loadingTemplates.pop_back();
	if (!document)
	{
		return nullptr;
	}
	// Stored only after parsing and validation succeeded, so a cache hit needs no further checks.
	auto loaded = std::make_shared<const ObjectTemplate>(key.second, std::move(*document));
	GetCache().entries[key] = loaded;
	status = LoadStatus::Loaded;
	return loaded;
}

// Decodes one resolved file of a kind other than Template. A null result has already been logged,
// either by ReadBytes or below.
std::shared_ptr<const Resource> LoadFile(std::string_view path, ResourceKind kind, const fs::path& file)
{
	std::optional<std::vector<uint8_t>> bytes = ReadBytes(file, std::string(path) + file.extension().string());
	if (!bytes)
	{
		return nullptr;
	}
	std::shared_ptr<const Resource> loaded;
	switch (kind)
	{
		case ResourceKind::Text:
			loaded = std::make_shared<const TextAsset>(std::string(path), std::string(bytes->begin(), bytes->end()));
			break;
		case ResourceKind::Texture:
			loaded = TextureAsset::FromPng(std::string(path), std::move(*bytes));
			break;
		case ResourceKind::Sound:
			loaded = SoundAsset::FromWav(std::string(path), std::move(*bytes));
			break;
		// Templates go through LoadTemplate; here the kind leaves loaded null and so counts as a
		// failure.
		case ResourceKind::Template:
			break;
	}
	if (loaded == nullptr)
	{
		Log::Error("Resources: " + Quoted(path) + " is not a valid " + std::string(ResourceKindName(kind)) + " file");
	}
	return loaded;
}

// Loads text, textures and sounds through the cache. Callers must pass a kind other than Template,
// as LoadKind does.
std::shared_ptr<const Resource> LoadOther(std::string_view path, ResourceKind kind, LoadStatus& status)
{
	Cache& cache = GetCache();
	std::pair<ResourceKind, std::string> key{kind, std::string(path)};
	if (auto cached = cache.entries.find(key); cached != cache.entries.end())
	{
		status = LoadStatus::Loaded;
		return cached->second;
	}
	for (std::string_view extension : ExtensionsOf(kind))
	{
		if (std::optional<fs::path> file = ResourcePath::Resolve(cache.root, path, extension))
		{
			// The first file that resolves decides the result: if it is broken, the remaining
			// extensions are not tried.
			std::shared_ptr<const Resource> loaded = LoadFile(path, kind, *file);
			status = loaded != nullptr ? LoadStatus::Loaded : LoadStatus::Broken;
			if (loaded != nullptr)
			{
				GetCache().entries[key] = loaded;
			}
			return loaded;
		}
	}
	status = LoadStatus::Absent;
	return nullptr;
}

// What lies at path under another kind's extension, for the mismatch warning; empty when nothing does.
std::string OtherKindAt(std::string_view path, ResourceKind kind)
{
	const fs::path& root = GetCache().root;
	for (ResourceKind other : {ResourceKind::Template, ResourceKind::Text, ResourceKind::Texture, ResourceKind::Sound})
	{
		for (std::string_view extension : ExtensionsOf(other))
		{
			// Extensions the requested kind also accepts are skipped, as they were already tried.
			// Asking for a texture where only Notes.txt exists passes over .json, finds .txt and
			// gives "a text (.txt)".
			std::vector<std::string_view> own = ExtensionsOf(kind);
			if (std::find(own.begin(), own.end(), extension) == own.end() &&
			    ResourcePath::Resolve(root, path, extension))
			{
				return "a " + std::string(ResourceKindName(other)) + " (" + std::string(extension) + ")";
			}
		}
	}
	return {};
}

// Loads either sort of resource without checking the path or warning about a mismatch; those are
// left to the caller. Template diagnostics are logged here, once the outermost template is
// finished.
std::shared_ptr<const Resource> LoadKind(std::string_view path, ResourceKind kind, LoadStatus& status,
                                         std::string& foundKind)
{
	if (kind != ResourceKind::Template)
	{
		return LoadOther(path, kind, status);
	}
	DocumentDiagnostics diagnostics;
	std::shared_ptr<const Resource> loaded = LoadTemplate(path, diagnostics, status, foundKind);
	for (const std::string& line : diagnostics.warnings)
	{
		Log::Warning(line);
	}
	for (const std::string& line : diagnostics.errors)
	{
		Log::Error(line);
	}
	return loaded;
}

} // namespace

fs::path Resources::Root()
{
	return Application::Current().DataPath();
}

void Resources::SetRoot(const fs::path& root)
{
	Application::Current().SetDataPath(root);
	// GetCache drops entries only when the root differs, so this explicit clear also covers
	// setting the same root again to reload its files.
	ClearCache();
}

void Resources::ClearCache()
{
	GetCache().entries.clear();
}

std::shared_ptr<const Resource> Resources::Load(std::string_view path, ResourceKind kind)
{
	if (!CheckPath(path))
	{
		return nullptr;
	}
	LoadStatus status = LoadStatus::Absent;
	std::string foundKind;
	std::shared_ptr<const Resource> loaded = LoadKind(path, kind, status, foundKind);
	// foundKind may already be set by LoadTemplate for a .json file without "objects". Otherwise
	// it stays empty when nothing lies at the path, and the result is null without a log line.
	if (status == LoadStatus::Absent)
	{
		foundKind = OtherKindAt(path, kind);
	}
	if (!foundKind.empty())
	{
		Log::Warning("Resources: " + Quoted(path) + " is " + foundKind + ", not a " +
		             std::string(ResourceKindName(kind)));
	}
	return loaded;
}

std::shared_ptr<ResourceRequest>
Resources::LoadAsync(std::string_view path, ResourceKind kind,
                     std::function<void(const std::shared_ptr<const Resource>&)> callback)
{
	auto request = std::make_shared<ResourceRequest>(std::string(path), kind);
	// The handler is attached before posting, so it is in place even when the request fails at
	// once below. It receives a null asset after a failure.
	if (callback)
	{
		request->OnCompleted([handler = std::move(callback)](AsyncOperation& operation)
		                     { handler(static_cast<ResourceRequest&>(operation).Asset()); });
	}
	// The posted function holds a shared pointer, which keeps the request alive until Finish even
	// if the caller drops it.
	if (!MainThreadQueue::Post([request] { request->Finish(); }))
	{
		request->Abandon("no engine runs frames to load " + Quoted(path) + " on");
	}
	return request;
}

void ResourceRequest::Finish()
{
	// The asset is set before completion, so whoever reacts to the request being done can read it.
	asset = Resources::Load(path, kind);
	if (asset != nullptr)
	{
		Complete();
	}
	else
	{
		Fail(Quoted(path) + " did not load as a " + std::string(ResourceKindName(kind)));
	}
}

// Works in two passes: it gathers the matching paths first, then loads them in sorted order,
// because directory iteration has no defined order. An unresolvable folder gives an empty list.
std::vector<std::shared_ptr<const Resource>> Resources::LoadAll(std::string_view folder, ResourceKind kind)
{
	std::vector<std::shared_ptr<const Resource>> all;
	if (!folder.empty() && !CheckPath(folder))
	{
		return all;
	}
	fs::path root = GetCache().root;
	std::optional<fs::path> canonicalRoot = ResourcePath::ResolveFolder(root, "");
	std::optional<fs::path> start = ResourcePath::ResolveFolder(root, folder);
	if (!canonicalRoot || !start)
	{
		return all;
	}
	std::vector<std::string_view> extensions = ExtensionsOf(kind);
	// The set also removes duplicates: a.txt and a.json both become "a", which loads once as text.
	std::set<std::string> paths; // ordinal order
	std::error_code error;
	for (fs::recursive_directory_iterator entry(*start, fs::directory_options::skip_permission_denied, error), end;
	     !error && entry != end; entry.increment(error))
	{
		std::string extension = entry->path().extension().string();
		if (!entry->is_regular_file(error) ||
		    std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
		{
			continue;
		}
		// Paths are made relative to the root, not to the start folder, so they match the paths
		// and cache keys used by Load. generic_string supplies the '/' separators.
		std::string relative = entry->path().lexically_relative(*canonicalRoot).generic_string();
		// Cuts the extension: "Sprites/Gun/icon.png" has 20 characters, minus 4 leaves
		// "Sprites/Gun/icon".
		relative.resize(relative.size() - extension.size());
		if (ResourcePath::IsSafe(relative))
		{
			paths.insert(relative);
		}
		else
		{
			Log::Warning("Resources: skipped " + Quoted(relative + extension) + ": its name fails the path check");
		}
	}
	for (const std::string& path : paths)
	{
		LoadStatus status = LoadStatus::Absent;
		std::string foundKind;
		// LoadKind is called directly, so a .json file without "objects" is left out of a template
		// listing with no mismatch warning.
		if (std::shared_ptr<const Resource> loaded = LoadKind(path, kind, status, foundKind))
		{
			all.push_back(std::move(loaded));
		}
	}
	return all;
}

std::optional<std::vector<uint8_t>> Resources::ReadPackaged(std::string_view fileName)
{
	// CheckPath allows '/' between segments, so it is ruled out separately to keep the name a
	// single segment.
	if (fileName.find('/') != std::string_view::npos || !CheckPath(fileName))
	{
		Log::Error("Resources: refused packaged file name " + Quoted(fileName));
		return std::nullopt;
	}
	// The name already carries its extension, hence the empty one here.
	std::optional<fs::path> file = ResourcePath::Resolve(GetCache().root, "packaged/" + std::string(fileName), "");
	if (!file)
	{
		return std::nullopt;
	}
	return ReadBytes(*file, "packaged/" + std::string(fileName));
}

std::optional<std::string> Resources::ReadText(std::string_view path, std::string_view extension)
{
	if (!CheckPath(path))
	{
		return std::nullopt;
	}
	std::optional<fs::path> file = ResourcePath::Resolve(GetCache().root, path, extension);
	if (!file)
	{
		return std::nullopt;
	}
	return ReadFileText(*file, std::string(path) + std::string(extension));
}

namespace internal
{

// Loads a document into diagnostics without caching it; templates it instances still go through
// the cache.
std::optional<ObjectDocument> LoadObjectDocument(std::string_view path, DocumentKind kind,
                                                 DocumentDiagnostics& diagnostics)
{
	std::string file = std::string(path) + ".json";
	// Checked before ReadText so that the exact reason reaches diagnostics, since ReadText would
	// only log it.
	if (!ResourcePath::IsSafe(path))
	{
		diagnostics.errors.push_back(file + ": refused path: it " + ResourcePath::Problem(path));
		return std::nullopt;
	}
	std::optional<std::string> text = Resources::ReadText(path, ".json");
	if (!text)
	{
		diagnostics.errors.push_back(file + ": no such document");
		return std::nullopt;
	}
	DocumentReadResult read = DocumentReader::Read(*text);
	if (!read.Ok())
	{
		diagnostics.errors.push_back(file + ": " + read.error);
		return std::nullopt;
	}
	return ParseDocument(*read.value, file, kind, diagnostics);
}

} // namespace internal

} // namespace platform::core
