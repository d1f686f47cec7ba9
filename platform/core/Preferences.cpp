/*
 * Keeps typed settings in one sorted map and moves them to and from a JSON file as a whole. The
 * path constructor loads the file, and the map is filled only after the complete document has
 * parsed, so a store starts with either the full contents or nothing. A rejected file raises a
 * flag, and the next save has to move that file away before it writes. Getters and setters touch
 * the map alone, so changes reach the disk only through a save. The process-wide store lives in a
 * slot that is never left null.
 */
#include "platform/core/Preferences.h"

#include "platform/core/Log.h"
#include "platform/runtime/Files.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <system_error>

namespace platform::core
{

namespace
{

using Json = nlohmann::json;
using EntryMap = std::map<std::string, PreferenceValue, std::less<>>;

// A preferences file larger than this is not ours; it is treated as invalid rather than read into memory.
constexpr std::uint64_t MaximumFileBytes = 16u * 1024u * 1024u;
// Bounds the search for a free name: ".corrupt" first, then ".corrupt.1" up to ".corrupt.99".
constexpr int MaximumCorruptCopies = 100;

NamedLogger Logger()
{
	return Log::Named("Preferences");
}

// JSON has no literal for NaN or infinity, so those become strings. A finite value is widened to
// double, which is exact, so narrowing it again on load gives back the same float.
Json FloatToJson(float value)
{
	if (std::isnan(value))
	{
		return "NaN";
	}
	if (std::isinf(value))
	{
		return value > 0 ? "Infinity" : "-Infinity";
	}
	return static_cast<double>(value);
}

// Whole numbers are accepted too, so "Sounds": 1 reads as 1.0f.
std::optional<float> FloatFromJson(const Json& value)
{
	if (value.is_number())
	{
		const double number = value.get<double>();
		// Narrowing a double that lies outside the float range is undefined behaviour, so a value
		// such as 1e39 is refused here, which in turn rejects the whole document.
		if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
		{
			return std::nullopt;
		}
		return static_cast<float>(number);
	}
	if (value == "NaN")
	{
		return std::numeric_limits<float>::quiet_NaN();
	}
	if (value == "Infinity")
	{
		return std::numeric_limits<float>::infinity();
	}
	if (value == "-Infinity")
	{
		return -std::numeric_limits<float>::infinity();
	}
	return std::nullopt;
}

// A number written with a fraction, even 1.0, is a float to the JSON library and is refused. So is
// 3000000000, which does not fit an int.
std::optional<int> IntFromJson(const Json& value)
{
	if (value.is_number_integer())
	{
		const auto number = value.get<std::int64_t>();
		if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
		{
			return static_cast<int>(number);
		}
		return std::nullopt;
	}
	if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::numeric_limits<int>::max())
	{
		return static_cast<int>(value.get<std::uint64_t>());
	}
	return std::nullopt;
}

// Reads one typed section into entries. Returns false with a reason when the section is malformed.
template <typename Convert>
bool ReadSection(const Json& document, const char* name, EntryMap& entries, Convert convert, std::string& reason)
{
	const auto section = document.find(name);
	if (section == document.end())
	{
		// An absent section counts as an empty one.
		return true;
	}
	if (!section->is_object())
	{
		reason = std::string("\"") + name + "\" is not an object";
		return false;
	}
	for (const auto& [key, value] : section->items())
	{
		auto converted = convert(value);
		if (!converted)
		{
			reason = std::string("bad value of \"") + key + "\" in \"" + name + "\"";
			return false;
		}
		// emplace leaves an existing entry alone and reports false, which here means an earlier
		// section already holds the key. Since a key has one type, there is no right value to
		// pick.
		if (!entries.emplace(key, PreferenceValue(std::move(*converted))).second)
		{
			reason = "key \"" + key + "\" appears in two sections";
			return false;
		}
	}
	return true;
}

// Parses a whole document; returns none with a reason when it is not a valid preferences document.
std::optional<EntryMap> ParseDocument(const std::string& text, std::string& reason)
{
	// The last argument turns exceptions off: a syntax error yields a discarded value, which is
	// tested next.
	const Json document = Json::parse(text, nullptr, false);
	if (document.is_discarded() || !document.is_object())
	{
		reason = "not a JSON object";
		return std::nullopt;
	}
	// Saving writes just the three known sections, so content under another name would be lost if
	// such a document were accepted.
	for (const auto& item : document.items())
	{
		if (item.key() != "ints" && item.key() != "floats" && item.key() != "strings")
		{
			reason = "unknown section \"" + item.key() + "\"";
			return std::nullopt;
		}
	}
	EntryMap entries;
	// Evaluation stops at the first bad section, so reason describes that one. Entries gathered
	// before it are dropped with the local map.
	const bool valid =
		ReadSection(document, "ints", entries, IntFromJson, reason) &&
		ReadSection(document, "floats", entries, FloatFromJson, reason) &&
		ReadSection(
			document, "strings", entries,
			[](const Json& value)
			{ return value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt; },
			reason);
	if (!valid)
	{
		return std::nullopt;
	}
	return entries;
}

std::string SerializeDocument(const EntryMap& entries)
{
	Json ints = Json::object();
	Json floats = Json::object();
	Json strings = Json::object();
	for (const auto& [key, value] : entries)
	{
		if (const int* intValue = std::get_if<int>(&value))
		{
			ints[key] = *intValue;
		}
		else if (const float* floatValue = std::get_if<float>(&value))
		{
			floats[key] = FloatToJson(*floatValue);
		}
		else
		{
			strings[key] = std::get<std::string>(value);
		}
	}
	Json document = Json::object();
	document["ints"] = std::move(ints);
	document["floats"] = std::move(floats);
	document["strings"] = std::move(strings);
	// Replacement keeps a store with invalid UTF-8 in a string savable instead of throwing.
	return document.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
}

// Gives null both for an absent key and for a value of another type, so the getters need a single
// test before falling back to the default.
template <typename T>
const T* Find(const EntryMap& entries, std::string_view key)
{
	const auto found = entries.find(key);
	return found == entries.end() ? nullptr : std::get_if<T>(&found->second);
}

std::unique_ptr<Preferences>& CurrentSlot()
{
	static std::unique_ptr<Preferences> current = std::make_unique<Preferences>();
	return current;
}

} // namespace

