/*
 * Checks that registering a catalogue lets a container serve its row tables, id dictionary and
 * settings by type, and tables by page name too. The served pointers refer to members inside the
 * catalogue rather than to copies. The test therefore follows one such pointer through a pushed
 * update and through the release of the test's own reference.
 */
#include "shared_logic/engine/RegisterDefsInContainer.h"

#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using DependencyInjectionCore::Container;

TEST(RegisterDefsInContainer, ServesEachTableByTypeAndPageAndFollowsAPushedSet)
{
	auto definitions = std::make_shared<Zarnok::Definitions>();
	definitions->ItemDefs.push_back({});
	definitions->ItemDefs.back().Id = "Shipped";
	// Runs after the row is added, so that the lookup by id can include "Shipped".
	definitions->OnAfterDeserialize();
	Container container;
	// Makes a failed resolve throw here instead of surfacing later as a null pointer.
	container.ThrowOnResolveErrors = true;
	TavrikLib::SharedLogicBase::RegisterDefsInContainer(definitions, container);

	const auto items = container.Resolve<std::vector<Zarnok::ItemDef>>();
	ASSERT_NE(items, nullptr);
	EXPECT_EQ(items.get(), &definitions->ItemDefs);
	EXPECT_EQ(container.Resolve<std::vector<Zarnok::ItemDef>>(std::string("Items")), items) << "also by page name";
	EXPECT_EQ(container.Resolve<std::vector<Zarnok::CraftDef>>(std::string("Craft")).get(), &definitions->CraftDefs);
	const auto dictionary = container.Resolve<Zarnok::DefDict<Zarnok::ItemDef>>();
	ASSERT_NE(dictionary, nullptr);
	EXPECT_TRUE(dictionary->Contains("Shipped"));
	EXPECT_EQ(container.Resolve<Zarnok::CommonSettings>().get(), &definitions->CommonSettings);

	// A pushed set replaces the tables in place: what the container serves is the catalogue's current rows.
	S::DefsData pushed;
	pushed.PageName = std::vector<std::string>{"Items"};
	pushed.Json = std::vector<std::string>{R"([{"Id": "PushedA"}, {"Id": "PushedB"}])"};
	pushed.Version = 2;
	TavrikLib::SharedLogic::DefinitionsUtils::UpdateDefinitions(pushed, *definitions);
	ASSERT_EQ(container.Resolve<std::vector<Zarnok::ItemDef>>()->size(), 2u);
	EXPECT_TRUE(container.Resolve<Zarnok::DefDict<Zarnok::ItemDef>>()->Contains("PushedB"));

	// What was handed out keeps the catalogue alive.
	const std::weak_ptr<Zarnok::Definitions> catalogue = definitions;
	definitions.reset();
	EXPECT_FALSE(catalogue.expired());
	// This pointer was resolved before the push, yet it sees the new first row: the vector object
	// stayed where it was and only its contents changed.
	EXPECT_EQ(items->at(0).Id, "PushedA");
}

} // namespace
