/*
 * Compares the text of generated C++ id tables with expected output. A test fills a Definitions
 * catalogue, chooses collections through Types and optionally a namespace, then calls Generate,
 * which returns the header as a string or throws invalid_argument. The last test checks the list
 * of collection names on offer.
 */
#include "tools/definition_ids/DefinitionsIdGenerator.h"

#include "platform/runtime/Files.h"
#include "shared_logic/engine/definitions/DefinitionsIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace
{

using Zarnok::DefinitionsIdGenerator;

Zarnok::ItemDef Item(std::string_view id)
{
	Zarnok::ItemDef item;
	item.Id = std::string(id);
	return item;
}

// The checked-in table is what the generator writes for its item list.
TEST(DefinitionsIdGenerator, WritesTheCheckedInItemTableFromItsItems)
{
	Zarnok::Definitions definitions;
	// The ids compiled in from the header are fed back to the generator, so its output must
	// reproduce that header character for character. A hand edit or a change of format breaks the
	// equality.
	for (std::string_view id : Zarnok::DefinitionsIds::ItemDefs::Collection)
	{
		definitions.ItemDefs.push_back(Item(id));
	}
	DefinitionsIdGenerator generator;
	generator.Types = {"ItemDefs"};
	// Without the variable the path is relative to the working directory, which then has to be the
	// source root.
	const char* root = std::getenv("ZARNOK_SOURCE_DIR");
	const std::optional<std::string> checkedIn =
		platform::runtime::ReadAllText(std::filesystem::path(root != nullptr ? root : ".") / "shared_logic" / "engine" /
	                                   "definitions" / "DefinitionsIds.h");
	ASSERT_TRUE(checkedIn.has_value());
	EXPECT_EQ(generator.Generate(definitions), *checkedIn);
}

TEST(DefinitionsIdGenerator, OneGroupPerChosenCollectionInTheChosenNamespace)
{
	Zarnok::Definitions definitions;
	definitions.ItemDefs = {Item("Currency_Soft")};
	definitions.MapDefs.emplace_back().Id = "Map_Factory";
	DefinitionsIdGenerator generator;
	generator.Namespace = "Tools";
	// MapDefs comes last in the catalogue but is named first here, so the position check below
	// proves that groups follow the order of Types.
	generator.Types = {"MapDefs", "ItemDefs"};
	const std::string text = generator.Generate(definitions);
	const std::size_t maps = text.find("\tstruct MapDefs\n");
	const std::size_t items = text.find("\tstruct ItemDefs\n");
	ASSERT_NE(maps, std::string::npos) << text;
	ASSERT_NE(items, std::string::npos) << text;
	EXPECT_LT(maps, items);
	EXPECT_NE(text.find("std::array<std::string_view, 1> Collection = {\n\t\t\t\"Map_Factory\",\n\t\t};"),
	          std::string::npos)
		<< text;
	EXPECT_NE(text.find("namespace Tools\n{"), std::string::npos);
	EXPECT_NE(text.find("} // namespace Tools\n"), std::string::npos);
}

TEST(DefinitionsIdGenerator, RefusesUnknownCollectionsRowsWithoutIdsAndIdsThatBreakALiteral)
{
	Zarnok::Definitions definitions;
	DefinitionsIdGenerator generator;
	// The first name does not exist and the second is a collection whose rows have no ids. Both
	// are refused even though the catalogue is empty.
	for (const char* type : {"NoSuchDefs", "ProductComponentDefs"})
	{
		generator.Types = {type};
		EXPECT_THROW(generator.Generate(definitions), std::invalid_argument) << type;
	}
	generator.Types = {"ItemDefs"};
	// A quote would end the generated string literal, a backslash would start an escape and a line
	// break would split it.
	for (const char* id : {"Say \"hi\"", "back\\slash", "new\nline"})
	{
		definitions.ItemDefs = {Item(id)};
		EXPECT_THROW(generator.Generate(definitions), std::invalid_argument) << id;
	}
}

TEST(DefinitionsIdGenerator, OffersEveryListOfTheCatalogueInDeclarationOrder)
{
	const std::vector<std::string> names = DefinitionsIdGenerator::CollecionsNamesGetter(Zarnok::Definitions{});
	// The count is exact, so adding or removing a list in the catalogue means updating it here.
	ASSERT_EQ(names.size(), 47u);
	EXPECT_EQ(names.front(), "CommonSettingsDefs");
	EXPECT_EQ(names.back(), "MapDefs");
	EXPECT_NE(std::find(names.begin(), names.end(), "ItemDefs"), names.end());
}

} // namespace
