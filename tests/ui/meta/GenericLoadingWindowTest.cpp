#include "ui/meta/GenericLoadingWindow.h"

#include "MetaTestSupport.h"
#include "platform/core/LogCapture.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "shared_logic/engine/localize_text/LocalizeText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace Zarnok::UI
{
namespace
{

/// The shipped template of the window, shown and hidden by the flow controller.
class GenericLoadingWindowTest : public testing::MetaFixture
{
protected:
	GenericLoadingWindowTest()
	{
		GenericLoadingWindow::RegisterTypes();
		TavrikLib::Localization::LocalizeText::RegisterTypes();
		const char* source = std::getenv("ZARNOK_SOURCE_DIR");
		// The base fixture has already written a CountingScreen template under this name, so the
		// copy must overwrite; a plain copy_file throws when the target exists.
		std::filesystem::copy_file(std::filesystem::path(source != nullptr ? source : ".") / "data" / "Screens" /
		                               "GenericLoadingWindow.json",
		                           scratch.Path() / "Screens" / "GenericLoadingWindow.json",
		                           std::filesystem::copy_options::overwrite_existing);
	}

	// Null both when no such screen is open and when its object lacks the window component.
	GenericLoadingWindow* Shown() const
	{
		const platform::core::Component* screen = gui->Find("GenericLoadingWindow");
		return screen != nullptr ? screen->Object().GetComponent<GenericLoadingWindow>() : nullptr;
	}

	platform::tween::TweenSystem tweens;
};

TEST_F(GenericLoadingWindowTest, TheShippedWindowShowsOnTheDialogLayerWithTheBaseFadeAndHides)
{
	platform::core::LogCapture log;
	flow->ShowLoading(true);
	GenericLoadingWindow* window = Shown();
	ASSERT_NE(window, nullptr) << "the shipped template holds the window";
	EXPECT_EQ(LayerOf("GenericLoadingWindow"), &GuiScreenType::Dialog);
	ASSERT_NE(window->Group(), nullptr);
	EXPECT_EQ(window->Group()->Alpha(), 0.0f) << "the screen base fades it in";
	// The alpha is compared exactly, so the 0.6 seconds must cover the whole fade.
	app.StepFor(0.6);
	EXPECT_EQ(window->Group()->Alpha(), 1.0f);
	EXPECT_EQ(log.Count(platform::core::LogLevel::Error), 0u);

	flow->ShowLoading(false);
	app.StepFor(0.6);
	EXPECT_EQ(LayerOf("GenericLoadingWindow"), nullptr);
}

} // namespace
} // namespace Zarnok::UI
