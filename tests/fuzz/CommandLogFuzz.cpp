// Feeds arbitrary command records to the reader of the stored command log ("commands.bin"). The input's first byte
// says how many records it holds (1 to 4) and whether their bodies are compressed here (even) or taken as LZ4
// frames as they stand (odd); the rest is split evenly between the records. Each record gets valid framing, a
// valid signature and CRC, so the reader's own checks of lengths, LZ4 and MessagePack are what meets the bytes.
// Reading must never crash; commands read back must lie in the serial range asked for.
#include "backend/protocol/Crc32.h"
#include "backend/protocol/MessageCoder.h"
#include "backend/storage/FileSystemStorage.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/runtime/Files.h"

#include <lz4.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace
{

using TavrikLib::ServerShared::MessageCoder;

void AppendUInt32(std::vector<uint8_t>& out, uint32_t value)
{
	for (int shift = 0; shift < 32; shift += 8)
	{
		out.push_back(static_cast<uint8_t>(value >> shift));
	}
}

/// uint32 raw length ++ LZ4 block of body.
std::vector<uint8_t> CompressedFrame(std::span<const uint8_t> body)
{
	std::vector<uint8_t> frame;
	AppendUInt32(frame, static_cast<uint32_t>(body.size()));
	std::vector<char> packed(static_cast<size_t>(LZ4_compressBound(static_cast<int>(body.size()))));
	const int length = LZ4_compress_default(reinterpret_cast<const char*>(body.data()), packed.data(),
	                                        static_cast<int>(body.size()), static_cast<int>(packed.size()));
	frame.insert(frame.end(), packed.begin(), packed.begin() + std::max(length, 0));
	return frame;
}

std::vector<uint8_t> Record(std::span<const uint8_t> frame)
{
	const std::vector<uint8_t> payload = MessageCoder::AddSignature(frame);
	std::vector<uint8_t> record;
	AppendUInt32(record, static_cast<uint32_t>(payload.size()));
	record.insert(record.end(), payload.begin(), payload.end());
	AppendUInt32(record, TavrikLib::ServerShared::Crc32::Compute(payload));
	return record;
}

const std::filesystem::path& Folder()
{
	static const std::filesystem::path folder = [] {
		std::string pattern = (std::filesystem::temp_directory_path() / "zarnok-fuzz-commands-XXXXXX").string();
		if (mkdtemp(pattern.data()) == nullptr)
		{
			std::abort();
		}
		return std::filesystem::path(pattern);
	}();
	return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0)
	{
		return 0;
	}
	// A fixed key that only this fuzz target uses, so the records pass their signature.
	if (!MessageCoder::HasAuthKey())
	{
		MessageCoder::SetAuthKey("f0e1d2c3b4a5968778695a4b3c2d1e0f");
		platform::core::Log::SetConsoleEnabled(false);
	}
	const std::size_t records = 1 + (data[0] >> 1) % 4;
	const bool rawFrames = (data[0] & 1) != 0;
	const std::span<const uint8_t> rest(data + 1, size - 1);
	const std::size_t share = rest.size() / records;
	std::vector<uint8_t> file;
	for (std::size_t index = 0; index < records; ++index)
	{
		const std::span<const uint8_t> part =
			rest.subspan(index * share, index + 1 == records ? rest.size() - index * share : share);
		const std::vector<uint8_t> record = Record(rawFrames ? std::vector<uint8_t>(part.begin(), part.end())
		                                                     : CompressedFrame(part));
		file.insert(file.end(), record.begin(), record.end());
	}
	std::filesystem::remove_all(Folder());
	std::filesystem::create_directories(Folder());
	if (!platform::runtime::WriteAllBytes(Folder() / FileSystemStorage::Storage::CommandsFileName, file))
	{
		std::abort();
	}

	platform::core::Preferences preferences;
	FileSystemStorage::Storage storage(Folder(), preferences);
	try
	{
		if (storage.IsHaveAnyCommands())
		{
			const int32_t first = storage.FirstCommandSerial();
			const int32_t last = storage.LastCommandSerial();
			for (const SaveSystem::Command& command : storage.GetCommands(first, last))
			{
				if (command.SerialNumber < first || command.SerialNumber > last)
				{
					std::abort();
				}
			}
		}
	}
	catch (const SaveSystem::StorageError&)
	{
		// A log the storage reports as unreadable is a handled outcome.
	}
	return 0;
}
