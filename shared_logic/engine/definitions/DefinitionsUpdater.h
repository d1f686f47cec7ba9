#pragma once

#include "backend/protocol/SubResponses.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace TavrikLib::SharedLogic
{

/// Keeps the definitions the backend pushed in "definitions_mp.bin" of the persistent data directory and puts them
/// into the catalogue when they are newer than the definitions it holds. A set is built into a fresh catalogue and
/// swapped in whole: a set that fails leaves the catalogue and DefinitionsVersion unchanged (the version stamped on
/// requests and commands is always the one of the tables in force), is logged, stays on disk and is not tried again
/// in this run. A file that cannot be decoded is logged, removed and ignored.
class DefinitionsUpdater
{
public:
	static constexpr std::string_view FileName = "definitions_mp.bin";

	/// `defs` is the live catalogue (may be null: nothing is applied then); `builtInVersion` the version of the
	/// definitions built into the client. Applies the saved set at once (TryUpdateDefinitions).
	DefinitionsUpdater(Zarnok::Definitions* defs, int32_t builtInVersion, std::filesystem::path dataDirectory);

	/// Version of the definitions now in the catalogue.
	int32_t DefinitionsVersion() const { return definitionsVersion; }
	/// The file the pushed set is kept in.
	const std::filesystem::path& DefinitionsPath() const { return definitionsPath; }

	/// Applies the saved set when it is newer than DefinitionsVersion (see the class comment for failures).
	void TryUpdateDefinitions();
	/// Replaces the file with `defsData` in MessagePack. False (logged) when it cannot be written.
	bool SaveDefinitions(const S::DefsData& defsData);
	/// True when the set is present, newer than DefinitionsVersion and not a version that already failed.
	bool IsDefsNewer(const std::optional<S::DefsData>& defsData) const;

	/// The set in `file`; std::nullopt when there is no file, or (logged as an error) when it cannot be read or
	/// is not exactly one encoded set.
	static std::optional<S::DefsData> ReadDefsData(const std::filesystem::path& file);

private:
	void Discard(std::string_view reason);

	Zarnok::Definitions* defs;
	std::filesystem::path definitionsPath;
	int32_t definitionsVersion;
	std::optional<int32_t> rejectedVersion;
};

} // namespace TavrikLib::SharedLogic
