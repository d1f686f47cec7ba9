/*
 * Keeps commands, a profile and string settings in local files and preferences, each protected by
 * a MessageCoder signature. Commands are packed into framed records and appended to a log; the
 * queries and the range removal rescan that log from the start through ReadLog, which cuts it at
 * the first record that fails a check. AddCommand needs the log to end at a record boundary, and
 * logVerified remembers whether a scan has established that. Profile writes first set the old file
 * aside, then replace it, and only then update the stored CRC.
 */
#include "backend/storage/FileSystemStorage.h"

#include "backend/protocol/Crc32.h"
#include "backend/protocol/MessageCoder.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/runtime/Files.h"
#include "shared_logic/engine/CommandBatch.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <lz4.h>

#include <algorithm>

namespace FileSystemStorage
{

// One framed record together with its decoded commands. The raw bytes are kept so that
// RemoveCommandsRange can write surviving records back unchanged, without packing or signing them
// again.
struct Storage::LogRecord
{
	/// The whole record: length, payload and CRC.
	std::vector<uint8_t> Raw;
	std::vector<SaveSystem::Command> Commands;
};

namespace
{

using SaveSystem::ProfileStatus;
using SaveSystem::StorageError;
using TavrikLib::ServerShared::Crc32;
using TavrikLib::ServerShared::MessageCoder;

// Bytes a record adds around its payload: a 4-byte length before it and a 4-byte CRC after it.
constexpr size_t FrameBytes = 8;

platform::core::NamedLogger Logger()
{
	return platform::core::Log::Named("SaveSystem");
}

void StoreUInt32(uint8_t* out, uint32_t value)
{
	for (int index = 0; index < 4; ++index)
	{
		// Lowest byte first, whatever the machine's byte order: 0x01020304 is stored as 04 03 02
		// 01.
		out[index] = static_cast<uint8_t>(value >> (8 * index));
	}
}

uint32_t GetUInt32(std::span<const uint8_t> bytes)
{
	// The caller must supply at least four bytes. Each byte is widened before its shift so that
	// the top one is not shifted into the sign bit of an int.
	return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
	       static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Wraps the command in a batch of one, then encodes, compresses, signs and frames it.
// DecodePayload undoes these steps in reverse, so the two must change together.
std::vector<uint8_t> EncodeRecord(const SaveSystem::Command& command)
{
	TavrikLib::SharedLogicBase::CommandBatch batch;
	batch.commandsList->push_back(
		TavrikLib::SharedLogicBase::Command{command.Timestamp, command.SerialNumber, command.SerializedCommandData});
	batch.controlHash = command.Hash.value_or(0);
	batch.SharedLogicCrc = command.SharedLogicCrc;
	batch.DefinitionsVersion = command.DefinitionsVersion;
	const std::vector<uint8_t> raw = Wire::Encode(batch);
	// Applies the limit that DecodePayload enforces on reading, and keeps the size within the int
	// range that LZ4 takes.
	if (raw.size() > Storage::MaxRecordBytes)
	{
		throw StorageError("command " + std::to_string(command.SerialNumber) + " is too large for the log");
	}
	// Sized for the worst case, in which the data does not shrink; the unused end is cut off after
	// compression.
	std::vector<uint8_t> frame(4 + static_cast<size_t>(LZ4_compressBound(static_cast<int>(raw.size()))));
	StoreUInt32(frame.data(), static_cast<uint32_t>(raw.size()));
	const int packed =
		LZ4_compress_default(reinterpret_cast<const char*>(raw.data()), reinterpret_cast<char*>(frame.data() + 4),
	                         static_cast<int>(raw.size()), static_cast<int>(frame.size() - 4));
	if (packed <= 0)
	{
		throw StorageError("LZ4 compression failed");
	}
	frame.resize(4 + static_cast<size_t>(packed));
	// The signature covers the raw length as well as the compressed block.
	const std::vector<uint8_t> payload = MessageCoder::AddSignature(frame);
	// A payload of 100 bytes gives a record of 108, with the length at offset 0, the payload at 4
	// and the CRC at 104.
	std::vector<uint8_t> record(payload.size() + FrameBytes);
	StoreUInt32(record.data(), static_cast<uint32_t>(payload.size()));
	std::copy(payload.begin(), payload.end(), record.begin() + 4);
	StoreUInt32(record.data() + 4 + payload.size(), Crc32::Compute(payload));
	return record;
}

/// The commands of a verified payload; std::nullopt when it does not decode or holds a null command.
std::optional<std::vector<SaveSystem::Command>> DecodePayload(std::span<const uint8_t> payload)
{
	// The size test guarantees that the raw length can be read after the signature.
	if (!MessageCoder::CheckSignature(payload) || payload.size() < MessageCoder::SignatureLength + 4)
	{
		return std::nullopt;
	}
	const std::span<const uint8_t> frame = payload.subspan(MessageCoder::SignatureLength);
	const uint32_t rawLength = GetUInt32(frame);
	// Checked before the buffer is allocated, since a 32-bit length could otherwise ask for almost
	// 4 GiB.
	if (rawLength > Storage::MaxRecordBytes)
	{
		return std::nullopt;
	}
	std::vector<uint8_t> raw(rawLength);
	const int unpacked =
		LZ4_decompress_safe(reinterpret_cast<const char*>(frame.data() + 4), reinterpret_cast<char*>(raw.data()),
	                        static_cast<int>(frame.size() - 4), static_cast<int>(raw.size()));
	TavrikLib::SharedLogicBase::CommandBatch batch;
	// The block must unpack to exactly the declared length; a shorter result counts as damage, as
	// does a negative error code.
	if (unpacked != static_cast<int>(rawLength) || !Wire::Decode(std::span<const uint8_t>(raw), batch).Ok())
	{
		return std::nullopt;
	}
	std::vector<SaveSystem::Command> commands;
	// A batch without a list is a valid record holding no commands, so the scan goes on past it,
	// whereas std::nullopt would end it.
	if (!batch.commandsList)
	{
		return commands;
	}
	for (size_t index = 0; index < batch.commandsList->size(); ++index)
	{
		const std::optional<TavrikLib::SharedLogicBase::Command>& logged = (*batch.commandsList)[index];
		if (!logged)
		{
			return std::nullopt;
		}
		SaveSystem::Command command;
		command.SerialNumber = logged->SerialNumber;
		command.SerializedCommandData = logged->SerializedCommandData.value_or(std::vector<uint8_t>{});
		command.SharedLogicCrc = batch.SharedLogicCrc;
		command.DefinitionsVersion = batch.DefinitionsVersion;
		// The batch has one hash, which is given to its last command. In a batch of three, the
		// first two read back without a hash.
		if (index + 1 == batch.commandsList->size())
		{
			command.Hash = batch.controlHash;
		}
		command.Timestamp = logged->Timestamp;
		commands.push_back(std::move(command));
	}
	return commands;
}

} // namespace

Storage::Storage(std::filesystem::path directory, platform::core::Preferences& preferences)
	: savePath(std::move(directory))
	, prefs(preferences)
{
	std::error_code error;
	std::filesystem::create_directories(savePath, error);
}

bool Storage::RemoveCachedFiles()
{
	bool removed = true;
	for (const std::string_view name : {CommandsFileName, ProfileFileName})
	{
		// The &= operator does not short-circuit, so the remaining files are still deleted after
		// one fails.
		removed &= platform::runtime::DeleteFile(savePath / name);
	}
	removed &= platform::runtime::DeleteFile(savePath / "saveRealtime.bin.bak");
	removed &= platform::runtime::DeleteFile(savePath / "saveRealtime.json");
	// Makes the next AddCommand scan again instead of relying on what was known about the deleted
	// log.
	logVerified = false;
	return removed;
}

bool Storage::BeginTransaction()
{
	Logger().Info("FileSystemStorage.Storage doesn't support transactions");
	return true;
}

bool Storage::Commit()
{
	Logger().Info("FileSystemStorage.Storage doesn't support transactions");
	return true;
}

bool Storage::Rollback()
{
	Logger().Warning("FileSystemStorage.Storage cannot roll back appended commands");
	return false;
}

void Storage::CutLog(const std::vector<uint8_t>& file, size_t goodLength)
{
	const std::span<const uint8_t> all(file);
	std::filesystem::path aside = CommandsPath();
	aside += ".corrupt";
	// The damaged bytes are saved aside before the log is shortened. If saving fails, the || skips
	// the rewrite and the log stays as it was.
	if (!platform::runtime::AppendAllBytes(aside, all.subspan(goodLength)) ||
	    !platform::runtime::WriteAllBytes(CommandsPath(), all.first(goodLength)))
	{
		throw StorageError("cannot cut the damaged end of " + CommandsPath().string());
	}
	Logger().Error("CommandProcessor: File commands.bin corrupted at byte " + std::to_string(goodLength) + "; " +
	               std::to_string(file.size() - goodLength) + " bytes moved to " + aside.string());
}

std::vector<Storage::LogRecord> Storage::ReadLog()
{
	std::vector<LogRecord> records;
	if (!platform::runtime::FileExists(CommandsPath()))
	{
		// A missing log counts as verified, because the first append will start at offset 0.
		logVerified = true;
		return records;
	}
	const std::optional<std::vector<uint8_t>> file = platform::runtime::ReadAllBytes(CommandsPath());
	if (!file)
	{
		Logger().Error("CommandProcessor: Can't restore serialized SL commands from disk. cannot read the log");
		throw StorageError("cannot read " + CommandsPath().string());
	}
	const std::span<const uint8_t> bytes(*file);
	size_t position = 0;
	while (position < bytes.size())
	{
		const size_t left = bytes.size() - position;
		const uint32_t length = left >= 4 ? GetUInt32(bytes.subspan(position)) : 0;
		// The order matters: left is known to be at least 8 before 8 is subtracted, so the
		// unsigned result cannot wrap. With 20 bytes left, a length of 12 fits and 13 ends the
		// scan.
		if (left < FrameBytes || length > MaxRecordBytes || length > left - FrameBytes)
		{
			break;
		}
		const std::span<const uint8_t> payload = bytes.subspan(position + 4, length);
		// The CRC is tested before the payload is unpacked, so a torn or altered record is
		// rejected early.
		if (GetUInt32(bytes.subspan(position + 4 + length)) != Crc32::Compute(payload))
		{
			break;
		}
		std::optional<std::vector<SaveSystem::Command>> commands = DecodePayload(payload);
		if (!commands)
		{
			break;
		}
		const std::span<const uint8_t> raw = bytes.subspan(position, length + FrameBytes);
		records.push_back({{raw.begin(), raw.end()}, std::move(*commands)});
		// Moves past the length, payload and CRC to the next record. On a break, position still
		// marks the end of the last good record, which is where CutLog cuts.
		position += length + FrameBytes;
	}
	if (position < bytes.size())
	{
		CutLog(*file, position);
	}
	logVerified = true;
	return records;
}

bool Storage::AddCommand(const SaveSystem::Command& command)
{
	try
	{
		// A record appended after a damaged tail would never be read, since reading stops at the
		// first bad record. The scan removes such a tail first.
		if (!logVerified)
		{
			ReadLog();
		}
		const std::vector<uint8_t> record = EncodeRecord(command);
		if (!platform::runtime::AppendAllBytes(CommandsPath(), record))
		{
			// A failed append may have left part of a record behind, so the next call must scan
			// again.
			logVerified = false;
			throw StorageError("cannot append to " + CommandsPath().string());
		}
		return true;
	}
	catch (const StorageError& error)
	{
		Logger().Error(std::string("CommandProcessor: Can't append commands to binary log: ") + error.what());
		return false;
	}
}

// Both ends of the range are inclusive, and commands come back in log order, not sorted by serial.
// A StorageError from ReadLog reaches the caller, unlike in AddCommand, which turns it into false.
std::vector<SaveSystem::Command> Storage::GetCommands(int32_t serialFrom, int32_t serialTo)
{
	std::vector<SaveSystem::Command> result;
	for (LogRecord& record : ReadLog())
	{
		for (SaveSystem::Command& command : record.Commands)
		{
			if (command.SerialNumber >= serialFrom && command.SerialNumber <= serialTo)
			{
				result.push_back(std::move(command));
			}
		}
	}
	return result;
}

bool Storage::IsHaveAnyCommands()
{
	for (const LogRecord& record : ReadLog())
	{
		if (!record.Commands.empty())
		{
			return true;
		}
	}
	return false;
}

int32_t Storage::FirstCommandSerial()
{
	for (const LogRecord& record : ReadLog())
	{
		if (!record.Commands.empty())
		{
			return record.Commands.front().SerialNumber;
		}
	}
	return 0;
}

int32_t Storage::LastCommandSerial()
{
	const std::vector<LogRecord> records = ReadLog();
	// Walks backwards to find the last record that holds a command. The result is the last one
	// written, which is the highest serial only if serials were appended in rising order.
	for (auto record = records.rbegin(); record != records.rend(); ++record)
	{
		if (!record->Commands.empty())
		{
			return record->Commands.back().SerialNumber;
		}
	}
	return 0;
}

std::optional<int32_t> Storage::RemoveCommandsRange(int32_t serialFrom, int32_t serialTo)
{
	// The pair 0, 0 matches what the first and last serial queries return for an empty log, and is
	// answered without reading the file.
	if (serialFrom == 0 && serialTo == 0)
	{
		return 0;
	}
	try
	{
		int32_t removed = 0;
		std::vector<uint8_t> kept;
		for (const LogRecord& record : ReadLog())
		{
			// Records are removed whole or not at all. One holding serials 4 and 5 stays when the
			// range is 1 to 4. The empty test is needed because all_of is true for an empty list.
			const bool inRange =
				!record.Commands.empty() &&
				std::all_of(record.Commands.begin(), record.Commands.end(),
			                [&](const SaveSystem::Command& command)
			                { return command.SerialNumber >= serialFrom && command.SerialNumber <= serialTo; });
			if (inRange)
			{
				removed += static_cast<int32_t>(record.Commands.size());
			}
			else
			{
				kept.insert(kept.end(), record.Raw.begin(), record.Raw.end());
			}
		}
		// The file is rewritten only when something was removed. An empty kept list leaves an
		// empty log, which ReadLog accepts.
		if (removed > 0 && !platform::runtime::WriteAllBytes(CommandsPath(), kept))
		{
			throw StorageError("cannot rewrite " + CommandsPath().string());
		}
		return removed;
	}
	catch (const StorageError& error)
	{
		// A failure gives std::nullopt, which callers can tell from 0, meaning nothing matched.
		Logger().Error(std::string("Storage: RemoveCommand: ") + error.what());
		return std::nullopt;
	}
}

ProfileStatus Storage::UserProfileStatus()
{
	if (!platform::runtime::FileExists(ProfilePath()))
	{
		return ProfileStatus::Absent;
	}
	const std::optional<std::vector<uint8_t>> file = platform::runtime::ReadAllBytes(ProfilePath());
	if (!file)
	{
		Logger().Error("FileSystemStorage.Storage: can't read UserProfile bytes from file");
		return ProfileStatus::ReadError;
	}
	return MessageCoder::CheckSignature(*file) ? ProfileStatus::Valid : ProfileStatus::Corrupted;
}

std::optional<std::vector<uint8_t>> Storage::UserProfile()
{
	const ProfileStatus status = UserProfileStatus();
	if (status == ProfileStatus::Corrupted)
	{
		Logger().Error("FileSystemStorage.Storage: file with UserProfile fails its signature; it is kept");
	}
	if (status != ProfileStatus::Valid)
	{
		return std::nullopt;
	}
	const std::optional<std::vector<uint8_t>> file = platform::runtime::ReadAllBytes(ProfilePath());
	if (!file)
	{
		return std::nullopt;
	}
	std::vector<uint8_t> profile = MessageCoder::GetData(*file);
	// Zero is also the default for a missing preference, so it is taken as no CRC to compare. A
	// mismatch only logs a warning, because the signature has already vouched for the profile.
	const int32_t savedCrc = prefs.GetInt(SaveCrcKey, 0);
	if (savedCrc != 0 && static_cast<uint32_t>(savedCrc) != Crc32::Compute(profile))
	{
		Logger().Warning("FileSystemStorage.Storage: SaveCRC differs from the signed profile; the profile is used");
	}
	return profile;
}

bool Storage::SetUserProfile(std::span<const uint8_t> value)
{
	const std::filesystem::path profilePath = ProfilePath();
	std::filesystem::path backup = profilePath;
	backup += ".bak";
	const ProfileStatus status = UserProfileStatus();
	// A damaged or unreadable profile goes to ".corrupt" and not to ".bak", so it does not replace
	// the last good backup. If that copy fails, the write is refused, as it would destroy the only
	// copy.
	if (status == ProfileStatus::Corrupted || status == ProfileStatus::ReadError)
	{
		std::filesystem::path aside = profilePath;
		aside += ".corrupt";
		if (!platform::runtime::CopyFile(profilePath, aside, true))
		{
			Logger().Error("Error writing save: the damaged profile cannot be moved aside; it is kept");
			return false;
		}
		Logger().Error("Error writing save: the damaged profile was moved to " + aside.string());
	}
	else if (status == ProfileStatus::Valid && !platform::runtime::CopyFile(profilePath, backup, true))
	{
		// Only a warning: losing the backup does not prevent saving the new profile.
		Logger().Warning("Error writing save: cannot copy the profile to its backup");
	}
	if (!platform::runtime::WriteAllBytes(profilePath, MessageCoder::AddSignature(value)))
	{
		Logger().Error("Error writing save: cannot write " + profilePath.string());
		return false;
	}
	// Computed over the unsigned value, as UserProfile does after stripping the signature. The
	// cast stores the 32 bits in a signed preference, and UserProfile casts them back before
	// comparing.
	prefs.SetInt(SaveCrcKey, static_cast<int32_t>(Crc32::Compute(value)));
	if (!prefs.Save())
	{
		Logger().Warning("Error writing save: SaveCRC could not be saved");
	}
	return true;
}

bool Storage::IsStorageEmpty()
{
	return !UserProfile().has_value();
}

// True for every status except Valid, so an absent or unreadable profile also counts;
// UserProfileStatus tells these cases apart.
bool Storage::IsUserProfileCorrupted()
{
	return UserProfileStatus() != ProfileStatus::Valid;
}

bool Storage::SetString(std::string_view key, std::string_view value)
{
	// An unchanged value is not signed or saved again.
	if (GetString(key, "") == value)
	{
		return true;
	}
	prefs.SetString(key, *MessageCoder::SignString(std::string(value)));
	if (!prefs.Save())
	{
		Logger().Error("Storage: SetString: the preferences could not be saved");
		return false;
	}
	return true;
}

std::string Storage::GetString(std::string_view key, std::string_view defaultValue)
{
	std::string value;
	if (!MessageCoder::CheckStringSignature(prefs.GetString(key, ""), value))
	{
		// A value that fails its signature is replaced by the default without an error;
		// IsStringCorrupted lets a caller detect this.
		return std::string(defaultValue);
	}
	return value;
}

bool Storage::IsStringCorrupted(std::string_view key)
{
	std::string value;
	return !MessageCoder::CheckStringSignature(prefs.GetString(key, ""), value);
}

} // namespace FileSystemStorage
