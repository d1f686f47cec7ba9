/*
 * Turns JSON files into typed, shared configuration assets and applies JSON text to existing ones.
 * LoadAsset looks in the cache, then has ReadAsset parse the file, create an asset of the type it
 * names and pass it to ReadFields, which Populate uses too. Reading a field may load another asset
 * and so re-enter LoadAsset; the cache's loading list stops cycles in that case. Types must be
 * added before a document names them. The helpers collect errors and warnings as text, and the
 * public entry points decide whether to log or return them.
 */
#include "platform/core/ConfigAssets.h"

#include "platform/core/Assert.h"
#include "platform/core/DocumentReader.h"
#include "platform/core/DocumentValidator.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectDocument.h"
#include "platform/core/ResourcePath.h"
#include "platform/core/Resources.h"
#include "platform/core/internal/ValueReading.h"

#include <algorithm>
#include <map>

namespace platform::core
{

namespace
{

using internal::Quoted;

struct AssetCache
{
	// The resource root under which the cached assets were read.
	std::filesystem::path root;
	std::map<std::string, std::shared_ptr<const ConfigAsset>> assets;
	std::vector<std::string> loading; // paths being read, innermost last
};

// Compares the root on each access, so assets read under an earlier root are dropped the first
// time the cache is used after a change. The loading list is left alone because LoadAsset calls
// still in progress remove their own entries.
AssetCache& GetCache()
{
	static AssetCache cache;
	std::filesystem::path root = Resources::Root();
	if (cache.root != root)
	{
		cache.assets.clear();
		cache.root = root;
	}
	return cache;
}

std::vector<std::unique_ptr<ConfigAssetType>>& Types()
{
	// Held by unique_ptr so that the pointers FindType returns survive later additions.
	static std::vector<std::unique_ptr<ConfigAssetType>> types;
	return types;
}

// Configuration assets hold no objects: references to objects fail, resources and assets load.
class AssetContext final : public FieldReadContext
{
public:
	explicit AssetContext(std::vector<std::string>& warningLines) : warnings(warningLines) {}

