/*
 * Turns page text into a parsed document whose root is known to be an array, and builds the error
 * that places a cell failure by row and member; both report through DefsFormatError.
 */
#include "shared_logic/modules/records/DefsParser.h"

namespace TavrikLib::ServerShared
{

Wire::JsonDocument DefsParser::ParsePage(std::string_view json)
{
	Wire::JsonDocument document;
	try
	{
		document = Wire::JsonDocument::Parse(json);
	}
	catch (const Wire::JsonError& error)
	{
		throw DefsFormatError(std::string("page is not valid JSON: ") + error.what());
	}
	if (document.View().Kind() != Wire::JsonKind::Array)
	{
		throw DefsFormatError("page is not a JSON array of rows");
	}
	return document;
}

// Rows count from 0, so a bad cell in the first row is reported as row 0; the cell reader's own
// message ends the text.
void DefsParser::FailMember(std::size_t index, std::string_view name, const std::exception& error)
{
	throw DefsFormatError("row " + std::to_string(index) + ", member " + std::string(name) + ": " + error.what());
}

} // namespace TavrikLib::ServerShared
