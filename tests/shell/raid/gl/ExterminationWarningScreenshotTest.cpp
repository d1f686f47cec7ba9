// The client on its shipped data and embedded room, drawn by the OpenGL renderer: in a new player's tutorial raid
// the extermination countdown announces its stage on the big warning line over the raid, shakes the camera and
// brightens the raid by its post-exposure.
#include "match/combat/control/CameraManager.h"
#include "match/combat/control/RaidPlayerSide.h"
#include "match/world/ExterminationManager.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/NetworkEntitiesManager.h"
#include "platform/core/EngineObject.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/room/RoomClient.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "shell/raid/GameplaySceneJoin.h"
#include "tests/fixtures/shell/ClientGlTest.h"
#include "ui/framework/widgets/WarningMessageWidget.h"
#include "ui/match/ExterminationWarningOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using platform::math::Color32;

class ExterminationWarningScreenshotTest : public Fixture::ClientGlTest
{
protected:
	ExterminationWarningScreenshotTest() : Fixture::ClientGlTest("zarnok extermination test", "zarnok-extermination") {}

	/// The tutorial raid's controller once it has loaded with the hero spawned, with the screen read after the UI;
	/// nullptr when it does not load.
	const Zarnok::GameplaySceneController* EnterTutorial()
	{
		platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
		const Zarnok::GameplaySceneController* raid = nullptr;
		const bool loaded = app->StepUntil(
			[&raid]
			{
				const auto switcher = Switcher();
				raid = switcher != nullptr
			               ? dynamic_cast<const Zarnok::GameplaySceneController*>(switcher->ActiveSceneController())
			               : nullptr;
				const auto* entities = platform::core::EngineObject::FindObjectOfType<Zarnok::NetworkEntitiesManager>();
				return raid != nullptr && !switcher->IsLoading() &&
			           raid->LoadStatus() == Zarnok::SceneLoadStatus::Success && entities != nullptr &&
			           entities->Entities().size() == 1;
			},
			3000);
		system->AddOverlayRenderer([this](platform::render::ScriptableRenderContext&)
		                           { shot = Fixture::ReadScreen(*system); });
		return loaded ? raid : nullptr;
	}

	void Keep(const char* name) const
	{
		if (const char* keep = std::getenv("ZARNOK_KEEP_SCREENSHOTS"); keep != nullptr && *keep != '\0' && shot)
		{
			const std::vector<std::uint8_t> bytes = shot->EncodeToPNG();
			std::filesystem::create_directories(keep);
			std::ofstream(std::filesystem::path(keep) / name, std::ios::binary)
				.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
		}
	}

	/// Pixels inside rect (rows from the bottom, as the shot) near the colour of the warning stage.
	int WarmPixelsIn(const platform::math::Rect& rect) const
	{
		int warm = 0;
		for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); y += 2)
		{
			for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); x += 2)
			{
				const Color32 pixel = shot->GetPixel(x, y);
				warm += pixel.r > 200 && pixel.g > 150 && pixel.g < 235 && pixel.b < 130 ? 1 : 0;
			}
		}
		return warm;
	}

	/// The summed channels of a grid of pixels over the lower half of the shot, where the raid shows.
	int BrightnessBelowTheLine() const
	{
		int sum = 0;
		for (int y = 0; y < Height / 2; y += 8)
		{
			for (int x = 0; x < Width; x += 8)
			{
				const Color32 pixel = shot->GetPixel(x, y);
				sum += pixel.r + pixel.g + pixel.b;
			}
		}
		return sum;
	}

	std::shared_ptr<platform::render::Texture2D> shot;
};

