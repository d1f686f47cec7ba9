/*
 * Converts a profile's module map to and from JSON in which each module state is a nested object.
 * Writing parses the stored bytes into the node tree, and reading turns each nested object back
 * into compact text bytes, so a state's whitespace may change over a round trip.
 */
#include "shared_logic/engine/UserProfileModulesConverter.h"

#include "shared_logic/engine/Serializer.h"
#include "shared_logic/modules/records/JsonFormatter.h"

#include <string>
#include <string_view>

namespace S
{

void UserProfileModulesConverter::WriteJson(Wire::JsonNode node, const std::optional<ModulesMap>& modules)
{
	// A null map takes the default formatter even in text mode, since the loop below needs a map
	// to walk.
	if (!TavrikLib::UniversalSerializer::Serializer::IsTextMode() || !modules)
	{
		Wire::JsonFormatter<std::optional<ModulesMap>>::Write(node, modules);
		return;
	}
	node.SetObject();
	for (const auto& [name, state] : *modules)
	{
		Wire::JsonNode member = node.AddMember(name);
		if (state)
		{
			member.SetParsed(std::string_view(reinterpret_cast<const char*>(state->data()), state->size()));
		}
		else
		{
			member.SetNull();
		}
	}
}

void UserProfileModulesConverter::ReadJson(Wire::JsonView view, std::optional<ModulesMap>& modules)
{
	switch (view.Kind())
	{
		case Wire::JsonKind::Array:
			if (view.Size() != 0)
			{
				throw Wire::JsonError("Non-empty JSON array does not make a valid Dictionary!");
			}
			modules.emplace();
			return;
		case Wire::JsonKind::Null:
			modules.reset();
			return;
		case Wire::JsonKind::Object:
		{
			// Filled apart from the output, so a throw on a later member leaves the caller's map
			// as it was.
			ModulesMap result;
			for (size_t i = 0; i < view.Size(); ++i)
			{
				const Wire::JsonView state = view.MemberValue(i);
				if (state.Kind() != Wire::JsonKind::Object)
				{
					throw Wire::JsonError("Unexpected token!");
				}
				const std::string text = state.DumpCompact();
				result.Add(std::string(view.MemberName(i)), std::vector<uint8_t>(text.begin(), text.end()));
			}
			modules = std::move(result);
			return;
		}
		default:
			throw Wire::JsonError("Unexpected token!");
	}
}

} // namespace S
