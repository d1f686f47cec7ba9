/*
 * Converts ids between a number and six base-36 symbols. Parsing and formatting both read the
 * offset table picked by one process-wide atomic mode, so text must be read back under the mode
 * that wrote it. A parsed id holds its normalized text at once, while an id built from a number
 * gets it on the first ToString; text already held does not follow a later mode change.
 */
#include "backend/server_shared/MadId.h"

#include <atomic>
#include <stdexcept>

namespace TavrikLib::ServerShared
{

namespace
{

constexpr std::string_view Alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::array<uint8_t, MadId::MaxDigits> OffsetsNormal = {};

std::atomic<MadIdMode> currentMode{MadIdMode::Default};

const std::array<uint8_t, MadId::MaxDigits>& Offsets()
{
	return currentMode.load() == MadIdMode::Mixed ? MadId::OffsetsMixed : OffsetsNormal;
}

int SymbolValue(char c)
{
	if (c >= '0' && c <= '9')
	{
		return c - '0';
	}
	if (c >= 'A' && c <= 'Z')
	{
		return c - 'A' + 10;
	}
	return -1;
}

} // namespace

MadId::MadId(std::string_view input)
{
	std::string upper(input);
	for (char& c : upper)
	{
		if (c >= 'a' && c <= 'z')
		{
			c = static_cast<char>(c - 'a' + 'A');
		}
	}
	if (upper.size() == 7 && upper[3] == '-')
	{
		upper.erase(3, 1);
	}
	if (upper.size() != MaxDigits)
	{
		throw std::invalid_argument("Unsupported format");
	}
	const std::array<uint8_t, MaxDigits>& offsets = Offsets();
	uint64_t number = 0;
	uint64_t weight = 1;
	for (int position = MaxDigits - 1; position >= 0; --position)
	{
		int value = SymbolValue(upper[static_cast<size_t>(position)]);
		if (value < 0)
		{
			// The position counts from 0 with the hyphen already removed, and as the scan runs
			// from the right, the rightmost bad symbol is the one reported.
			throw std::invalid_argument("Unsupported symbol at " + std::to_string(position) + " in : '" + upper + "'");
		}
		// Undoes the shift modulo 36 without going negative: under offset 2, symbol '1' becomes 37
		// - 2 = 35.
		if (value < offsets[static_cast<size_t>(position)])
		{
			value += 36;
		}
		number += static_cast<uint64_t>(value - offsets[static_cast<size_t>(position)]) * weight;
		weight *= 36;
	}
	// Six digits give at most 36^6 - 1, which fits in 32 bits, so the narrowing loses nothing.
	data = static_cast<uint32_t>(number);
	text = upper.substr(0, 3) + "-" + upper.substr(3);
}

std::optional<MadId> MadId::TryParse(std::string_view input)
{
	try
	{
		return MadId(input);
	}
	catch (const std::invalid_argument&)
	{
		return std::nullopt;
	}
}

MadIdMode MadId::Mode()
{
	return currentMode.load();
}

void MadId::SetMode(MadIdMode mode)
{
	currentMode.store(mode);
}

const std::string& MadId::ToString() const
{
	if (!text.empty())
	{
		return text;
	}
	if (data > MaxNumber)
	{
		throw std::out_of_range("MadId " + std::to_string(data) + " has no text form");
	}
	const std::array<uint8_t, MaxDigits>& offsets = Offsets();
	std::string symbols(MaxDigits, '0');
	uint32_t rest = data;
	for (int position = MaxDigits - 1; position >= 0; --position)
	{
		const uint32_t digit = rest % 36;
		rest /= 36;
		// The inverse of the parser's shift: in Mixed mode the number 0 becomes "H5T-BN2".
		symbols[static_cast<size_t>(position)] = Alphabet[(digit + offsets[static_cast<size_t>(position)]) % 36];
	}
	text = symbols.substr(0, 3) + "-" + symbols.substr(3);
	return text;
}

} // namespace TavrikLib::ServerShared