TEST_F(ExterminationWarningScreenshotTest, TheWarningStageShowsOverTheRaidAndThePreparationShakesTheCamera)
{
	const Zarnok::GameplaySceneController* raid = EnterTutorial();
	ASSERT_NE(raid, nullptr) << "a new player's tutorial raid";
	Zarnok::ExterminationManager* extermination = raid->Services().MapServices.Extermination;
	ASSERT_NE(extermination, nullptr);
	auto* overlay = platform::core::EngineObject::FindObjectOfType<Zarnok::ExterminationWarningOverlay>();
	ASSERT_NE(overlay, nullptr) << "the join puts the warning over the raid";
	platform::room::RoomClient& room = *raid->Services().Room;
	app->StepFor(0.5);
	Keep("zarnok-extermination-idle.png");
	ASSERT_NE(shot, nullptr);
	const platform::ui::Text& label = *overlay->Widget().GetComponent<platform::ui::Text>();
	const platform::math::Rect line =
		platform::ui::RectTransformUtility::PixelRect(*platform::ui::RectOf(overlay->Widget().Object()));
	EXPECT_LT(WarmPixelsIn(line), 20) << "nothing announced ten minutes before the end";

	// Ninety seconds before the end: the warning stage, in its yellow, with the whole seconds left.
	extermination->StartCountdown(room.RoomTime() + 91.0);
	app->StepFor(0.6);
	Keep("zarnok-extermination-warning.png");
	EXPECT_TRUE(extermination->ReachedWarningSpan());
	const std::string text = label.GetText();
	EXPECT_EQ(text.rfind("Extermination in ", 0), 0u) << text;
	EXPECT_NE(text.find(" s: reach an extraction zone"), std::string::npos) << text;
	const int seconds = std::atoi(text.c_str() + std::string("Extermination in ").size());
	EXPECT_GE(seconds, 80) << text; // the room clock runs on the server's time
	EXPECT_LE(seconds, 90) << text;
	EXPECT_EQ(label.FontSize(), 64) << "the stage's font size";
	EXPECT_GT(WarmPixelsIn(line), 150) << "the warning line is drawn in the stage's yellow";
	EXPECT_LT(line.y, Height * 0.75f) << "in the upper part of the screen";
	EXPECT_GT(line.y + line.height, Height * 0.6f);
	const Color32 middle = shot->GetPixel(Width / 2, Height / 4);
	EXPECT_FALSE(middle.r > 200 && middle.g > 150 && middle.b < 130) << "the raid shows below the line";
	const int brightnessBefore = BrightnessBelowTheLine();

	// Six seconds before the end the preparation effect shakes the match camera more and more.
	const auto* join = platform::core::EngineObject::FindObjectOfType<Zarnok::GameplaySceneJoin>();
	ASSERT_NE(join, nullptr);
	ASSERT_NE(join->PlayerSide(), nullptr);
	const Zarnok::CameraManager* camera = join->PlayerSide()->Camera();
	ASSERT_NE(camera, nullptr);
	const float restingShake = camera->CameraShakeAmplitude();
	// The stages follow the room's wall clock, the effect's curve the frames' game time: on a busy machine the
	// explosion would cut the preparation short before it shows, so none comes here.
	extermination->startTimeLeft_Explosion = -1.0f;
	extermination->StartCountdown(room.RoomTime() + 7.0);
	ASSERT_TRUE(app->StepUntil(
		[extermination] {
			return extermination->EffectValues().shakeAmplitude > 0.05f &&
		           extermination->EffectValues().postExposure > 0.5f;
		},
		600));
	ASSERT_EQ(extermination->RunningEffect(), Zarnok::ExterminationManager::Effect::Prepare);
	EXPECT_GT(extermination->EffectValues().shakeAmplitude, 0.0f);
	EXPECT_FLOAT_EQ(camera->CameraShakeAmplitude(), extermination->EffectValues().shakeAmplitude);
	EXPECT_FLOAT_EQ(camera->CameraShakeFrequency(), extermination->EffectValues().shakeFrequency);
	EXPECT_NE(camera->CameraShakeAmplitude(), restingShake);
	EXPECT_FLOAT_EQ(extermination->EffectValues().faderAlpha, 0.0f) << "the fader's own curve runs at the explosion";
	EXPECT_FLOAT_EQ(overlay->Fader().Alpha(),
	                Zarnok::ExterminationWarningOverlay::ExposureVeilAlpha(extermination->EffectValues().postExposure))
		<< "the post-exposure brightens the raid through the white fader";
	EXPECT_GT(overlay->Fader().Alpha(), 0.25f);
	app->Step();
	Keep("zarnok-extermination-prepare.png");
	EXPECT_GT(BrightnessBelowTheLine(), brightnessBefore + brightnessBefore / 5) << "the raid shows brighter";

	// A real extermination's explosion whites the screen out through the fader (started early here, so that the
	// hero lives through the test).
	extermination->isFake = false;
	extermination->startTimeLeft_Explosion = 50.0f;
	extermination->StartCountdown(room.RoomTime() + 41.0);
	ASSERT_TRUE(app->StepUntil([overlay] { return overlay->Fader().Alpha() > 0.9f; }, 600));
	EXPECT_EQ(extermination->RunningEffect(), Zarnok::ExterminationManager::Effect::Explosion);
	EXPECT_FLOAT_EQ(overlay->Fader().Alpha(), std::max(extermination->EffectValues().faderAlpha,
	                                                   Zarnok::ExterminationWarningOverlay::ExposureVeilAlpha(
														   extermination->EffectValues().postExposure)));
	app->Step();
	Keep("zarnok-extermination-explosion.png");
	const Color32 flash = shot->GetPixel(Width / 4, Height / 4);
	EXPECT_GT(flash.r, 220);
	EXPECT_GT(flash.g, 220);
	EXPECT_GT(flash.b, 220) << "the white fader covers the raid";
	EXPECT_FALSE(extermination->HasFired());
}

