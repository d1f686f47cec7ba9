/*
 * Maps each profile status to a fixed word; a value outside the enumerators falls past the switch
 * to "unknown".
 */
#include "backend/storage/IStorage.h"

namespace SaveSystem
{

std::string_view ProfileStatusName(ProfileStatus status)
{
	switch (status)
	{
		case ProfileStatus::Absent:
			return "absent";
		case ProfileStatus::Valid:
			return "valid";
		case ProfileStatus::Corrupted:
			return "corrupted";
		case ProfileStatus::ReadError:
			return "read error";
	}
	return "unknown";
}

} // namespace SaveSystem
