/*
 * Checks the two steps that turn a resource path into a file: a check of the text alone, then a
 * lookup on disk under a given root. The lookup tests build real folders and symbolic links,
 * because a path with acceptable text can still lead out of the root through a link. Every refusal
 * shows as an empty result, not as an exception.
 */
#include "platform/core/ResourcePath.h"

#include "ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace platform::core
{
namespace
{

using resource_testing::TemporaryRoot;

TEST(ResourcePath, AcceptsOnlySafeRelativePaths)
{
	struct Case
	{
		// A std::string, not a const char*, so the case with an embedded zero byte keeps all 7
		// characters; cut at the zero it would be the acceptable "Pre".
		std::string path;
		bool safe;
	};
	// Only the exact segments "." and ".." are refused for their dots, so "..." passes.
	const Case cases[] = {
		{"Prefabs/Effects", true},
		{"Sprites/Gun_01/icon (big).v2-final", true},
		{"a", true},
		{"...", true},
		{"", false},
		{"/etc/passwd", false},
		{"Prefabs/../Secrets", false},
		{"..", false},
		{"./Prefabs", false},
		{"Prefabs//Door", false},
		{"Prefabs/", false},
		{"Prefabs\\Door", false},
		{"Prefabs/Do:or", false},
		{"Prefabs/Door*", false},
		{"Prefabs/D\xC3\xBCr", false},
		{std::string("Pre\0fab", 7), false},
		{"~/Door", false},
	};
	for (const Case& entry : cases)
	{
		EXPECT_EQ(ResourcePath::IsSafe(entry.path), entry.safe) << "path: " << entry.path;
		// Problem has to agree with IsSafe: its text is empty exactly when the path is accepted.
		EXPECT_EQ(ResourcePath::Problem(entry.path).empty(), entry.safe) << "path: " << entry.path;
	}
}

TEST(ResourcePath, ResolvesExistingFilesUnderTheRootOnly)
{
	TemporaryRoot root;
	root.Write("Prefabs/Door.json", "{}");
	// Write makes the parent folders, so Folder.json becomes a folder whose name looks like a
	// file.
	root.Write("Prefabs/Folder.json/inner.txt", "x");
	TemporaryRoot outside;
	outside.Write("secret.json", "{}");
	outside.Write("Stash/loot.json", "{}");
	std::filesystem::create_symlink(outside.Path() / "secret.json", root.Path() / "Prefabs" / "Escape.json");
	std::filesystem::create_symlink(outside.Path() / "Stash", root.Path() / "Linked");
	std::filesystem::create_symlink(root.Path() / "Prefabs" / "Door.json", root.Path() / "Prefabs" / "Alias.json");

	EXPECT_EQ(ResourcePath::Resolve(root.Path(), "Prefabs/Door", ".json"), root.Path() / "Prefabs" / "Door.json");
	// The result is the link's target, Door.json, not the path of the link.
	EXPECT_EQ(ResourcePath::Resolve(root.Path(), "Prefabs/Alias", ".json"), root.Path() / "Prefabs" / "Door.json")
		<< "a link that stays inside the root is followed";
	EXPECT_FALSE(ResourcePath::Resolve(root.Path(), "Prefabs/Escape", ".json")) << "file link out of the root";
	EXPECT_FALSE(ResourcePath::Resolve(root.Path(), "Linked/loot", ".json")) << "folder link out of the root";
	EXPECT_FALSE(ResourcePath::Resolve(root.Path(), "Prefabs/Missing", ".json"));
	EXPECT_FALSE(ResourcePath::Resolve(root.Path(), "Prefabs/Folder", ".json")) << "a folder is not a file";
	// Refused for its text, although it would lead to an existing file inside the root.
	EXPECT_FALSE(ResourcePath::Resolve(root.Path(), "Prefabs/../Prefabs/Door", ".json"));
	EXPECT_FALSE(ResourcePath::Resolve(root.Path() / "missing-root", "Prefabs/Door", ".json"));

	// An empty path means the root itself here, while IsSafe refuses it.
	EXPECT_EQ(ResourcePath::ResolveFolder(root.Path(), ""), root.Path());
	EXPECT_EQ(ResourcePath::ResolveFolder(root.Path(), "Prefabs"), root.Path() / "Prefabs");
	EXPECT_FALSE(ResourcePath::ResolveFolder(root.Path(), "Linked"));
	EXPECT_FALSE(ResourcePath::ResolveFolder(root.Path(), "Prefabs/Door.json"));
}

} // namespace
} // namespace platform::core
