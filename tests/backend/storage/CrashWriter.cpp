// Appends commands to a database until it is killed. Usage: crash_writer <directory> <key> <first serial>.
// Two commands go in per transaction; after each commit their serials are written to stdout, one per line, so the
// parent knows which appends returned success.
#include "backend/protocol/MessageCoder.h"
#include "backend/storage/SQLiteStorage.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
	if (argc != 4)
	{
		std::fprintf(stderr, "usage: %s <directory> <key> <first serial>\n", argv[0]);
		return 2;
	}
	TavrikLib::ServerShared::MessageCoder::SetAuthKey(argv[2]);
	auto storage = SQLiteStorage::Storage::MakeDefaultStorage(argv[1]);
	for (int32_t serial = std::atoi(argv[3]);; serial += 2)
	{
		if (!storage->BeginTransaction())
		{
			return 1;
		}
		for (const int32_t next : {serial, serial + 1})
		{
			SaveSystem::Command command;
			command.SerialNumber = next;
			command.SerializedCommandData = std::vector<uint8_t>(64 + next % 64, static_cast<uint8_t>(next));
			command.Timestamp = next;
			if (!storage->AddCommand(command))
			{
				return 1;
			}
		}
		if (!storage->Commit())
		{
			return 1;
		}
		std::printf("%d\n%d\n", serial, serial + 1);
		std::fflush(stdout);
	}
}
