/*
 * Embeds command bytes in JSON as a nested value in text mode, leaves them to the default
 * formatter otherwise, and rebuilds them from a nested object when reading.
 */
#include "shared_logic/engine/CommandDataConverter.h"

#include "shared_logic/engine/Serializer.h"
#include "shared_logic/modules/records/JsonFormatter.h"

#include <string_view>

namespace S
{

void CommandDataConverter::WriteJson(Wire::JsonNode node, const std::optional<std::vector<uint8_t>>& data)
{
	// Absent data takes this branch in both modes, so the dereference below has a value.
	if (!TavrikLib::UniversalSerializer::Serializer::IsTextMode() || !data)
	{
		Wire::JsonFormatter<std::optional<std::vector<uint8_t>>>::Write(node, data);
		return;
	}
	node.SetParsed(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

void CommandDataConverter::ReadJson(Wire::JsonView view, std::optional<std::vector<uint8_t>>& data)
{
	if (view.Kind() != Wire::JsonKind::Object)
	{
		throw Wire::JsonError("Unexpected token!");
	}
	const std::string text = view.DumpCompact();
	data.emplace(text.begin(), text.end());
}

} // namespace S