Preferences::Preferences(std::filesystem::path path) : file(std::move(path))
{
	Load();
}

int Preferences::GetInt(std::string_view key, int defaultValue) const
{
	const int* value = Find<int>(entries, key);
	return value != nullptr ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const
{
	const float* value = Find<float>(entries, key);
	return value != nullptr ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const
{
	const std::string* value = Find<std::string>(entries, key);
	return value != nullptr ? *value : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value)
{
	entries.insert_or_assign(std::string(key), PreferenceValue(value));
}

void Preferences::SetFloat(std::string_view key, float value)
{
	entries.insert_or_assign(std::string(key), PreferenceValue(value));
}

void Preferences::SetString(std::string_view key, std::string_view value)
{
	entries.insert_or_assign(std::string(key), PreferenceValue(std::string(value)));
}

bool Preferences::HasKey(std::string_view key) const
{
	return entries.find(key) != entries.end();
}

void Preferences::DeleteKey(std::string_view key)
{
	const auto found = entries.find(key);
	if (found != entries.end())
	{
		entries.erase(found);
	}
}

void Preferences::DeleteAll()
{
	entries.clear();
}

bool Preferences::Save()
{
	if (!file)
	{
		++saveCount;
		return true;
	}
	// This has to come before the write, which would replace the invalid file. On failure the flag
	// stays set, so a later save tries again.
	if (invalidFilePending && !PutInvalidFileAside())
	{
		return false;
	}
	std::error_code error;
	// The error code is not examined, because a folder that could not be created shows up as a
	// failed write below.
	std::filesystem::create_directories(file->parent_path(), error);
	const std::string text = SerializeDocument(entries);
	if (!runtime::WriteAllText(*file, text))
	{
		Logger().Error("could not save " + file->string());
		return false;
	}
	++saveCount;
	return true;
}

Preferences& Preferences::Current()
{
	return *CurrentSlot();
}

void Preferences::SetCurrent(std::unique_ptr<Preferences> preferences)
{
	// The previous store is destroyed here, along with its unsaved changes, and references
	// obtained earlier from Current() dangle.
	CurrentSlot() = preferences ? std::move(preferences) : std::make_unique<Preferences>();
}

void Preferences::Load()
{
	std::error_code error;
	if (!std::filesystem::exists(*file, error))
	{
		// A missing file does not raise the flag, as there is nothing to preserve.
		Logger().Warning("no preferences file at " + file->string() + "; starting empty");
		return;
	}
	std::string reason;
	std::optional<EntryMap> loaded;
	const std::optional<std::uint64_t> size = runtime::FileSize(*file);
	if (!size)
	{
		reason = "not a regular file";
	}
	else if (*size > MaximumFileBytes)
	{
		reason = "larger than " + std::to_string(MaximumFileBytes) + " bytes";
	}
	else if (const std::optional<std::string> text = runtime::ReadAllText(*file))
	{
		// A zero-length file passes the size test but does not parse, so it ends up treated as
		// invalid.
		loaded = ParseDocument(*text, reason);
	}
	else
	{
		reason = "read failed";
	}
	if (!loaded)
	{
		Logger().Warning("preferences file " + file->string() + " is invalid (" + reason +
		                 "); starting empty, the file is kept aside on the next save");
		invalidFilePending = true;
		return;
	}
	entries = std::move(*loaded);
}

bool Preferences::PutInvalidFileAside()
{
	std::error_code error;
	if (!std::filesystem::exists(*file, error))
	{
		invalidFilePending = false;
		return true;
	}
	for (int copy = 0; copy < MaximumCorruptCopies; ++copy)
	{
		std::filesystem::path aside = *file;
		aside += copy == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(copy);
		// Taken names are skipped because a rename can replace an existing file, which would
		// destroy an older copy.
		if (std::filesystem::exists(aside, error))
		{
			continue;
		}
		std::filesystem::rename(*file, aside, error);
		if (error)
		{
			// A failed rename ends the search instead of trying the next number. The flag stays
			// set and Save returns without writing.
			break;
		}
		Logger().Warning("kept the invalid preferences file as " + aside.string());
		invalidFilePending = false;
		return true;
	}
	Logger().Error("could not keep the invalid preferences file " + file->string() + " aside; not saving over it");
	return false;
}

} // namespace platform::core
