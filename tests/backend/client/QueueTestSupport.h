/*
 * Provides the fixture that the queue tests build on: a private directory, the signing key,
 * storage and a manual clock, with helpers for settings, headers and replies. The signing key and
 * the console switch are set through static calls and not held by the fixture, so TearDown has to
 * undo them. A derived fixture calls the base SetUp first and the base TearDown last, and destroys
 * its own queue in between, while the storage still exists.
 */
#pragma once

#include "backend/client/RequestQueue.h"
#include "backend/protocol/BackendEnvelope.h"
#include "backend/protocol/MessageCoder.h"
#include "backend/storage/FileSystemStorage.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/http/FakeTransport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace QueueTests
{

inline constexpr const char* TestKey = "00112233445566778899aabbccddeeff";
inline constexpr const char* BaseUrl = "http://127.0.0.1:5000/api";

/// A temporary directory, the signing key, file storage for the identity strings and a fake clock.
class QueueEnvironment : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "zarnok-client-XXXXXX").string();
		// mkdtemp replaces the six X characters in the buffer itself, so the real directory name
		// is read from pattern afterwards.
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		dir = pattern;
		TavrikLib::ServerShared::MessageCoder::SetAuthKey(TestKey);
		storage = std::make_unique<FileSystemStorage::Storage>(dir / "save", preferences);
		platform::core::Log::SetConsoleEnabled(false); // lines still reach LogCapture
	}
	void TearDown() override
	{
		storage.reset();
		platform::core::Log::SetConsoleEnabled(true);
		TavrikLib::ServerShared::MessageCoder::ClearAuthKey();
		std::error_code error;
		// With the error argument a failed removal is reported there instead of thrown out of
		// TearDown.
		std::filesystem::remove_all(dir, error);
	}

	TavrikLib::Backend::RequestQueueSettings Settings() const
	{
		TavrikLib::Backend::RequestQueueSettings settings;
		settings.BaseUrl = BaseUrl;
		settings.DeviceId = "device-1";
		settings.DataDirectory = dir;
		return settings;
	}

	static S::Request SyncTimeHeader()
	{
		S::Request header;
		header.SyncTime = S::SyncTime{};
		return header;
	}

	static S::Response OkResponse(int64_t sessionId = 0)
	{
		S::Response response;
		response.ResponseCode = S::ResponseCode::OK;
		response.SessionId = sessionId;
		return response;
	}

	static std::vector<uint8_t> ReplyBody(const S::Response& response)
	{
		return S::BuildReplyBody(response, std::nullopt);
	}

	std::filesystem::path dir;
	platform::core::Preferences preferences;
	std::unique_ptr<FileSystemStorage::Storage> storage;
	platform::core::ManualClock clock;
};

} // namespace QueueTests
