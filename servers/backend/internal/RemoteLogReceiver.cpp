/*
 * Turns the JSON body of a remote-log post into rows ready to be stored. Both parsers first check
 * the body and its array with the shared helpers, then convert the entries in order. The first bad
 * entry refuses the whole post, and problems are reported through the result's error text.
 */
#include "servers/backend/internal/RemoteLogReceiver.h"

#include <nlohmann/json.hpp>

namespace servers::backend::internal
{

namespace
{

using Json = nlohmann::json;

/// The optional string member `name`; false when present with another type.
bool ReadString(const Json& object, const char* name, std::string& out)
{
	const auto found = object.find(name);
	if (found == object.end() || found->is_null())
	{
		// An absent or null member leaves out untouched, so a row's field stays the empty string.
		return true;
	}
	if (!found->is_string())
	{
		return false;
	}
	out = found->get<std::string>();
	return true;
}

std::optional<Json> ParseObject(std::string_view json, std::string& error)
{
	// With exceptions switched off by the last argument, bad syntax yields a discarded value
	// instead of a throw.
	Json document = Json::parse(json, nullptr, false);
	if (document.is_discarded() || !document.is_object())
	{
		error = "the body is not a JSON object";
		return std::nullopt;
	}
	return document;
}

// The returned pointer points into object, so the caller must keep the document alive while it
// reads the array. An empty array is accepted and gives no rows.
const Json* ArrayMember(const Json& object, const char* name, std::string& error)
{
	const auto found = object.find(name);
	if (found == object.end() || !found->is_array())
	{
		error = std::string("\"") + name + "\" is not an array";
		return nullptr;
	}
	if (found->size() > MaxRemoteLogRows)
	{
		error = std::string("\"") + name + "\" holds more than " + std::to_string(MaxRemoteLogRows) + " entries";
		return nullptr;
	}
	return &*found;
}

RemoteLogParse Failed(std::string error)
{
	// Building a fresh result drops the rows gathered so far, so an error at message 5 does not
	// return messages 0 to 4.
	return {{}, std::move(error)};
}

} // namespace

RemoteLogParse ParseLogMessages(std::string_view json)
{
	RemoteLogParse parse;
	const std::optional<Json> document = ParseObject(json, parse.Error);
	if (!document)
	{
		return parse;
	}
	const Json* messages = ArrayMember(*document, "Messages", parse.Error);
	if (messages == nullptr)
	{
		return parse;
	}
	for (std::size_t index = 0; index < messages->size(); ++index)
	{
		const Json& message = (*messages)[index];
		const std::string where = "message " + std::to_string(index);
		if (!message.is_object())
		{
			return Failed(where + " is not an object");
		}
		RemoteLogRow row;
		row.Kind = "message";
		const auto text = message.find("Message");
		if (text == message.end() || !text->is_string())
		{
			return Failed(where + " has no text");
		}
		row.Message = text->get<std::string>();
		const auto level = message.find("Type");
		if (level != message.end() && !level->is_number_integer())
		{
			return Failed(where + ": \"Type\" is not an integer");
		}
		// A missing "Type" gives level 0, but a null one was refused above, unlike the text
		// members, where null counts as absent.
		row.Level = level != message.end() ? level->get<int64_t>() : 0;
		if (!ReadString(message, "Time", row.Time) || !ReadString(message, "Tag", row.Tag) ||
		    !ReadString(message, "PlayerId", row.PlayerId) || !ReadString(message, "Game", row.Game))
		{
			return Failed(where + ": a text member has another type");
		}
		parse.Rows.push_back(std::move(row));
	}
	return parse;
}

RemoteLogParse ParseEngineErrors(std::string_view json)
{
	RemoteLogParse parse;
	const std::optional<Json> document = ParseObject(json, parse.Error);
	if (!document)
	{
		return parse;
	}
	// The game is named once per post and copied into every row.
	std::string game;
	if (!ReadString(*document, "Game", game))
	{
		return Failed("\"Game\" is not a string");
	}
	const Json* errors = ArrayMember(*document, "Errors", parse.Error);
	if (errors == nullptr)
	{
		return parse;
	}
	for (std::size_t index = 0; index < errors->size(); ++index)
	{
		if (!(*errors)[index].is_string())
		{
			return Failed("error " + std::to_string(index) + " is not a string");
		}
		RemoteLogRow row;
		row.Kind = "engine-error";
		row.Game = game;
		row.Message = (*errors)[index].get<std::string>();
		parse.Rows.push_back(std::move(row));
	}
	return parse;
}

} // namespace servers::backend::internal
