/*
 * Exercises loading by extensionless path below the current root, for single assets, whole
 * folders, packaged files and requests that finish on a later frame. The fixture fills a temporary
 * root with one small file per case, and the tests compare both the returned asset and the logged
 * message. The root and the asset cache are process-wide: constructing a TemporaryRoot changes the
 * root at once, so a test that makes a second one has to set the first back before it loads from
 * it.
 */
#include "platform/core/Resources.h"

#include "DocumentTestTypes.h"
#include "ResourceTestSupport.h"
#include "platform/core/LogCapture.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SoundAsset.h"
#include "platform/core/TextAsset.h"
#include "platform/core/TextureAsset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace platform::core
{
namespace
{

using resource_testing::EngineScope;
using resource_testing::TemporaryRoot;

// A PNG header of a width x height image (signature and IHDR chunk; the pixels are not needed here).
std::string PngHeader(uint8_t width, uint8_t height)
{
	// The parts with zero bytes are built with an explicit length, since a plain literal would end
	// at its first zero.
	std::string bytes = "\x89PNG\r\n\x1A\n";
	// The chunk length 0x0D is 13: four bytes of width, four of height and the five that follow
	// them.
	bytes += std::string("\0\0\0\x0D", 4) + "IHDR";
	// PNG stores sizes as four bytes, highest first. Three zeros and one byte limit this helper to
	// 255 a side: a width of 32 becomes 00 00 00 20.
	bytes += std::string("\0\0\0", 3) + static_cast<char>(width) + std::string("\0\0\0", 3) + static_cast<char>(height);
	// The last four bytes stand where the chunk's CRC goes and are left zero, so the header serves
	// only readers that do not verify it.
	bytes += std::string("\x08\x06\0\0\0", 5) + std::string("\0\0\0\0", 4);
	return bytes;
}

// The length of 16 counts the zero bytes too: RIFF, a four-byte size, WAVE and "fmt " with its
// trailing space.
const std::string Wav = std::string("RIFF\x24\0\0\0WAVEfmt ", 16);

class ResourcesTest : public resource_testing::ResourceTest
{
protected:
	// The root member is constructed before SetUp runs, so it is already the current root when the
	// base class clears the caches and the files are written.
	void SetUp() override
	{
		ResourceTest::SetUp();
		resource_testing::RegisterDocumentTestTypes();
		root.Write("Texts/hello.txt", "hello");
		root.Write("Texts/data.json", R"({"any": "json"})");
		root.Write("Images/icon.png", PngHeader(32, 16));
		root.Write("Images/fake.png", "not a png at all, just text");
		root.Write("Sounds/beep.wav", Wav);
		root.Write("Prefabs/Thing.json", R"({"objects": [{"name": "Thing"}]})");
		root.Write("Configs/Setting.json", R"({"type": "OtherConfig", "scale": 2})");
	}

	TemporaryRoot root;
};

TEST_F(ResourcesTest, LoadsEachKindFromItsExtension)
{
	auto text = Resources::Load<TextAsset>("Texts/hello");
	ASSERT_NE(text, nullptr);
	EXPECT_EQ(text->Text(), "hello");
	// Path is the requested path without an extension, and Name is its last segment.
	EXPECT_EQ(text->Path(), "Texts/hello");
	EXPECT_EQ(text->Name(), "hello");
	auto json = Resources::Load<TextAsset>("Texts/data");
	ASSERT_NE(json, nullptr) << "a .json file is a text asset too";
	EXPECT_EQ(json->Text(), R"({"any": "json"})");
	auto icon = Resources::Load<TextureAsset>("Images/icon");
	ASSERT_NE(icon, nullptr);
	EXPECT_EQ(icon->Width(), 32);
	EXPECT_EQ(icon->Height(), 16);
	auto beep = Resources::Load<SoundAsset>("Sounds/beep");
	ASSERT_NE(beep, nullptr);
	EXPECT_EQ(beep->Bytes().size(), Wav.size());
	auto thing = Resources::Load<ObjectTemplate>("Prefabs/Thing");
	ASSERT_NE(thing, nullptr);
	EXPECT_EQ(thing->Root().name, "Thing");
}

TEST_F(ResourcesTest, OtherKindsAndBrokenFilesGiveNone)
{
	struct Case
	{
		std::string path;
		ResourceKind kind;
		LogLevel level;
		std::string fragment;
	};
	// The level depends on the reason: asking for the wrong kind of an existing resource is a
	// warning, while broken content or a refused path is an error. The three kinds of .json file
	// are told apart by content, since their extension is the same.
	const Case cases[] = {
		{"Prefabs/Thing", ResourceKind::Texture, LogLevel::Warning,
	     "'Prefabs/Thing' is a template (.json), not a texture"},
		{"Images/icon", ResourceKind::Template, LogLevel::Warning, "'Images/icon' is a texture (.png), not a template"},
		{"Sounds/beep", ResourceKind::Text, LogLevel::Warning, "is a sound (.wav), not a text"},
		{"Configs/Setting", ResourceKind::Template, LogLevel::Warning, "is a configuration asset, not a template"},
		{"Texts/data", ResourceKind::Template, LogLevel::Warning, "is a JSON document, not a template"},
		{"Images/fake", ResourceKind::Texture, LogLevel::Error, "'Images/fake' is not a valid texture file"},
		{"Prefabs/../Prefabs/Thing", ResourceKind::Template, LogLevel::Error, "refused path"},
		{"/etc/hostname", ResourceKind::Text, LogLevel::Error, "it is absolute"},
		{"Texts//hello", ResourceKind::Text, LogLevel::Error, "it has an empty segment"},
		{"Texts/he*llo", ResourceKind::Text, LogLevel::Error, "character outside"},
	};
	for (const Case& entry : cases)
	{
		// A new capture for each case, so a message from an earlier case cannot satisfy this one.
		LogCapture log;
		EXPECT_EQ(Resources::Load(entry.path, entry.kind), nullptr) << entry.path;
		EXPECT_TRUE(log.Contains(entry.level, entry.fragment)) << entry.path;
	}
	LogCapture log;
	EXPECT_EQ(Resources::Load<TextAsset>("Texts/absent"), nullptr);
	EXPECT_EQ(log.Messages().size(), 0u) << "an absent resource is no error: callers report it their way";
}

TEST_F(ResourcesTest, LinksOutOfTheRootAreNotFollowed)
{
	TemporaryRoot outside;
	outside.Write("secret.txt", "secret");
	std::filesystem::create_symlink(outside.Path() / "secret.txt", root.Path() / "Texts" / "secret.txt");
	std::filesystem::create_symlink(outside.Path(), root.Path() / "Texts" / "outside");
	// Constructing "outside" made it the current root; without this line the loads below would
	// search there.
	Resources::SetRoot(root.Path());

	EXPECT_EQ(Resources::Load<TextAsset>("Texts/secret"), nullptr);
	EXPECT_EQ(Resources::Load<TextAsset>("Texts/outside/secret"), nullptr);
	std::vector<std::string> paths;
	for (const auto& text : Resources::LoadAll<TextAsset>("Texts"))
	{
		paths.push_back(text->Path());
	}
	EXPECT_EQ(paths, (std::vector<std::string>{"Texts/data", "Texts/hello"}));
}

TEST_F(ResourcesTest, LoadAllGivesTheKindUnderAFolderInOrdinalPathOrder)
{
	// b.txt and B.txt need a file system that tells case apart; otherwise the second write would
	// replace the first and the expected list would be one short.
	for (std::string name : {"Items/b.txt", "Items/B.txt", "Items/a.txt", "Items/sub/c.txt", "Items/Z.json",
	                         "Items/_under.txt", "Items/bad name!.txt", "Items/z.png", "Other/x.txt"})
	{
		root.Write(name, "item");
	}
	root.Write("Items/Prefab.json", R"({"objects": [{"name": "P"}]})");
	LogCapture log;
	std::vector<std::string> paths;
	for (const auto& text : Resources::LoadAll<TextAsset>("Items"))
	{
		paths.push_back(text->Path());
	}
	// Order is by byte value, so capitals come before the underscore and the underscore before
	// small letters: B, P, Z, _, a, b, s. Prefab is listed because a .json file also loads as
	// text, and z.png is left out.
	EXPECT_EQ(paths, (std::vector<std::string>{"Items/B", "Items/Prefab", "Items/Z", "Items/_under", "Items/a",
	                                           "Items/b", "Items/sub/c"}));
	EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Items/bad name!.txt': its name fails the path check"));

	std::vector<std::string> templates;
	// An empty folder path searches the whole root, so templates from two folders turn up.
	for (const auto& found : Resources::LoadAll<ObjectTemplate>(""))
	{
		templates.push_back(found->Path());
	}
	EXPECT_EQ(templates, (std::vector<std::string>{"Items/Prefab", "Prefabs/Thing"}))
		<< "JSON files of other kinds are left out";
	EXPECT_TRUE(Resources::LoadAll<TextAsset>("Missing").empty());
	EXPECT_TRUE(Resources::LoadAll<TextAsset>("../Items").empty());
}

TEST_F(ResourcesTest, CachesByPathUntilTheRootChanges)
{
	auto first = Resources::Load<TextAsset>("Texts/hello");
	root.Write("Texts/hello.txt", "changed on disk");
	auto second = Resources::Load<TextAsset>("Texts/hello");
	// The pointers are equal, so the second load came from the cache and did not see the new text
	// on disk.
	EXPECT_EQ(first, second);
	EXPECT_EQ(second->Text(), "hello");

	// Becomes the current root on construction, which drops the cached hello.
	TemporaryRoot other;
	other.Write("Texts/hello.txt", "other root");
	EXPECT_EQ(Resources::Load<TextAsset>("Texts/hello")->Text(), "other root");
	Resources::SetRoot(root.Path());
	auto reloaded = Resources::Load<TextAsset>("Texts/hello");
	// "first" is still held, so its address cannot be reused and unequal pointers prove a new
	// load.
	EXPECT_NE(reloaded, first);
	EXPECT_EQ(reloaded->Text(), "changed on disk");
	EXPECT_EQ(first->Text(), "hello") << "holders keep what they loaded";
}

TEST_F(ResourcesTest, ReadsPackagedFilesByName)
{
	// Packaged files live in the "packaged" folder of the root; the explicit length keeps the zero
	// byte in the middle.
	root.Write("packaged/blob.bin", std::string("\x01\x00\x02", 3));
	std::optional<std::vector<uint8_t>> bytes = Resources::ReadPackaged("blob.bin");
	ASSERT_TRUE(bytes);
	EXPECT_EQ(*bytes, (std::vector<uint8_t>{1, 0, 2}));
	EXPECT_FALSE(Resources::ReadPackaged("missing.bin"));
	// Starts after the missing file was tried, so the two errors counted are those of the refused
	// names. A name with a folder in it is refused even when it does not climb out.
	LogCapture log;
	EXPECT_FALSE(Resources::ReadPackaged("../Texts/hello.txt"));
	EXPECT_FALSE(Resources::ReadPackaged("sub/blob.bin"));
	EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(ResourcesTest, LoadAsyncCompletesOnALaterFrame)
{
	EngineScope engine;
	std::vector<std::string> delivered;
	// Neither callback runs inside LoadAsync while an engine is current; both wait for the next
	// Step.
	auto found = Resources::LoadAsync<TextAsset>("Texts/hello", [&](std::shared_ptr<const TextAsset> text)
	                                             { delivered.push_back(text != nullptr ? text->Text() : "none"); });
	auto missing = Resources::LoadAsync<TextAsset>("Texts/absent", [&](std::shared_ptr<const TextAsset> text)
	                                               { delivered.push_back(text ? "some" : "none"); });
	EXPECT_FALSE(found->IsDone());
	EXPECT_TRUE(delivered.empty());

	engine.Step();
	EXPECT_TRUE(found->Succeeded());
	ASSERT_NE(found->Asset(), nullptr);
	EXPECT_EQ(found->Asset()->Kind(), ResourceKind::Text);
	EXPECT_TRUE(missing->IsDone());
	EXPECT_FALSE(missing->Succeeded());
	EXPECT_NE(missing->Error().find("'Texts/absent' did not load as a text"), std::string::npos);
	// A failed request still calls back, with null, and the callbacks ran in the order of the
	// requests.
	EXPECT_EQ(delivered, (std::vector<std::string>{"hello", "none"}));
}

TEST_F(ResourcesTest, LoadAsyncWithoutAnEngineFailsAtOnce)
{
	bool called = false;
	// Sets the flag only when called with null, so true proves both that the callback ran and that
	// it got no asset.
	auto request = Resources::LoadAsync<TextAsset>("Texts/hello", [&](std::shared_ptr<const TextAsset> text)
	                                               { called = text == nullptr; });
	EXPECT_TRUE(request->IsDone());
	EXPECT_FALSE(request->Succeeded());
	EXPECT_TRUE(called);
}

} // namespace
} // namespace platform::core
