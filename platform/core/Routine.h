#pragma once

#include "platform/core/AsyncOperation.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform::core
{

namespace internal
{
class RoutineScheduler;

enum class WaitKind : std::uint8_t
{
	None,
	NextFrame,  // value: frame index the wait began in
	ScaledTime, // value: game time target, ns
	RealTime,   // value: unscaled time target, ns
	Predicate,  // predicate/test
	Routine,    // value: routine id
	Operation,  // operation
	EndOfFrame,
};

/// What a suspended routine waits for; lives in the coroutine frame, so waiting allocates nothing.
struct RoutineWait
{
	WaitKind Kind = WaitKind::None;
	std::int64_t Value = 0;
	const void* Predicate = nullptr; // points into the awaiter, which lives in the coroutine frame while suspended
	bool (*Test)(const void*) = nullptr;
	std::shared_ptr<AsyncOperation> Operation;
};
} // namespace internal

/// Identifies a started routine; the default value is none. Await it (co_await handle) to wait until it ends.
class RoutineHandle
{
public:
	RoutineHandle() = default;

	/// 0 for none; otherwise increasing in start order.
	std::uint64_t Id() const { return id; }
	/// True when the handle names a routine that was started (it may have ended since).
	bool IsValid() const { return id != 0; }

	friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
	friend class internal::RoutineScheduler;
	explicit RoutineHandle(std::uint64_t routineId) : id(routineId) {}

	std::uint64_t id = 0;
};

/// Return type of a resumable routine (a C++20 coroutine). Create it by calling the coroutine, then hand it to
/// Component::StartRoutine, which runs it at once up to its first wait. A routine that is never started is
/// discarded without running. Beware coroutine lambdas with captures: the captures die with the lambda object.
class Routine
{
public:
	// NOLINTBEGIN(readability-identifier-naming): promise_type and its members are names the coroutine machinery calls.
	struct promise_type
	{
		internal::RoutineScheduler* Scheduler = nullptr;
		internal::RoutineWait Wait;
		std::exception_ptr Exception;
		std::uint64_t Id = 0;
		bool Running = false;
		bool StopRequested = false;

		Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
		std::suspend_always initial_suspend() noexcept { return {}; }
		std::suspend_always final_suspend() noexcept { return {}; }
		void return_void() noexcept {}
		void unhandled_exception() noexcept { Exception = std::current_exception(); }
	};
	// NOLINTEND(readability-identifier-naming)
	using Coroutine = std::coroutine_handle<promise_type>;

	Routine(Routine&& other) noexcept : coroutine(std::exchange(other.coroutine, {})) {}
	Routine& operator=(Routine&& other) noexcept;
	Routine(const Routine&) = delete;
	Routine& operator=(const Routine&) = delete;
	~Routine();

private:
	friend class internal::RoutineScheduler;
	explicit Routine(Coroutine handle) : coroutine(handle) {}
	Coroutine Release() { return std::exchange(coroutine, {}); }

	Coroutine coroutine;
};

// NOLINTBEGIN(readability-identifier-naming): await_ready, await_suspend and await_resume are names co_await calls.

/// Every wait suspends the routine; a wait that is over resumes it in the routine pass of the frame loop (after
/// update), the end-of-frame wait after rendering. The awaiters only work inside a Routine.

/// Resumes in the routine pass of the next frame.
struct WaitFrame
{
	bool await_ready() const noexcept { return false; }
	void await_suspend(Routine::Coroutine routine) const;
	void await_resume() const noexcept {}
};

/// Resumes once this many seconds of scaled game time have passed (frozen while the time scale is 0).
struct WaitSeconds
{
	float Seconds = 0.0f;

	bool await_ready() const noexcept { return false; }
	void await_suspend(Routine::Coroutine routine) const;
	void await_resume() const noexcept {}
};

/// Resumes once this many seconds of unscaled time have passed, whatever the time scale.
struct WaitRealSeconds
{
	float Seconds = 0.0f;

	bool await_ready() const noexcept { return false; }
	void await_suspend(Routine::Coroutine routine) const;
	void await_resume() const noexcept {}
};

/// Resumes after rendering of the current frame (before deferred destruction).
struct WaitEndOfFrame
{
	bool await_ready() const noexcept { return false; }
	void await_suspend(Routine::Coroutine routine) const;
	void await_resume() const noexcept {}
};

/// Resumes in the first routine pass in which predicate() is true; checked once per frame. A predicate that
/// throws ends the routine (logged). A lambda written inside the co_await should capture only this, references or
/// pointers: GCC 12 destroys a by-value capture with a destructor (a shared_ptr) twice there.
template <typename Predicate>
class WaitUntil
{
public:
	explicit WaitUntil(Predicate condition) : predicate(std::move(condition)) {}

	bool await_ready() const noexcept { return false; }
	void await_suspend(Routine::Coroutine routine) const
	{
		internal::RoutineWait& wait = routine.promise().Wait;
		wait.Kind = internal::WaitKind::Predicate;
		wait.Predicate = &predicate;
		wait.Test = [](const void* stored) { return static_cast<bool>((*static_cast<const Predicate*>(stored))()); };
	}
	void await_resume() const noexcept {}

private:
	Predicate predicate;
};

/// Resumes once the awaited routine ended (finished, stopped or failed); at the next pass when it already has.
struct WaitRoutine
{
	RoutineHandle Target;

	bool await_ready() const noexcept { return false; }
	void await_suspend(Routine::Coroutine waiting) const;
	void await_resume() const noexcept {}
};

/// Resumes once the operation is done (succeeded or failed); a null operation resumes at the next pass.
struct WaitOperation
{
	std::shared_ptr<AsyncOperation> Operation;

	bool await_ready() const noexcept { return false; }
	void await_suspend(Routine::Coroutine routine) const;
	void await_resume() const noexcept {}
};

// NOLINTEND(readability-identifier-naming)

/// co_await handle: waits for that routine to end.
inline WaitRoutine operator co_await(RoutineHandle handle)
{
	return WaitRoutine{handle};
}

/// co_await operation: waits for an asynchronous operation (scene load, resource load) to finish.
template <typename OperationType>
requires std::is_base_of_v<AsyncOperation, OperationType>
	WaitOperation operator co_await(const std::shared_ptr<OperationType>& operation)
{
	return WaitOperation{operation};
}

} // namespace platform::core
