/*
 * Checks that LoadServerAuthKey returns a key of 32 hexadecimal digits without the white space
 * around it, and throws for a wrong length, a wrong character or a missing file. The fixture gives
 * the test its own temporary directory, where Write replaces one auth.key with the given text and
 * file mode.
 */
#include "servers/backend/ServerKeyFile.h"

#include "platform/runtime/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace servers::backend
{
namespace
{

class ServerKeyFileTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern
		// holds the real name afterwards.
		std::string pattern = (std::filesystem::temp_directory_path() / "zarnok-key-XXXXXX").string();
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		dir = pattern;
	}
	void TearDown() override
	{
		// With an error_code, remove_all reports a failure there instead of throwing out of the
		// tear-down.
		std::error_code error;
		std::filesystem::remove_all(dir, error);
	}

	std::filesystem::path Write(const std::string& text, mode_t mode)
	{
		const std::filesystem::path file = dir / "auth.key";
		EXPECT_TRUE(platform::runtime::WriteAllText(file, text));
		// Set explicitly because the mode of a newly created file depends on the umask.
		chmod(file.c_str(), mode);
		return file;
	}

	std::filesystem::path dir;
};

TEST_F(ServerKeyFileTest, ReadsAKeyAndRefusesAnythingElseWithoutCreatingIt)
{
	EXPECT_EQ(LoadServerAuthKey(Write("  00112233445566778899AABBCCDDEEFF\n", 0600)),
	          "00112233445566778899AABBCCDDEEFF");
	EXPECT_FALSE(IsReadableByOthers(dir / "auth.key"));
	Write("00112233445566778899aabbccddeeff", 0644);
	EXPECT_TRUE(IsReadableByOthers(dir / "auth.key"));

	// One digit too many, so it is refused, yet long enough to be recognised if the error text
	// repeated it.
	const std::string secretLooking = "00112233445566778899aabbccddeeff0";
	for (const std::string& text : {std::string(""), std::string("0011"), secretLooking,
	                                std::string("zz112233445566778899aabbccddeeff"), std::string(4096, '0')})
	{
		const std::filesystem::path file = Write(text, 0600);
		try
		{
			LoadServerAuthKey(file);
			ADD_FAILURE() << "accepted " << text.substr(0, 40);
		}
		catch (const std::runtime_error& error)
		{
			// The message names the file, never the text it holds.
			EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos);
			EXPECT_EQ(std::string(error.what()).find(secretLooking), std::string::npos);
		}
	}
	const std::filesystem::path missing = dir / "missing.key";
	EXPECT_THROW(LoadServerAuthKey(missing), std::runtime_error);
	EXPECT_FALSE(std::filesystem::exists(missing));
}

} // namespace
} // namespace servers::backend
