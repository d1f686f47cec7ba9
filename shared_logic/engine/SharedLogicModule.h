#pragma once

#include "shared_logic/engine/ISharedLogic.h"
#include "shared_logic/engine/OrderedScheduledAction.h"
#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/Serializer.h"
#include "shared_logic/engine/SnapshotCopy.h"
#include "shared_logic/modules/records/SameValue.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace TavrikLib::SharedLogicBase
{

/// What a module receives before its own constructor body runs: the owning engine and its callers of events.
struct ModuleContext
{
	ISharedLogic& SharedLogic;
	IScheduledActionCaller& ScheduledActionCaller;
	IOrderedScheduledActionCaller& OrderedScheduledActionCaller;
};

/// A module as the engine drives it.
class ISharedLogicModule
{
public:
	virtual ~ISharedLogicModule() = default;
	/// The state serialised with the engine's serializer.
	virtual std::vector<uint8_t> SerializedState() const = 0;
	/// Replaces the state by the decoded bytes; throws the decoder's error and then keeps the old state.
	virtual void SetSerializedState(std::span<const uint8_t> bytes) = 0;
	/// Gives the module its initial state.
	virtual void MakeDefaultState() = 0;
	/// Place in the state-loading order; higher first. 1 unless overridden.
	virtual int32_t MakeDefaultStatePriority() const = 0;
	/// Called once, in module-list order, after every module exists and before any state is loaded.
	virtual void OnDependenciesResolved() = 0;
	/// The state as indented JSON.
	virtual std::string StateInJson() const = 0;
	/// Keeps a copy of the state to restore if the running command fails.
	virtual void SaveSnapshot() = 0;
	/// Puts the copy kept by SaveSnapshot back.
	virtual void RestoreSnapshot() = 0;
};

/// Base of every module whose state record is TState (a ZARNOK_WIRE_RECORD, copyable). A module declares itself
/// with ModuleType::Of<M>() and is constructed from the ModuleContext, so its constructor can already create its
/// events and reach the engine.
template <class TState>
class SharedLogicModule : public ISharedLogicModule
{
public:
	explicit SharedLogicModule(ModuleContext& context)
		: sharedLogic(context.SharedLogic)
		, scheduledActionCaller(context.ScheduledActionCaller)
		, orderedScheduledActionCaller(context.OrderedScheduledActionCaller)
	{
	}

	/// The module's state; only its command methods change it.
	TState State{};

	/// Serialises afresh only when the state differs from the roll-back copy whose bytes were kept.
	std::vector<uint8_t> SerializedState() const override
	{
		if (!snapshot || !Wire::SameValue(State, *snapshot))
		{
			return sharedLogic.Serializer().Serialize(State);
		}
		if (!snapshotBytes)
		{
			snapshotBytes = sharedLogic.Serializer().Serialize(*snapshot);
		}
		return *snapshotBytes;
	}
	void SetSerializedState(std::span<const uint8_t> bytes) override
	{
		State = sharedLogic.Serializer().template Deserialize<TState>(bytes);
	}
	void MakeDefaultState() override { State = TState{}; }
	int32_t MakeDefaultStatePriority() const override { return 1; }
	void OnDependenciesResolved() override {}
	std::string StateInJson() const override
	{
		const std::vector<uint8_t> json = UniversalSerializer::TextJsonSerializer().Serialize(State);
		return std::string(json.begin(), json.end());
	}
	/// The copy stays between commands and takes over only the parts whose form changed since, so a command copies
	/// what the previous one changed, not every state.
	void SaveSnapshot() override
	{
		if (!snapshot)
		{
			snapshot = State;
			snapshotBytes.reset();
		}
		else if (CopyChanges(*snapshot, State))
		{
			snapshotBytes.reset();
		}
	}
	void RestoreSnapshot() override
	{
		if (snapshot)
		{
			State = *snapshot;
		}
	}

	/// A deep copy of the state (changing it leaves the module alone).
	TState RawState() const { return State; }
	/// The engine's log.
	void Log(const std::string& message) { sharedLogic.Log(message); }
	/// The time of the command being executed.
	platform::runtime::DateTime CommandTimestamp() const { return sharedLogic.CommandTimestamp(); }

protected:
	ISharedLogic& SharedLogic() const { return sharedLogic; }
	IScheduledActionCaller& ScheduledActionCaller() const { return scheduledActionCaller; }
	IOrderedScheduledActionCaller& OrderedScheduledActionCaller() const { return orderedScheduledActionCaller; }
	const UniversalSerializer::ISerializer& Serializer() const { return sharedLogic.Serializer(); }

private:
	ISharedLogic& sharedLogic;
	IScheduledActionCaller& scheduledActionCaller;
	IOrderedScheduledActionCaller& orderedScheduledActionCaller;
	std::optional<TState> snapshot;
	/// The bytes of `snapshot`, made when first asked for.
	mutable std::optional<std::vector<uint8_t>> snapshotBytes;
};

} // namespace TavrikLib::SharedLogicBase