TEST_F(ExterminationWarningScreenshotTest, TheLastStagesLineGoesWithTheRaidsEnd)
{
	const Zarnok::GameplaySceneController* raid = EnterTutorial();
	ASSERT_NE(raid, nullptr) << "a new player's tutorial raid";
	Zarnok::ExterminationManager* extermination = raid->Services().MapServices.Extermination;
	auto* overlay = platform::core::EngineObject::FindObjectOfType<Zarnok::ExterminationWarningOverlay>();
	ASSERT_TRUE(extermination != nullptr && overlay != nullptr);
	platform::room::RoomClient& room = *raid->Services().Room;
	// The last stage (the fatal one, or the cancel one of the tutorial's fake) has no exit: its line would stay.
	extermination->startTimeLeft_Explosion = -1.0f;
	extermination->startTimeLeft_Prepare = -1.0f;
	extermination->StartCountdown(room.RoomTime() + 25.0);
	app->StepFor(0.6);
	const platform::ui::Text& label = *overlay->Widget().GetComponent<platform::ui::Text>();
	ASSERT_TRUE(overlay->Widget().Object().ActiveInHierarchy());
	ASSERT_FALSE(label.GetText().empty()) << "the last stage is announced";
	const platform::math::Color stage = label.GetColor();
	const auto near = [&stage](Color32 pixel)
	{
		return std::abs(pixel.r - stage.r * 255.0f) < 40.0f && std::abs(pixel.g - stage.g * 255.0f) < 40.0f &&
		       std::abs(pixel.b - stage.b * 255.0f) < 40.0f;
	};

	raid->Services().Players->SuicideLocalHero();
	ASSERT_TRUE(app->StepUntil([raid] { return raid->MatchEnded(); }, 600));
	app->StepFor(0.5);
	Keep("zarnok-extermination-raid-ended.png");
	EXPECT_FALSE(overlay->Widget().Object().ActiveInHierarchy()) << "the line goes with the raid";
	const platform::math::Rect line =
		platform::ui::RectTransformUtility::PixelRect(*platform::ui::RectOf(overlay->Widget().Object()));
	int drawn = 0;
	for (int y = static_cast<int>(line.y); y < static_cast<int>(line.y + line.height); y += 2)
	{
		for (int x = static_cast<int>(line.x); x < static_cast<int>(line.x + line.width); x += 2)
		{
			const Color32 pixel = shot->GetPixel(x, y);
			drawn += near(pixel) ? 1 : 0;
		}
	}
	EXPECT_LT(drawn, 20) << "nothing of the stage's colour is left where the line was";
}

} // namespace
