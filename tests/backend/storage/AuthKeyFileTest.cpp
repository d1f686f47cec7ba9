/*
 * Checks where the authentication key comes from: a configured key wins, otherwise it is read from
 * a file, which is created if absent. Each test works in the fixture's directory, so no key file
 * is left over from another one. The key in use is held by the message coder for the whole
 * process, which is where the configuration test reads it back.
 */
#include "backend/storage/AuthKeyFile.h"

#include "StorageTestSupport.h"
#include "backend/protocol/MessageCoder.h"
#include "backend/storage/IStorage.h"
#include "platform/runtime/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

using TavrikLib::ServerShared::MessageCoder;

class AuthKeyFileTest : public StorageTests::TempDirTest
{
protected:
	std::filesystem::path KeyPath() const { return dir / SaveSystem::AuthKeyFileName; }
};

TEST_F(AuthKeyFileTest, GeneratedOnceWithPrivatePermissions)
{
	const std::string key = SaveSystem::LoadOrCreateAuthKey(KeyPath());
	EXPECT_TRUE(MessageCoder::IsValidAuthKey(key));
	struct stat info
	{
	};
	ASSERT_EQ(stat(KeyPath().c_str(), &info), 0);
	// The mask removes the file type bits; 0600 lets only the owner read and write.
	EXPECT_EQ(info.st_mode & 0777, 0600u);
	EXPECT_EQ(SaveSystem::LoadOrCreateAuthKey(KeyPath()), key);

	const std::filesystem::path otherDir = dir / "other";
	std::filesystem::create_directory(otherDir);
	EXPECT_NE(SaveSystem::LoadOrCreateAuthKey(otherDir / SaveSystem::AuthKeyFileName), key);
}

TEST_F(AuthKeyFileTest, ABadKeyFileIsAnErrorAndStaysAsItIs)
{
	// Empty, far too short, one character short of 32, and two characters too long.
	for (const char* content : {"", "xyz", "5f4dcc3b5aa765d61d8327deb882cf9", "5f4dcc3b5aa765d61d8327deb882cf99aa"})
	{
		ASSERT_TRUE(platform::runtime::WriteAllText(KeyPath(), content));
		EXPECT_THROW((void)SaveSystem::LoadOrCreateAuthKey(KeyPath()), SaveSystem::StorageError) << content;
		// The file must not be replaced by a new key, since that would silently discard whatever
		// the user had stored there.
		EXPECT_EQ(platform::runtime::ReadAllText(KeyPath()), content);
	}
}

TEST_F(AuthKeyFileTest, ConfiguredKeyWinsAndWritesNoFile)
{
	SaveSystem::ConfigureAuthKey(std::string("0123456789abcdef0123456789ABCDEF"), KeyPath());
	EXPECT_EQ(MessageCoder::AuthKey(), "0123456789abcdef0123456789ABCDEF");
	EXPECT_FALSE(platform::runtime::FileExists(KeyPath()));
	// A bad configured key is an argument error, unlike a bad key file, which is a StorageError.
	EXPECT_THROW(SaveSystem::ConfigureAuthKey(std::string("short"), KeyPath()), std::invalid_argument);

	SaveSystem::ConfigureAuthKey(std::nullopt, KeyPath());
	// The file holds the key followed by a line feed, which is not part of the key.
	EXPECT_EQ(MessageCoder::AuthKey() + "\n", platform::runtime::ReadAllText(KeyPath()));
}

} // namespace
