#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform::runtime
{

template <class Signature>
class Delegate;

namespace detail
{
/// One object per bound method; its address identifies the method.
template <auto Method>
struct MethodTag
{
	static constexpr char Tag = 0;
};

template <class MethodPointer>
struct MethodTraits;

template <class R, class C, class... Args>
struct MethodTraits<R (C::*)(Args...)>
{
	using Signature = R(Args...);
	using Class = C;
};

template <class R, class C, class... Args>
struct MethodTraits<R (C::*)(Args...) const>
{
	using Signature = R(Args...);
	using Class = const C;
};

template <class R, class C, class... Args>
struct MethodTraits<R (C::*)(Args...) noexcept> : MethodTraits<R (C::*)(Args...)>
{
};

template <class R, class C, class... Args>
struct MethodTraits<R (C::*)(Args...) const noexcept> : MethodTraits<R (C::*)(Args...) const>
{
};
} // namespace detail

/// A callable with identity, as a managed runtime's delegate: two delegates compare equal when they call the same
/// method of the same object, the same free function, or are copies of one delegate made from a callable (each
/// FromCallable call makes a new identity, so keep a copy to remove a lambda later). Calling never allocates.
template <class R, class... Args>
class Delegate<R(Args...)>
{
public:
	/// The empty delegate; calling it throws std::bad_function_call.
	Delegate() = default;

	/// Calls free function `function`.
	static Delegate FromFunction(R (*function)(Args...))
	{
		Delegate delegate;
		if (function != nullptr)
		{
			delegate.function = function;
			delegate.invoker = [](const Delegate& self, Args&&... args) -> R
			{ return self.function(std::forward<Args>(args)...); };
		}
		return delegate;
	}

	/// Calls `Method` (a member function pointer) on `object`, which must outlive the delegate's use.
	template <auto Method, class T>
	static Delegate FromMethod(T* object)
	{
		Delegate delegate;
		delegate.object = const_cast<std::remove_const_t<T>*>(object);
		delegate.method = &detail::MethodTag<Method>::Tag;
		delegate.invoker = [](const Delegate& self, Args&&... args) -> R
		{ return std::invoke(Method, static_cast<T*>(self.object), std::forward<Args>(args)...); };
		return delegate;
	}

	/// Calls `Method` on the object of `subscriber` while it lives, without keeping it alive. Once it is dead the
	/// delegate is not alive and calling it throws std::bad_weak_ptr. Equal to FromMethod on the same object.
	template <auto Method, class T>
	static Delegate FromWeak(const std::shared_ptr<T>& subscriber)
	{
		Delegate delegate;
		delegate.object = const_cast<std::remove_const_t<T>*>(subscriber.get());
		delegate.method = &detail::MethodTag<Method>::Tag;
		delegate.weakObject = std::weak_ptr<T>(subscriber);
		delegate.isWeak = true;
		delegate.invoker = [](const Delegate& self, Args&&... args) -> R
		{
			std::shared_ptr<void> alive = self.weakObject.lock();
			if (!alive)
			{
				throw std::bad_weak_ptr();
			}
			return std::invoke(Method, static_cast<T*>(alive.get()), std::forward<Args>(args)...);
		};
		return delegate;
	}

	/// Calls a copy of `callable` (a lambda or function object); the result has a new identity shared by its copies.
	template <class F>
	static Delegate FromCallable(F&& callable)
	{
		using Stored = std::decay_t<F>;
		static_assert(std::is_invocable_r_v<R, Stored&, Args...>, "the callable does not match the signature");
		Delegate delegate;
		delegate.callable = std::make_shared<Stored>(std::forward<F>(callable));
		delegate.method = delegate.callable.get();
		delegate.invoker = [](const Delegate& self, Args&&... args) -> R
		{ return std::invoke(*static_cast<Stored*>(self.callable.get()), std::forward<Args>(args)...); };
		return delegate;
	}

	/// Calls the target. Throws std::bad_function_call when empty and std::bad_weak_ptr when a weak target is dead.
	R operator()(Args... args) const
	{
		if (invoker == nullptr)
		{
			throw std::bad_function_call();
		}
		return invoker(*this, std::forward<Args>(args)...);
	}

	/// True unless empty.
	explicit operator bool() const { return invoker != nullptr; }

	/// True when not empty and, for a weak target, the subscriber still lives.
	bool IsAlive() const { return invoker != nullptr && (!isWeak || !weakObject.expired()); }

	/// Same target (see the class comment); empty delegates are equal.
	friend bool operator==(const Delegate& left, const Delegate& right)
	{
		return left.object == right.object && left.method == right.method && left.function == right.function;
	}

private:
	using Invoker = R (*)(const Delegate&, Args&&...);

	Invoker invoker = nullptr;
	// Identity: the bound object, the method's tag or the callable's storage, and the free function.
	void* object = nullptr;
	const void* method = nullptr;
	R (*function)(Args...) = nullptr;
	std::shared_ptr<void> callable;
	std::weak_ptr<void> weakObject;
	bool isWeak = false;
};

/// A delegate calling `Method` on `object`, with the signature taken from the method.
template <auto Method, class T>
auto BindMethod(T* object)
{
	return Delegate<typename detail::MethodTraits<decltype(Method)>::Signature>::template FromMethod<Method>(object);
}

/// A weak delegate calling `Method` on the object of `subscriber` while it lives.
template <auto Method, class T>
auto BindWeak(const std::shared_ptr<T>& subscriber)
{
	return Delegate<typename detail::MethodTraits<decltype(Method)>::Signature>::template FromWeak<Method>(subscriber);
}

} // namespace platform::runtime
