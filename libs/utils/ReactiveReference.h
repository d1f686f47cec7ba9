#pragma once

#include "libs/utils/Event.h"

namespace OlvernLib::Utilities
{

/// A borrowed object pointer that tells its subscribers when it is assigned or cleared. The pointee is owned
/// elsewhere and must outlive its time in here. Main thread only.
template <typename T>
class ReactiveReference
{
public:
	/// Raised with the new pointer after a pointer is assigned (also when one replaces another).
	Event<T*> onAssigned;
	/// Raised after the pointer is cleared.
	Event<> onUnassigned;

	ReactiveReference() = default;
	/// Holds initial without raising anything.
	explicit ReactiveReference(T* initial) : value(initial), isAssigned(initial != nullptr) {}

	T* Value() const { return value; }
	/// Nothing when v is the pointer already held (null and null included); otherwise stores v, then raises
	/// onAssigned(v) when v is set or onUnassigned when it is null.
	void SetValue(T* v)
	{
		if (v == value)
		{
			return;
		}
		value = v;
		isAssigned = v != nullptr;
		if (isAssigned)
		{
			onAssigned.Raise(v);
		}
		else
		{
			onUnassigned.Raise();
		}
	}
	/// True exactly while a pointer is held.
	bool IsAssigned() const { return isAssigned; }

private:
	T* value = nullptr;
	bool isAssigned = false;
};

/// A value that tells its subscribers when it changes. Main thread only.
template <typename T>
class ReactiveValue
{
public:
	/// Raised with the new value after each change.
	Event<T> onChanged;

	ReactiveValue() = default;
	/// Holds initial without raising anything.
	explicit ReactiveValue(T initial) : value(std::move(initial)) {}

	const T& Value() const { return value; }
	/// Nothing when v equals the held value; otherwise stores v, then raises onChanged(v).
	void SetValue(const T& v)
	{
		if (value == v)
		{
			return;
		}
		value = v;
		onChanged.Raise(v);
	}

private:
	T value{};
};

} // namespace OlvernLib::Utilities
