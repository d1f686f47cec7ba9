#pragma once

#include "shared_logic/engine/CommandTable.h"
#include "shared_logic/engine/ISharedLogic.h"
#include "shared_logic/engine/Serializer.h"
#include "shared_logic/engine/core/CommandRecordId.h"
#include "shared_logic/modules/CommandList.h"
#include "shared_logic/modules/CommandRecords.h"
#include "shared_logic/modules/records/JsonValue.h"

#include <any>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace TavrikLib::SharedLogicBase
{

namespace detail
{
/// Decodes record R, finds module M and calls the method through Call with the record's members in key order.
template <class R, class M, class Call>
std::any InvokeCommand(ISharedLogic& engine, std::span<const uint8_t> commandData)
{
	R record = engine.Serializer().template Deserialize<R>(commandData);
	M* module = engine.GetModule<M>();
	if (module == nullptr)
	{
		throw std::logic_error("Module " +
		                       std::string(detail::SimpleTypeName(platform::runtime::TypeId::Of<M>().CompilerName())) +
		                       " not found for " + std::string(CommandRecordName<R>()));
	}
	using Result = typename S::CommandResult<R>::Type;
	return std::apply(
		[&](auto&... key) -> std::any
		{
			if constexpr (std::is_void_v<Result>)
			{
				Call{}(*module, record.*key.Pointer...);
				return {};
			}
			else
			{
				return std::any(static_cast<Result>(Call{}(*module, record.*key.Pointer...)));
			}
		},
		Wire::LayoutOf<R>);
}

/// Record R decoded with the engine's serializer, as compact JSON.
template <class R>
std::string RecordJson(const ISharedLogic& engine, std::span<const uint8_t> commandData)
{
	const R record = engine.Serializer().template Deserialize<R>(commandData);
	const std::vector<uint8_t> json = UniversalSerializer::TextJsonSerializer().Serialize(record);
	return Wire::JsonDocument::Parse(std::string_view(reinterpret_cast<const char*>(json.data()), json.size()))
	    .DumpCompact();
}

/// The row of record R calling module M through Call.
template <class R, class M, class Call>
CommandRow MakeCommandRow(Call)
{
	CommandRow row;
	row.Id = CommandIdOf<R>();
	row.RecordName = CommandRecordName<R>();
	row.FullName = "S." + std::string(row.RecordName);
	row.IsDevelopment = CommandTable::IsDevelopmentName(row.RecordName);
	row.Invoke = &InvokeCommand<R, M, Call>;
	row.RecordJson = &RecordJson<R>;
	return row;
}
} // namespace detail

#define ZARNOK_DISPATCH_MODULE(Module, commands) commands
#define ZARNOK_DISPATCH_COMMAND(Module, Command)                                                                       \
	detail::MakeCommandRow<S::Module##_##Command, typename ModuleSet::Module>(                                         \
		[](typename ModuleSet::Module& module, auto&... members) { return module.Command(members...); }),

/// The game's dispatch table over ModuleSet, a struct that names each module class of the command list as a member
/// type (ModuleSet::CurrencyModule, ...): one row per command of ZARNOK_SHARED_LOGIC_COMMANDS. Built once.
template <class ModuleSet>
const CommandTable& GameCommandTable()
{
	static const CommandTable table(
		std::vector<CommandRow>{ZARNOK_SHARED_LOGIC_COMMANDS(ZARNOK_DISPATCH_MODULE, ZARNOK_DISPATCH_COMMAND)});
	return table;
}

#undef ZARNOK_DISPATCH_MODULE
#undef ZARNOK_DISPATCH_COMMAND

} // namespace TavrikLib::SharedLogicBase
