/*
 * Checks that a free-text note survives loading both as a standalone config asset and as a
 * component on an object built from a template. Each test writes JSON files under a temporary
 * root, loads them by path without the extension, and compares the text with its decoded form.
 * Escapes, a missing text and a text of the wrong type are covered too.
 */
#include "libs/utils/ReadMeAsset.h"
#include "libs/utils/ReadMeComponent.h"
#include "platform/core/ConfigAssets.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Instantiate.h"
#include "platform/core/LogCapture.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "tests/platform/core/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using OlvernLib::Tools::ReadMeAsset;
using OlvernLib::Tools::ReadMeComponent;
using platform::core::LogLevel;

// A note as design data writes it: several lines, a tab and a quote.
constexpr const char* NoteJson = R"("Spawn points:\n\t- north gate\n\t- \"old mill\"")";
// The raw literal above holds a backslash followed by n; here the compiler has already turned that
// pair into a line break. Comparing the two shows that the JSON escapes were decoded.
constexpr const char* NoteText = "Spawn points:\n\t- north gate\n\t- \"old mill\"";

class ReadMeTest : public platform::core::resource_testing::ResourceTest
{
protected:
	void SetUp() override
	{
		// The base fixture is set up before the types are registered.
		ResourceTest::SetUp();
		// Registering again is a no-op, not a duplicate-name assertion.
		ReadMeAsset::RegisterTypes();
		ReadMeAsset::RegisterTypes();
		ReadMeComponent::RegisterTypes();
		ReadMeComponent::RegisterTypes();
	}

	platform::core::resource_testing::TemporaryRoot root;
};

TEST_F(ReadMeTest, AssetDocumentsHoldTheNote)
{
	// NoteJson carries its own quotes, so it is spliced in as a complete JSON value.
	root.Write("Configs/Notes.json", std::string(R"({"type": "ReadMeAsset", "text": )") + NoteJson + "}");
	// Text is optional: leaving it out gives an empty note, not a failed load.
	root.Write("Configs/Empty.json", R"({"type": "OlvernLib.Tools.ReadMeAsset"})");
	root.Write("Configs/NumberNote.json", R"({"type": "ReadMeAsset", "text": 42})");

	std::shared_ptr<const ReadMeAsset> note = platform::core::ConfigAssets::Load<ReadMeAsset>("Configs/Notes");
	ASSERT_NE(note, nullptr);
	EXPECT_EQ(note->text, NoteText);
	std::shared_ptr<const ReadMeAsset> empty = platform::core::ConfigAssets::Load<ReadMeAsset>("Configs/Empty");
	ASSERT_NE(empty, nullptr) << "the full type name is accepted too";
	EXPECT_EQ(empty->text, "");

	// Capture starts after the two good loads, so the error found below belongs to the bad file.
	platform::core::LogCapture log;
	EXPECT_EQ(platform::core::ConfigAssets::Load<ReadMeAsset>("Configs/NumberNote"), nullptr);
	EXPECT_TRUE(log.Contains(LogLevel::Error, "Configs/NumberNote.json: field 'text'"))
		<< "a note that is not text is refused, naming the file and the field";
}

TEST_F(ReadMeTest, TemplateDocumentsPutTheNoteOnTheObject)
{
	platform::core::HeadlessApp app;
	root.Write("Prefabs/Annotated.json",
	           std::string(R"({"objects": [{"name": "Spawner", "components": [{"type": "ReadMeComponent", "text": )") +
	               NoteJson + "}]}]}");
	std::shared_ptr<const platform::core::ObjectTemplate> annotated =
		platform::core::Resources::Load<platform::core::ObjectTemplate>("Prefabs/Annotated");
	ASSERT_NE(annotated, nullptr);
	platform::core::SceneObject& spawner = platform::core::Instantiate(*annotated);
	const ReadMeComponent* note = spawner.GetComponent<ReadMeComponent>();
	ASSERT_NE(note, nullptr);
	EXPECT_EQ(note->text, NoteText);
	// This copies the live object instead of the template, so the component's text has to be
	// carried over by the object copy itself.
	EXPECT_EQ(platform::core::Instantiate(spawner).GetComponent<ReadMeComponent>()->text, NoteText)
		<< "copies keep the note";
}

} // namespace