	const ObjectDocument& Document() const override { return empty; }
	bool IsCheckOnly() const override { return false; }
	SceneObject* LiveObject(int /*index*/) const override { return nullptr; }
	Component* LiveComponent(int /*object*/, int /*component*/) const override { return nullptr; }
	bool StrictFields() const override { return DocumentValidator::StrictFields(); }
	void Warning(std::string text) const override { warnings.push_back(std::move(text)); }

private:
	ObjectDocument empty;
	std::vector<std::string>& warnings;
};

// Sets the asset's fields from the document's members; false with the reasons in errors.
bool ReadFields(const DocumentValue& root, const ConfigAssetType& type, ConfigAsset& asset,
                std::vector<std::string>& errors, std::vector<std::string>& warnings)
{
	std::vector<runtime::BoundField> fields = type.Info->FieldsWithBases();
	AssetContext context(warnings);
	// Field addresses are computed from the registered type's own pointer, which need not equal
	// the ConfigAsset base pointer.
	void* owner = type.FieldOwner(asset);
	for (const DocumentMember& member : root.Members())
	{
		// This member chose the type and is not a field, so a field registered under the name
		// "type" could not be set from a document.
		if (member.key == "type")
		{
			continue;
		}
		// A registered field without the Serializable mark is treated like an unknown one.
		auto bound = std::find_if(fields.begin(), fields.end(),
		                          [&](const runtime::BoundField& candidate) {
									  return candidate.Field->Name() == member.key &&
			                                 candidate.Field->Has(runtime::FieldMarks::Serializable);
								  });
		if (bound == fields.end())
		{
			// Under strict fields this text makes the whole asset fail; otherwise it is a warning
			// and the member is skipped. Either way the loop goes on, so one pass reports every
			// bad member.
			std::string text = "field " + Quoted(member.key) + ": unknown field of " + type.Info->ShortName();
			(DocumentValidator::StrictFields() ? errors : warnings).push_back(std::move(text));
			continue;
		}
		const FieldCodec* codec = FieldCodecs::Find(bound->Field->Type());
		std::string error = codec == nullptr ? "the field's type has no document converter" : std::string();
		if (codec == nullptr || !codec->Read(member.value, bound->Address(owner), context, error))
		{
			errors.push_back("field " + Quoted(member.key) + ": " + error);
		}
	}
	return errors.empty();
}

// Each early return adds one reason to errors, so a null result never reaches LoadAsset without an
// explanation to log.
std::shared_ptr<ConfigAsset> ReadAsset(std::string_view path, std::vector<std::string>& errors,
                                       std::vector<std::string>& warnings)
{
	std::optional<std::string> text = Resources::ReadText(path, ".json");
	if (!text)
	{
		errors.push_back("no such configuration asset");
		return nullptr;
	}
	DocumentReadResult read = DocumentReader::Read(*text);
	if (!read.Ok())
	{
		errors.push_back(read.error);
		return nullptr;
	}
	const DocumentValue* typeName = read.value->Find("type");
	if (typeName == nullptr || !typeName->IsString())
	{
		errors.push_back("a configuration asset is an object with a \"type\" name");
		return nullptr;
	}
	const ConfigAssetType* type = ConfigAssets::FindType(typeName->AsString());
	if (type == nullptr)
	{
		errors.push_back("unknown configuration asset type " + Quoted(typeName->AsString()));
		return nullptr;
	}
	std::shared_ptr<ConfigAsset> asset = type->Create();
	asset->SetName(ResourcePath::LastSegment(path));
	if (!ReadFields(*read.value, *type, *asset, errors, warnings))
	{
		return nullptr;
	}
	return asset;
}

} // namespace

void ConfigAssets::ClearCache()
{
	// Drops only the finished assets; paths being read stay in the loading list, so cycle
	// detection keeps working.
	GetCache().assets.clear();
}

std::vector<std::string> ConfigAssets::Populate(ConfigAsset& asset, std::string_view json)
{
	// The type comes from the live asset, not from the JSON, and must match exactly: an asset of
	// an unregistered derived class is refused even when its base is registered.
	const auto type =
		std::find_if(Types().begin(), Types().end(),
	                 [&](const std::unique_ptr<ConfigAssetType>& known) { return *known->CppType == typeid(asset); });
	if (type == Types().end())
	{
		return {"the asset's type is not a registered configuration asset type"};
	}
	DocumentReadResult read = DocumentReader::Read(json);
	if (!read.Ok())
	{
		return {read.error};
	}
	if (!read.value->IsObject())
	{
		return {"a configuration is a JSON object"};
	}
	std::vector<std::string> errors;
	std::vector<std::string> warnings;
	// Read into a fresh asset first, so that a field failing half-way leaves asset as it was.
	std::shared_ptr<ConfigAsset> trial = (*type)->Create();
	if (ReadFields(*read.value, **type, *trial, errors, warnings))
	{
		ReadFields(*read.value, **type, asset, errors, warnings);
	}
	for (const std::string& line : warnings)
	{
		Log::Warning("ConfigAssets: " + line);
	}
	return errors;
}

void ConfigAssets::AddType(const ConfigAssetType& type)
{
	Assert(type.Info != nullptr && type.CppType != nullptr && type.Create != nullptr && type.FieldOwner != nullptr,
	       "ConfigAssets::AddType: incomplete configuration asset type");
	for (const std::unique_ptr<ConfigAssetType>& known : Types())
	{
		// Any one clash is enough to refuse the type: the same C++ type under new names, or a new
		// type reusing a short or full name.
		Assert(*known->CppType != *type.CppType && known->Info->ShortName() != type.Info->ShortName() &&
		           known->Info->FullName() != type.Info->FullName(),
		       "ConfigAssets::AddType: configuration asset type '" + type.Info->ShortName() + "' added twice");
	}
	Types().push_back(std::make_unique<ConfigAssetType>(type));
}

const ConfigAssetType* ConfigAssets::FindType(std::string_view name)
{
	for (const std::unique_ptr<ConfigAssetType>& type : Types())
	{
		if (type->Info->ShortName() == name || type->Info->FullName() == name)
		{
			return type.get();
		}
	}
	return nullptr;
}

std::shared_ptr<const ConfigAsset> ConfigAssets::LoadAsset(std::string_view path)
{
	// The path text is the key exactly as given, so two spellings of one path would be cached as
	// two assets.
	AssetCache& cache = GetCache();
	if (auto found = cache.assets.find(std::string(path)); found != cache.assets.end())
	{
		return found->second;
	}
	std::string file = std::string(path) + ".json";
	std::vector<std::string> errors;
	std::vector<std::string> warnings;
	std::shared_ptr<ConfigAsset> asset;
	// If A names B and B names A, loading holds A and B when A is requested again. That inner
	// request fails here instead of recursing without end.
	if (std::find(cache.loading.begin(), cache.loading.end(), path) != cache.loading.end())
	{
		errors.push_back("the asset refers to itself");
	}
	else
	{
		cache.loading.emplace_back(path);
		asset = ReadAsset(path, errors, warnings);
		// Removed after a failed read as well, or the next attempt at this path would be mistaken
		// for a cycle.
		cache.loading.pop_back();
	}
	for (const std::string& line : warnings)
	{
		Log::Warning("ConfigAssets: " + file + ": " + line);
	}
	for (const std::string& line : errors)
	{
		Log::Error("ConfigAssets: " + file + ": " + line);
	}
	// Failures are not cached: the next request reads the file again and logs its errors again.
	if (asset == nullptr)
	{
		return nullptr;
	}
	GetCache().assets[std::string(path)] = asset;
	return asset;
}

void ConfigAssets::ReportTypeMismatch(std::string_view path, const ConfigAsset& asset, std::string_view wanted)
{
	// Stays in use when the asset's exact type is not registered. The found type is shown by its
	// registered short name, while Load passes the compiler's name for the wanted one.
	const char* found = "another type";
	for (const std::unique_ptr<ConfigAssetType>& type : Types())
	{
		if (*type->CppType == typeid(asset))
		{
			found = type->Info->ShortName().c_str();
		}
	}
	Log::Error("ConfigAssets: " + Quoted(path) + " is " + found + ", not " + std::string(wanted));
}

} // namespace platform::core
