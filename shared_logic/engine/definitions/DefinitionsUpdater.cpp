/*
 * Applies a definitions set saved on disk to the live catalogue, and stores pushed sets in that
 * same file. An update reads and decodes the file, compares its version with the one in force, and
 * hands a newer set to DefinitionsUtils. Saving applies nothing by itself: the stored set takes
 * effect at the next TryUpdateDefinitions.
 */
#include "shared_logic/engine/definitions/DefinitionsUpdater.h"

#include "platform/core/Log.h"
#include "platform/runtime/Files.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <string>
#include <utility>

namespace TavrikLib::SharedLogic
{

DefinitionsUpdater::DefinitionsUpdater(Zarnok::Definitions* catalogue, int32_t builtInVersion,
                                       std::filesystem::path dataDirectory)
	: defs(catalogue)
	, definitionsPath(std::move(dataDirectory) / FileName)
	, definitionsVersion(builtInVersion)
{
	TryUpdateDefinitions();
}

void DefinitionsUpdater::TryUpdateDefinitions()
{
	// Asked before the read because ReadDefsData gives the same empty result for an absent file
	// and for a bad one, and just the bad one has to be discarded.
	const bool fileExisted = platform::runtime::FileExists(definitionsPath);
	const std::optional<S::DefsData> defsData = ReadDefsData(definitionsPath);
	if (!defsData)
	{
		if (fileExisted)
		{
			Discard("it cannot be decoded");
		}
		return;
	}
	if (!IsDefsNewer(defsData))
	{
		return;
	}
	if (defs == nullptr)
	{
		platform::core::Log::Warning("Cannot resolve instance of IGameDefinitions - skip definitions update");
		return;
	}
	try
	{
		// The version is assigned after the update returns, so a throw skips the assignment and
		// the number still matches the tables.
		DefinitionsUtils::UpdateDefinitions(*defsData, *defs);
		definitionsVersion = defsData->Version;
	}
	catch (const std::exception& error)
	{
		// The file stays (a newer push replaces it); the version in force stays the one the catalogue holds.
		platform::core::Log::Error("Invalid definitions data: " + std::string(error.what()));
		// Held in memory alone, so a new run tries the stored file once more.
		rejectedVersion = defsData->Version;
	}
}

bool DefinitionsUpdater::SaveDefinitions(const S::DefsData& defsData)
{
	const std::vector<uint8_t> bytes = Wire::Encode(defsData);
	if (!platform::runtime::WriteAllBytes(definitionsPath, bytes))
	{
		platform::core::Log::Error("Cannot write pushed definitions to " + definitionsPath.string());
		return false;
	}
	return true;
}

bool DefinitionsUpdater::IsDefsNewer(const std::optional<S::DefsData>& defsData) const
{
	// With version 5 in force and 7 rejected, 6 and 7 are refused and 8 is accepted.
	return defsData && defsData->Version > definitionsVersion &&
	       !(rejectedVersion && defsData->Version <= *rejectedVersion);
}

std::optional<S::DefsData> DefinitionsUpdater::ReadDefsData(const std::filesystem::path& file)
{
	if (!platform::runtime::FileExists(file))
	{
		return std::nullopt;
	}
	const std::optional<std::vector<uint8_t>> bytes = platform::runtime::ReadAllBytes(file);
	if (!bytes)
	{
		platform::core::Log::Error("Cannot read pushed definitions " + file.string());
		return std::nullopt;
	}
	S::DefsData defsData;
	const Wire::DecodeResult result = Wire::Decode(*bytes, defsData);
	// A set that decodes but leaves bytes over is refused too; the message below tells the two
	// cases apart through Ok().
	if (!result.Ok() || result.Consumed != bytes->size())
	{
		platform::core::Log::Error("Pushed definitions " + file.string() + " are corrupt: " +
		                           (result.Ok() ? std::string("bytes after the set") : result.Message()));
		return std::nullopt;
	}
	return defsData;
}

void DefinitionsUpdater::Discard(std::string_view reason)
{
	platform::core::Log::Warning("Discarding pushed definitions " + definitionsPath.string() + ": " +
	                             std::string(reason));
	platform::runtime::DeleteFile(definitionsPath);
}

} // namespace TavrikLib::SharedLogic
