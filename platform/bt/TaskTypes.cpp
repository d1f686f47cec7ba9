/*
 * Keeps the list of task types that can be created by name. Find registers the built-in types
 * before its first search, and Create builds on Find. Registration goes through Add, which
 * searches with FindRegistered instead.
 */
#include "platform/bt/TaskTypes.h"

#include "platform/bt/Composites.h"
#include "platform/bt/Decorators.h"
#include "platform/bt/Wait.h"
#include "platform/core/Log.h"

#include <vector>

namespace platform::bt
{
namespace
{

std::vector<TaskType>& Types()
{
	// Built on first use, so a registration during static initialisation elsewhere still finds a
	// constructed list.
	static std::vector<TaskType> types;
	return types;
}

void RegisterBuiltins()
{
	// The static initialiser runs the registrations once. They must not reach Find, which would
	// enter this initialiser again while it is still running.
	static const bool done = []
	{
		TaskTypes::Register<Sequence>("Sequence", "Platform.BT.Sequence");
		TaskTypes::Register<Selector>("Selector", "Platform.BT.Selector");
		TaskTypes::Register<Parallel>("Parallel", "Platform.BT.Parallel");
		TaskTypes::Register<Inverter>("Inverter", "Platform.BT.Inverter");
		TaskTypes::Register<Repeater>("Repeater", "Platform.BT.Repeater")
			.Field("count", &Repeater::count)
			.Field("repeatForever", &Repeater::repeatForever)
			.Field("endOnFailure", &Repeater::endOnFailure);
		TaskTypes::Register<UntilFailure>("UntilFailure", "Platform.BT.UntilFailure");
		TaskTypes::Register<ReturnSuccess>("ReturnSuccess", "Platform.BT.ReturnSuccess");
		TaskTypes::Register<ReturnFailure>("ReturnFailure", "Platform.BT.ReturnFailure");
		TaskTypes::Register<Wait>("Wait", "Platform.BT.Wait").Field("seconds", &Wait::seconds);
		return true;
	}();
	(void)done;
}

const TaskType* FindRegistered(std::string_view name)
{
	for (const TaskType& type : Types())
	{
		if (type.Name == name)
		{
			// Points into the vector, so the pointer holds only until another type is added.
			return &type;
		}
	}
	return nullptr;
}

} // namespace

const TaskType* TaskTypes::Find(std::string_view name)
{
	RegisterBuiltins();
	return FindRegistered(name);
}

std::unique_ptr<Task> TaskTypes::Create(std::string_view name)
{
	const TaskType* type = Find(name);
	if (type == nullptr)
	{
		core::Log::Error("TaskTypes: unknown task type '" + std::string(name) + "'");
		return nullptr;
	}
	return type->Create();
}

void TaskTypes::Add(TaskType type)
{
	// Names are unique because FindRegistered stops at the first match and a second entry would
	// stay unreachable.
	if (FindRegistered(type.Name) != nullptr)
	{
		throw runtime::TypeRegistrationError("Task type '" + type.Name + "' is already registered");
	}
	Types().push_back(std::move(type));
}

} // namespace platform::bt
