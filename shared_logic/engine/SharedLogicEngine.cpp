/*
 * Runs numbered commands against a set of modules and turns their state into bytes, JSON and a
 * control hash. The constructor gathers the services, creates the modules and then loads their
 * states from the profile. From then on the modules hold the live state, and the map inside the
 * profile catches up only when WriteModuleStates runs, so the methods that serialise or hash the
 * profile go through it first. A command passes from Process or ProcessWithoutCopy into Run, which
 * checks its serial number and cleans up after a failure, and on to the matching row of the
 * command table.
 */
#include "shared_logic/engine/SharedLogicEngine.h"

#include "platform/core/Log.h"
#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/SharedLogicException.h"
#include "shared_logic/engine/StateControlHash.h"
#include "shared_logic/modules/records/JsonValue.h"
#include "shell/core/Container.h"

#include <algorithm>
#include <optional>

namespace TavrikLib::SharedLogicBase
{

namespace
{
// Uses the text serializer whatever the engine's own one is, so the dump in an error message stays
// readable.
std::string EnvelopeDump(const S::CommandContainer& envelope)
{
	const std::vector<uint8_t> json = UniversalSerializer::TextJsonSerializer().Serialize(envelope);
	return std::string(json.begin(), json.end());
}
} // namespace

SharedLogicEngine::SharedLogicEngine(S::UserProfile userProfile, std::span<const ModuleType> moduleCandidates,
                                     const CommandTable& commandTable, EngineOptions engineOptions,
                                     std::span<const EngineService> engineServices)
	: profile(std::move(userProfile))
	, moduleTypes(TavrikLib::SharedLogicBase::SerializableModules(moduleCandidates))
	, commands(commandTable)
	, options(engineOptions)
	, services(engineServices.begin(), engineServices.end())
	, serializer(UniversalSerializer::Serializer::Implementation())
{
	S::EnsureModulesDict(profile);
	// The engine's own services come after the ones passed in, and FindService returns the first
	// match, so a passed service of the same type wins. They must be listed before CreateModules,
	// because module constructors may already ask for them. Each cast selects the address of that
	// base before it becomes an untyped pointer.
	services.push_back({platform::runtime::TypeId::Of<ISharedLogic>(), static_cast<ISharedLogic*>(this)});
	services.push_back(
		{platform::runtime::TypeId::Of<IScheduledActionCaller>(), static_cast<IScheduledActionCaller*>(this)});
	services.push_back({platform::runtime::TypeId::Of<IOrderedScheduledActionCaller>(),
	                    static_cast<IOrderedScheduledActionCaller*>(&orderedCaller)});
	CreateModules();
	LoadStates();
}

SharedLogicEngine::~SharedLogicEngine() = default;

void SharedLogicEngine::CreateModules()
{
	ModuleContext context{*this, *this, orderedCaller};
	for (const ModuleType& type : moduleTypes)
	{
		try
		{
			modules.push_back(type.Create(context));
		}
		catch (const std::exception& error)
		{
			platform::core::Log::Error("Can't create module instance of type " + type.FullName +
			                           ", exception: " + error.what());
			throw;
		}
		// The view grows with each creation, so a FindModule call made inside a module's
		// constructor reaches only the modules created before it.
		moduleView.push_back(modules.back().get());
	}
	// A separate pass, so that every module exists before the first one is told that its
	// dependencies can be looked up.
	for (ISharedLogicModule* module : moduleView)
	{
		module->OnDependenciesResolved();
	}
}

void SharedLogicEngine::LoadStates()
{
	// Sorts indices rather than modules, because modules and moduleTypes must stay parallel.
	// Higher priority loads first and equal priorities keep the module order: priorities 0, 5, 0
	// give the order 1, 0, 2.
	std::vector<std::size_t> order(modules.size());
	for (std::size_t index = 0; index < order.size(); ++index)
	{
		order[index] = index;
	}
	std::stable_sort(order.begin(), order.end(),
	                 [this](std::size_t a, std::size_t b)
	                 { return modules[a]->MakeDefaultStatePriority() > modules[b]->MakeDefaultStatePriority(); });
	const S::ModulesMap& datas = *profile.ModulesDict;
	// Lets code that calls CheckCallstack run while states are being loaded or made, although no
	// command is being processed.
	const SharedCommandCallstack::EngineScope inEngine;
	for (std::size_t index : order)
	{
		const std::string name(moduleTypes[index].Name);
		// A null state, like a missing one, gives the default state.
		if (const std::optional<std::vector<uint8_t>>* bytes = datas.Find(name); bytes != nullptr && *bytes)
		{
			modules[index]->SetSerializedState(**bytes);
		}
		else
		{
			modules[index]->MakeDefaultState();
		}
	}
}

void SharedLogicEngine::AttachEngineLog()
{
	OnLogMessage.AddCallable([](const std::string& message) { platform::core::Log::Info(LogPrefix + message); });
}

// Copies each module's current state into the profile under its simple name. Entries that belong
// to no module of this engine are left in the map, so they are still serialised and hashed.
void SharedLogicEngine::WriteModuleStates()
{
	S::ModulesMap& datas = S::EnsureModulesDict(profile);
	for (std::size_t index = 0; index < modules.size(); ++index)
	{
		datas.Set(std::string(moduleTypes[index].Name), modules[index]->SerializedState());
	}
}

std::vector<uint8_t> SharedLogicEngine::SerializedState()
{
	WriteModuleStates();
	return serializer->Serialize(profile);
}

int32_t SharedLogicEngine::GetStateControlHash()
{
	WriteModuleStates();
	return StateControlHash::Compute(profile, *serializer, hashScratch);
}

SerializedStateAndHash SharedLogicEngine::SerializedStateWithHash()
{
	// One write serves both results, so the bytes and the hash describe the same state.
	WriteModuleStates();
	SerializedStateAndHash result{serializer->Serialize(profile), 0};
	result.Hash = StateControlHash::Compute(profile, *serializer, hashScratch);
	return result;
}

// Applies a packet whose serial numbers must rise by one from the first. The check is made just
// before each command, so the ones ahead of a gap have already been applied: with 7, 8, 10,
// commands 7 and 8 run, then 10 is met where 9 is expected and the call throws.
void SharedLogicEngine::ApplyCommands(std::span<const Command> commandList)
{
	if (commandList.empty())
	{
		return;
	}
	const int32_t first = commandList.front().SerialNumber;
	const int64_t count = static_cast<int64_t>(commandList.size());
	// Counted in 64 bits, so first + count cannot overflow near the top of the 32-bit range.
	for (int64_t serial = first; serial < first + count; ++serial)
	{
		const Command& command = commandList[static_cast<std::size_t>(serial - first)];
		if (command.SerialNumber != serial)
		{
			throw SharedLogicException(SharedLogicException::SharedLogicExceptionType::WRONG_COMMANDS_ORDER,
			                           "Wrong commands order. Commands in packet: " + std::to_string(count) +
			                               " 'for loop' index: " + std::to_string(serial) +
			                               " actual serial number: " + std::to_string(command.SerialNumber));
		}
		Process(command);
	}
}

std::string SharedLogicEngine::StateInJson()
{
	// Called for its side effect of writing the module states into the profile; the returned bytes
	// are not needed.
	SerializedState();
	const std::vector<uint8_t> header = UniversalSerializer::TextJsonSerializer().Serialize(profile);
	Wire::JsonDocument document;
	document.Root().SetObject();
	document.Root().AddMember("header").SetParsed(
		std::string_view(reinterpret_cast<const char*>(header.data()), header.size()));
	Wire::JsonNode states = document.Root().AddMember("modules");
	states.SetObject();
	for (std::size_t index = 0; index < modules.size(); ++index)
	{
		states.AddMember(moduleTypes[index].Name).SetParsed(modules[index]->StateInJson());
	}
	return document.DumpIndented();
}

// Describes commands without running them or checking serial numbers. Development commands are
// listed whatever the engine options say; only an id without a row throws.
std::string SharedLogicEngine::CommandsInJson(std::span<const Command> commandList) const
{
	if (commandList.empty())
	{
		return {};
	}
	std::string text = "{\r\n";
	const std::vector<uint8_t> noBytes;
	for (std::size_t index = 0; index < commandList.size(); ++index)
	{
		const Command& command = commandList[index];
		const auto envelope = serializer->Deserialize<S::CommandContainer>(
			command.SerializedCommandData ? *command.SerializedCommandData : noBytes);
		const CommandRow* row = commands.Find(envelope.CommandId);
		if (row == nullptr)
		{
			throw InvalidCommandError("Wrong command id. dump=" + EnvelopeDump(envelope));
		}
		text += (index > 0 ? ",\r\n\"" : "\"") + row->FullName +
		        "\" : " + row->RecordJson(*this, envelope.CommandData ? *envelope.CommandData : noBytes);
	}
	return text + "\r\n}";
}

std::any SharedLogicEngine::Process(const Command& command)
{
	return Run(command, true);
}

// Takes no snapshots, so if the command throws, the changes it had already made to the modules
// remain.
std::any SharedLogicEngine::ProcessWithoutCopy(const Command& command)
{
	return Run(command, false);
}

void SharedLogicEngine::KeepModuleStates()
{
	for (ISharedLogicModule* module : moduleView)
	{
		module->SaveSnapshot();
	}
}

void SharedLogicEngine::RestoreModuleStates()
{
	for (ISharedLogicModule* module : moduleView)
	{
		module->RestoreSnapshot();
	}
}

std::any SharedLogicEngine::Run(const Command& command, bool copyStates)
{
	const std::vector<uint8_t> noBytes;
	// Decoded before the profile is touched, so malformed bytes throw without using up the serial
	// number.
	const std::optional<S::CommandContainer> envelope = serializer->Deserialize<std::optional<S::CommandContainer>>(
		command.SerializedCommandData ? *command.SerializedCommandData : noBytes);
	// A command that was already applied is skipped without an error. With the profile at 5,
	// command 5 returns an empty result, 6 runs, and 8 throws LOST_COMMANDS.
	if (command.SerialNumber <= profile.CommandSerialNumber)
	{
		return {};
	}
	if (static_cast<int64_t>(command.SerialNumber) != static_cast<int64_t>(profile.CommandSerialNumber) + 1)
	{
		throw SharedLogicException(
			SharedLogicException::SharedLogicExceptionType::LOST_COMMANDS,
			"Some commands were lost. State command serial number: " + std::to_string(profile.CommandSerialNumber) +
				" current command serial number: " + std::to_string(command.SerialNumber) +
				" command type: " + CommandTypeName(envelope ? envelope->CommandId : 0));
	}
	// Advanced before the command runs and not put back on failure, so a failed command uses up
	// its number and sending that number again is skipped.
	profile.CommandSerialNumber = command.SerialNumber;
	const std::optional<platform::runtime::DateTime> timestamp =
		platform::runtime::DateTime::FromTicks(command.Timestamp);
	if (!timestamp)
	{
		throw platform::runtime::ArgumentOutOfRangeError("command timestamp out of range: " +
		                                                 std::to_string(command.Timestamp));
	}
	commandTimestamp = *timestamp;
	// A nil envelope moves the serial number and the timestamp forward and does nothing else.
	if (!envelope)
	{
		return {};
	}
	if (copyStates)
	{
		KeepModuleStates();
	}
	// Remembers the queue length so that a failure removes only what this command appended;
	// actions queued earlier stay.
	const std::size_t orderedBefore = orderedCaller.QueuedCount();
	try
	{
		// Declared inside the try block, so the scope has closed by the time the catch block
		// restores the modules.
		const SharedCommandCallstack::EngineScope inEngine;
		return ProcessAutoCommand(*envelope);
	}
	catch (...)
	{
		if (copyStates)
		{
			RestoreModuleStates();
		}
		// Unlike the truncation below, this drops all pending calls of the scheduled events, not
		// just those added by this command.
		discardScheduled.Raise();
		orderedCaller.TruncateTo(orderedBefore);
		throw;
	}
}

std::any SharedLogicEngine::ProcessAutoCommand(const S::CommandContainer& envelope)
{
	const CommandRow* row = commands.Find(envelope.CommandId);
	// A development command that is not allowed fails exactly like an unknown id.
	if (row == nullptr || (row->IsDevelopment && !options.AllowDevelopmentCommands))
	{
		throw InvalidCommandError("Wrong command id. dump=" + EnvelopeDump(envelope));
	}
	return Invoke(*row, envelope);
}

std::any SharedLogicEngine::Invoke(const CommandRow& row, const S::CommandContainer& envelope)
{
	const std::vector<uint8_t> noBytes;
	return row.Invoke(*this, envelope.CommandData ? *envelope.CommandData : noBytes);
}

// Gives a fallback text for an unknown id instead of throwing, because it is used while another
// error message is being built.
std::string SharedLogicEngine::CommandTypeName(int32_t commandId) const
{
	const CommandRow* row = commands.Find(commandId);
	return row != nullptr ? row->FullName : "unknown (id " + std::to_string(commandId) + ")";
}

// Yields the empty Guid both when no id is set and when the stored bytes do not form one.
platform::runtime::Guid SharedLogicEngine::PlayerId() const
{
	if (!profile.UserId)
	{
		return platform::runtime::Guid::Empty();
	}
	return platform::runtime::Guid::FromBytes(*profile.UserId).value_or(platform::runtime::Guid::Empty());
}

void SharedLogicEngine::SetPlayerId(const platform::runtime::Guid& value)
{
	const auto& bytes = value.ToByteArray();
	profile.UserId = std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string SharedLogicEngine::GetHumanReadableInfo(const std::string&) const
{
	return "Not implemented";
}

// Returns the first module, in module order, that the cast accepts, and caches the cast pointer
// under the requested type. A miss is not cached, since a lookup made during construction may
// succeed once more modules exist.
void* SharedLogicEngine::FindModule(platform::runtime::TypeId type, void* (*cast)(ISharedLogicModule*)) const
{
	for (const auto& [known, module] : foundModules)
	{
		if (known == type)
		{
			return module;
		}
	}
	for (ISharedLogicModule* module : moduleView)
	{
		if (void* found = cast(module))
		{
			foundModules.emplace_back(type, found);
			return found;
		}
	}
	return nullptr;
}

void* SharedLogicEngine::FindService(platform::runtime::TypeId type) const
{
	for (const EngineService& service : services)
	{
		if (service.Type == type)
		{
			return service.Object;
		}
	}
	return nullptr;
}

void SharedLogicEngine::RegisterModulesInContainer(DependencyInjectionCore::Container& container,
                                                   const std::shared_ptr<const void>& owner) const
{
	// Held weakly so that the container does not keep the owner alive; once the owner is gone,
	// resolving a module gives an empty value.
	const std::weak_ptr<const void> keeper = owner;
	for (std::size_t index = 0; index < modules.size(); ++index)
	{
		const platform::runtime::TypeId type = moduleTypes[index].Id;
		// The module list holds each module as its own class, so its complete object is of `type`.
		void* module = dynamic_cast<void*>(modules[index].get());
		container.RegisterCustom(type,
		                         [keeper, module, type]
		                         {
									 const std::shared_ptr<const void> alive = keeper.lock();
									 if (!alive)
									 {
										 return platform::runtime::ObjectValue();
									 }
									 // The aliasing pointer addresses the module but shares the
									 // owner's reference count, so whoever holds a resolved module
									 // keeps the owner alive. The owner passed in must therefore
									 // be what keeps this engine alive.
									 return platform::runtime::ObjectValue::Adopt(
										 std::shared_ptr<void>(std::const_pointer_cast<void>(alive), module), type);
								 });
	}
}

} // namespace TavrikLib::SharedLogicBase
