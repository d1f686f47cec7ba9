#pragma once

#include "shared_logic/engine/ModulesMap.h"
#include "shared_logic/modules/records/JsonValue.h"

#include <optional>

namespace S
{

/// A JSON form of a profile's module map that shows each module state as a nested object. No record member uses
/// it; tools call it to write and read a module map as JSON. It writes in text mode only (outside text mode the
/// map is written in the default form, an object of Base64 strings) and always reads by the rules below.
class UserProfileModulesConverter
{
public:
	/// Text mode: an object with one property per module, in map order, whose value is the state's bytes parsed as
	/// JSON (null for a null map or state); throws Wire::JsonError when a state is not JSON.
	static void WriteJson(Wire::JsonNode node, const std::optional<ModulesMap>& modules);
	/// An empty array gives an empty map, null gives null, an object gives one entry per property whose value must
	/// be an object (stored as its compact JSON text). Throws Wire::JsonError: "Non-empty JSON array does not make a
	/// valid Dictionary!" for a non-empty array, "Unexpected token!" for anything else.
	static void ReadJson(Wire::JsonView view, std::optional<ModulesMap>& modules);
};

} // namespace S
