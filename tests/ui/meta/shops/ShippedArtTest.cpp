/*
 * Loads the shipped sprite atlases and checks that each icon named by the premium item table and
 * each portrait named by the mercenary table has a sprite there.
 */
#include "platform/core/HeadlessApp.h"
#include "platform/core/Resources.h"
#include "tests/fixtures/ui/ProfileWorld.h"
#include "ui/framework/SpritesDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zarnok::UI::testing
{
namespace
{

/// The shipped atlas holds every picture the shops name: premium shop icons and mercenary portraits.
TEST(ShippedArt, EveryPremiumIconAndMercenaryPortraitHasASprite)
{
	platform::core::HeadlessApp app;
	const std::filesystem::path previousRoot = platform::core::Resources::Root();
	platform::core::Resources::SetRoot(SourceRoot() / "data");
	SpritesDatabase sprites;
	EXPECT_FALSE(sprites.LoadAtlases().empty());
	const Zarnok::Definitions definitions = ProfileWorld::LoadDefinitions();
	std::vector<std::string> names;
	for (const Zarnok::PremiumItemDef& item : definitions.PremiumItemDefs)
	{
		names.push_back(item.Icon);
	}
	for (const Zarnok::MercPersonalityDef& personality : definitions.MercPersonalityDefs)
	{
		names.push_back(personality.AvatarSprite);
	}
	// With empty tables the loop below would check nothing and still pass.
	ASSERT_GE(names.size(), 6u) << "the shipped premium items and mercenaries";
	// EXPECT does not stop the test, so one run reports each missing sprite by name.
	for (const std::string& name : names)
	{
		EXPECT_TRUE(sprites.Contains(name)) << "no sprite " << name << " (run tools/make_sprites.py)";
	}
	// A Contains that answered true to everything would satisfy the loop above, but not this line.
	EXPECT_FALSE(sprites.Contains("merc_nobody")) << "the check can fail";
	platform::core::Resources::SetRoot(previousRoot);
}

} // namespace
} // namespace Zarnok::UI::testing
