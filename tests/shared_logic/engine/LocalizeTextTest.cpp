/*
 * Checks that a label component writes the localized value of its key into the text element on the
 * same scene object, and writes it again when the locale changes. The fixture registers one
 * localization instance in the process-wide container, and the tests switch locales on that same
 * instance. Since the container is global, the fixture clears it before registering and again on
 * teardown.
 */
#include "shared_logic/engine/localize_text/LocalizeText.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/LocalizationData.h"
#include "shell/core/ContainerHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using DependencyInjectionCore::ContainerHolder;
using TavrikLib::Localization::ILocalization;
using TavrikLib::Localization::LocalizationData;
using TavrikLib::Localization::LocalizeText;
using TavrikLib::Localization::ZarnokLocalizationData;

class LocalizeTextTest : public ::testing::Test
{
protected:
	LocalizeTextTest()
	{
		ContainerHolder::SetContainer(nullptr);
		TavrikLib::SharedLogic::Defs::LocalizationDef hello;
		hello.Id = "Hello";
		hello.en_US = "Hello";
		hello.ru_RU = "Privet";
		localization = LocalizationData::Create<ZarnokLocalizationData>({hello}, preferences,
		                                                                platform::core::SystemLanguage::English);
		ContainerHolder::Container().RegisterInstance<ILocalization, ZarnokLocalizationData>(localization);
	}
	// Clears the container so that a later test cannot resolve this fixture's localization.
	~LocalizeTextTest() override { ContainerHolder::SetContainer(nullptr); }

	platform::core::HeadlessApp app;
	platform::core::Preferences preferences;
	std::shared_ptr<ZarnokLocalizationData> localization;
};

TEST_F(LocalizeTextTest, FillsItsObjectsTextAndFollowsTheLocale)
{
	platform::core::SceneObject& object = platform::core::SceneObject::Create("Label");
	platform::ui::Text& text = object.AddComponent<platform::ui::Text>();
	LocalizeText& label = object.AddComponent<LocalizeText>();
	label.SetKey("Hello");
	EXPECT_EQ(text.GetText(), "Hello");
	localization->SetCurrentLocale("ru_RU");
	EXPECT_EQ(text.GetText(), "Privet") << "re-rendered on the locale change";
	// A key without a row falls back to the key itself, so "Missing" is shown as it stands.
	label.SetKey("Missing");
	EXPECT_EQ(text.GetText(), "Missing");

	platform::core::EngineObject::Destroy(label);
	app.Step();
	// A label still listening would overwrite this with its last key, "Missing", on the locale
	// change below.
	text.SetText("kept");
	localization->SetCurrentLocale("en_US");
	EXPECT_EQ(text.GetText(), "kept") << "a destroyed component no longer listens";
}

TEST_F(LocalizeTextTest, WithoutATextElementALocaleChangeDoesNothing)
{
	platform::core::SceneObject& object = platform::core::SceneObject::Create("Empty");
	LocalizeText& label = object.AddComponent<LocalizeText>();
	label.SetKey("Hello");
	localization->SetCurrentLocale("ru_RU");
	// The label does not add a text element of its own, and its key survives the locale change.
	EXPECT_EQ(object.GetComponent<platform::ui::Text>(), nullptr);
	EXPECT_EQ(label.Key(), "Hello");
}

} // namespace
