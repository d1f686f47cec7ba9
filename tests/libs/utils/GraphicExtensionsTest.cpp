/*
 * Changes the alpha of an image twice and checks that red, green and blue keep their values,
 * including when the image becomes fully transparent.
 */
#include "libs/utils/ui/GraphicExtensions.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

namespace
{

TEST(GraphicExtensionsTest, SetAlphaKeepsTheColourChannels)
{
	// The app is created first because the image lives on a scene object.
	platform::core::HeadlessApp app;
	auto& image = platform::ui::CreateRect("Icon", nullptr).Object().AddComponent<platform::ui::Image>();
	image.SetColor({0.1f, 0.2f, 0.3f, 0.4f});
	OlvernLib::Extensions::GraphicExtensions::SetAlpha(image, 0.75f);
	EXPECT_EQ(image.GetColor(), (platform::math::Color{0.1f, 0.2f, 0.3f, 0.75f}));
	OlvernLib::Extensions::GraphicExtensions::SetAlpha(image, 0.0f);
	EXPECT_EQ(image.GetColor(), (platform::math::Color{0.1f, 0.2f, 0.3f, 0.0f}));
}

} // namespace
