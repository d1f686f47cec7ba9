/*
 * Checks how a singleton asset is located, loaded and initialised from a JSON document written to
 * a temporary root. The instance is static and outlives each fixture, so the two tests use
 * separate types: one that gets a document and one that does not. Both types must be registered
 * before their instance is requested, which the fixture's SetUp ensures.
 */
#include "libs/utils/SingletonAsset.h"

#include "libs/utils/D.h"
#include "platform/core/ConfigAssets.h"
#include "platform/core/DocumentTypes.h"
#include "tests/platform/core/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class ShootingConfig : public SingletonAsset<ShootingConfig>
{
public:
	// Counts its calls so that a second initialisation of the same instance would show.
	void Initialize() override { ++Initializations; }

	// The default differs from the 30 and 12 in the documents, so a field that was not read would
	// be noticed.
	int rounds = 1;
	int Initializations = 0;
};

class CameraTuning : public SingletonAsset<CameraTuning>
{
};

class SingletonAssetTest : public platform::core::resource_testing::ResourceTest
{
protected:
	void SetUp() override
	{
		ResourceTest::SetUp();
		// SetUp runs before each test, but the static initialiser registers the types once per
		// process.
		static const bool registered = []
		{
			platform::core::DocumentTypes::RegisterConfigAsset<ShootingConfig>("ShootingConfig",
			                                                                   "Tests.Assets.ShootingConfig")
				.Field("rounds", &ShootingConfig::rounds);
			platform::core::DocumentTypes::RegisterConfigAsset<CameraTuning>("CameraTuning",
			                                                                 "Tests.Assets.CameraTuning");
			return true;
		}();
		ASSERT_TRUE(registered);
	}

	platform::core::resource_testing::TemporaryRoot root;
};

TEST_F(SingletonAssetTest, TheInstanceIsLoadedFromConfigsOnceAndInitialised)
{
	EXPECT_EQ(ShootingConfig::Path(), "Configs/ShootingConfig");
	root.Write("Configs/ShootingConfig.json", R"({"type": "ShootingConfig", "rounds": 30})");
	ShootingConfig& config = ShootingConfig::Instance();
	EXPECT_EQ(config.rounds, 30);
	EXPECT_EQ(&ShootingConfig::Instance(), &config);
	EXPECT_EQ(config.Initializations, 1);
	// The process's own copy: initialising it left the shared asset alone.
	EXPECT_EQ(platform::core::ConfigAssets::Load<ShootingConfig>("Configs/ShootingConfig")->Initializations, 0);

	root.Write("Configs/ShootingConfig.json", R"({"type": "ShootingConfig", "rounds": 12})");
	// Rewriting the document is not enough: the cache could still hand out the asset with 30
	// rounds. Load then replaces the instance with a new copy, whose own count starts at 0 and
	// reaches 1.
	platform::core::ConfigAssets::ClearCache();
	ShootingConfig::Load();
	EXPECT_EQ(ShootingConfig::Instance().rounds, 12);
	EXPECT_EQ(ShootingConfig::Instance().Initializations, 1);
}

TEST_F(SingletonAssetTest, AMissingAssetIsAnAssertionNamingThePath)
{
	try
	{
		// The lookup has to throw here; returning at all reaches FAIL, and an exception of another
		// type is not caught and fails the test as well.
		CameraTuning::Instance();
		FAIL() << "a missing asset gave an instance";
	}
	catch (const D::AssertionFailedException& error)
	{
		EXPECT_NE(std::string(error.what()).find("Missing configuration asset 'Configs/CameraTuning'"),
		          std::string::npos)
			<< error.what();
	}
}

} // namespace
