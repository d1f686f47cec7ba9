#pragma once

#include "platform/bt/Task.h"
#include "platform/runtime/TypeRegistry.h"

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform::bt
{

/// How the registry makes a task type and reaches its fields.
struct TaskType
{
	std::string Name;
	const runtime::TypeInfo* Info = nullptr;
	std::unique_ptr<Task> (*Create)() = nullptr;
	/// The task as a pointer to its own type, for the field registry.
	void* (*AsObject)(Task&) = nullptr;
};

/// Adds parameter fields to a task type just registered.
template <class T>
class TaskTypeBuilder
{
public:
	explicit TaskTypeBuilder(runtime::TypeBuilder<T> typeBuilder) : builder(typeBuilder) {}

	/// Registers member as parameter name. Parameters are float, double, int, bool or std::string.
	template <class C, class M>
	TaskTypeBuilder& Field(std::string_view name, M C::*member)
	{
		static_assert(std::is_same_v<M, float> || std::is_same_v<M, double> || std::is_same_v<M, int> ||
		                  std::is_same_v<M, bool> || std::is_same_v<M, std::string>,
		              "task parameters are float, double, int, bool or std::string");
		builder.Field(name, member, runtime::FieldMarks::Public | runtime::FieldMarks::Serializable);
		return *this;
	}

private:
	runtime::TypeBuilder<T> builder;
};

/// The closed registry of task type names trees may use: the built-in composites (Sequence, Selector, Parallel),
/// decorators (Inverter, Repeater, UntilFailure, ReturnSuccess, ReturnFailure) and Wait, plus the game's tasks.
/// Main thread, at start-up.
class TaskTypes
{
public:
	/// Registers task type T under name (also in the type registry as fullName). Throws
	/// runtime::TypeRegistrationError when the type or a name is already registered.
	template <class T>
	requires(std::derived_from<T, Task>&& std::is_default_constructible_v<T>) static TaskTypeBuilder<T> Register(
		std::string_view name, std::string_view fullName)
	{
		TaskTypeBuilder<T> builder(runtime::TypeRegistry::Register<T>(name, fullName));
		Add(TaskType{std::string(name), runtime::TypeRegistry::Of<T>(),
		             []() -> std::unique_ptr<Task> { return std::make_unique<T>(); },
		             [](Task& task) -> void* { return static_cast<T*>(&task); }});
		return builder;
	}

	/// The type registered as name; nullptr when none (no error logged).
	static const TaskType* Find(std::string_view name);
	/// A new task of type name; nullptr with a logged error when the name is not registered.
	static std::unique_ptr<Task> Create(std::string_view name);

private:
	static void Add(TaskType type);
};

} // namespace platform::bt
