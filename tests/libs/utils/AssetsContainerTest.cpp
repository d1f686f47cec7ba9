/*
 * Checks how AssetsContainer maps asset types to path prefixes and loads assets through them. The
 * fixture registers a small base and derived type pair, which the prefix lookup test uses to show
 * that registration order decides the match. The loading test writes a real text file under a
 * temporary root and captures the log to check the message for a missing asset.
 */
#include "libs/utils/AssetsContainer.h"

#include "platform/core/LogCapture.h"
#include "platform/core/TextAsset.h"
#include "platform/runtime/TypeRegistry.h"
#include "tests/platform/core/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using platform::core::LogLevel;
using platform::core::TextAsset;

struct BaseArt
{
};
struct DerivedArt : BaseArt
{
};
struct OtherArt
{
};

class AssetsContainerTest : public platform::core::resource_testing::ResourceTest
{
protected:
	void SetUp() override
	{
		ResourceTest::SetUp();
		// SetUp runs before each test, but the types go into a registry shared by the process, so
		// the static limits registration to once.
		static const bool registered = []
		{
			platform::runtime::TypeRegistry::Register<BaseArt>("BaseArt", "Tests.Assets.BaseArt");
			// The declared base is what lets a lookup for DerivedArt match the prefix of BaseArt.
			platform::runtime::TypeRegistry::Register<DerivedArt>("DerivedArt", "Tests.Assets.DerivedArt")
				.Base<BaseArt>();
			return true;
		}();
		ASSERT_TRUE(registered);
	}

	platform::core::resource_testing::TemporaryRoot root;
	platform::core::LogCapture log;
	Zarnok::AssetsContainer assets;
};

TEST_F(AssetsContainerTest, TheFirstPrefixOfTheTypeOrOneOfItsBasesWins)
{
	EXPECT_EQ(assets.GetCachedPath<DerivedArt>(), "");
	assets.RegisterPath<BaseArt>("Base/");
	assets.RegisterPath<DerivedArt>("Derived/");
	// BaseArt was registered first and is a base of DerivedArt, so "Base/" wins over the exact but
	// later "Derived/".
	EXPECT_EQ(assets.GetCachedPath<DerivedArt>(), "Base/");
	EXPECT_EQ(assets.GetCachedPath<BaseArt>(), "Base/");
	EXPECT_EQ(assets.GetCachedPath<OtherArt>(), "");
	// Replacing keeps the entry's place.
	assets.RegisterPath<BaseArt>("Again/");
	EXPECT_EQ(assets.GetCachedPath<DerivedArt>(), "Again/");
}

TEST_F(AssetsContainerTest, LoadsUnderThePrefixAndNamesWhatIsMissing)
{
	root.Write("Texts/hello.txt", "hi");
	assets.RegisterPath<TextAsset>("Texts/");
	ASSERT_NE(assets.Get<TextAsset>("hello"), nullptr);
	EXPECT_EQ(assets.Get<TextAsset>("hello")->Text(), "hi");

	// Starts out non-null so that the check below proves a failed TryGet clears the caller's
	// pointer.
	std::shared_ptr<const TextAsset> found = std::make_shared<TextAsset>("stale", "stale");
	EXPECT_FALSE(assets.TryGet<TextAsset>("absent", found));
	EXPECT_EQ(found, nullptr);
	EXPECT_TRUE(log.Contains(
		LogLevel::Error, "There is no asset at path 'Resources/Texts/' with name 'absent' matching type 'TextAsset'"));
}

} // namespace
