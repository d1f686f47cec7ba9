/*
 * Carries a LocalizedMessage through the generic envelope as JSON bytes; both directions use the
 * same JsonFormatter, which keeps writing and reading in step.
 */
#include "backend/server_shared/LocalizedMessage.h"

#include "platform/runtime/TextEncoding.h"
#include "shared_logic/modules/records/JsonValue.h"

namespace TavrikLib::ServerShared
{

S::ServerMessage LocalizedMessageHelper::ToServerMessage(const LocalizedMessage& message)
{
	Wire::JsonDocument document;
	Wire::JsonFormatter<LocalizedMessage>::Write(document.Root(), message);
	const std::string json = document.DumpCompact();
	return {std::vector<uint8_t>(json.begin(), json.end()), "LocalizedMessage"};
}

std::optional<LocalizedMessage> LocalizedMessageHelper::FromServerMessage(const S::ServerMessage& message)
{
	// Must precede the view below, which dereferences Data.
	if (!message.Data)
	{
		return std::nullopt;
	}
	const std::string_view text(reinterpret_cast<const char*>(message.Data->data()), message.Data->size());
	if (!platform::runtime::IsValidUtf8(text))
	{
		return std::nullopt;
	}
	// Parsing and field reading share one handler, so malformed JSON and mismatched content both
	// yield std::nullopt; exceptions other than JsonError reach the caller.
	try
	{
		const Wire::JsonDocument document = Wire::JsonDocument::Parse(text);
		LocalizedMessage result;
		Wire::JsonFormatter<LocalizedMessage>::Read(document.View(), result);
		return result;
	}
	catch (const Wire::JsonError&)
	{
		return std::nullopt;
	}
}

} // namespace TavrikLib::ServerShared
