#pragma once

#include "shared_logic/modules/records/JsonValue.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace S
{

/// The JSON form of CommandContainer::CommandData. In text mode the command data holds the record's JSON text, and
/// the envelope shows the record as a nested object; outside text mode the bytes are written in the default form
/// (Base64). Reading always goes through the converter and takes only an object, whose compact text becomes the
/// bytes, so command data written as a string cannot be read in either mode.
class CommandDataConverter
{
public:
	/// Text mode: the bytes parsed as JSON and written in place (null stays null); throws Wire::JsonError when they
	/// are not JSON. Otherwise the default form.
	static void WriteJson(Wire::JsonNode node, const std::optional<std::vector<uint8_t>>& data);
	/// The UTF-8 bytes of the object's compact JSON text; any other value throws Wire::JsonError "Unexpected token!".
	static void ReadJson(Wire::JsonView view, std::optional<std::vector<uint8_t>>& data);
};

} // namespace S
