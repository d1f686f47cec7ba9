#pragma once

#include "shared_logic/engine/SharedCommand.h"

#include <any>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TavrikLib::SharedLogicBase
{

class ISharedLogic;

/// One dispatchable command: its id, its record's names and the call of its module method.
struct CommandRow
{
	/// CommandCode::CodeByName of RecordName.
	int32_t Id = 0;
	/// The record's simple type name ("CurrencyModule_AddCurrency").
	std::string_view RecordName;
	/// Namespace and name joined by a dot ("S.CurrencyModule_AddCurrency").
	std::string FullName;
	/// True for development commands: the record name contains "DEV" or "Debug".
	bool IsDevelopment = false;
	/// The command marker of the module method; without description.
	SharedCommand Marker;
	/// Decodes the record from the command data with the engine's serializer, resolves the module from the engine
	/// and calls the method with the record's members in key order. Returns the method's result (empty for void).
	/// Throws the decoder's error, or std::logic_error when the engine has no such module.
	std::any (*Invoke)(ISharedLogic& engine, std::span<const uint8_t> commandData) = nullptr;
	/// The record decoded from the command data with the engine's serializer, as compact JSON. Throws the decoder's
	/// error.
	std::string (*RecordJson)(const ISharedLogic& engine, std::span<const uint8_t> commandData) = nullptr;
};

/// The fixed table from command id to row, searched by binary search. Built once per process.
class CommandTable
{
public:
	CommandTable() = default;
	/// Asserts that ids are unique (two record names with the same CRC-32 would be a build error of the list).
	explicit CommandTable(std::vector<CommandRow> rows);

	/// The row of id; nullptr when none.
	const CommandRow* Find(int32_t id) const;
	/// The rows, ordered by id.
	std::span<const CommandRow> Rows() const { return rows; }

	/// True when the name marks a development command ("DEV" or "Debug" in it).
	static bool IsDevelopmentName(std::string_view recordName);

private:
	std::vector<CommandRow> rows;
};

} // namespace TavrikLib::SharedLogicBase
