/*
 * Converts the record to and from JSON text through its JsonFormatter, holding the parsed tree in
 * a JsonDocument.
 */
#include "backend/protocol/HashMismatchInfo.h"

#include "shared_logic/modules/records/JsonValue.h"

namespace S
{

std::string ToJson(const HashMismatchInfo& info)
{
	Wire::JsonDocument document;
	Wire::JsonFormatter<HashMismatchInfo>::Write(document.Root(), info);
	return document.DumpCompact();
}

std::optional<HashMismatchInfo> HashMismatchInfoFromJson(std::string_view json)
{
	// Parsing and reading share one handler, so a JsonError from either becomes nullopt; other
	// exceptions still reach the caller.
	try
	{
		const Wire::JsonDocument document = Wire::JsonDocument::Parse(json);
		HashMismatchInfo info;
		Wire::JsonFormatter<HashMismatchInfo>::Read(document.View(), info);
		return info;
	}
	catch (const Wire::JsonError&)
	{
		return std::nullopt;
	}
}

} // namespace S
