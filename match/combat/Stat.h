#pragma once

#include "match/combat/BuffHandlers.h"
#include "match/combat/StatBase.h"
#include "platform/runtime/RuntimeErrors.h"
#include "platform/runtime/StableSort.h"
#include "platform/runtime/TypeId.h"
#include "shell/core/ReactiveProperty.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kuv::Stats
{

namespace detail
{
/// "Fail try add buff {statId} {handler} to {handlerBase}, stat is {stat}, TValue is {value}" with full type names.
std::string BuffMismatchMessage(uint8_t statId, platform::runtime::TypeId handler,
                                platform::runtime::TypeId handlerBase, platform::runtime::TypeId stat,
                                platform::runtime::TypeId value);
/// The default text of a stat value: a float in up to 7 significant digits, an int in decimal, "True"/"False".
std::string ValueText(float value);
std::string ValueText(int value);
std::string ValueText(bool value);
} // namespace detail

/// A stat of value type T (float, int or bool). The value the game reads, BuffedValue, is the last published fold
/// of RawValue through the stat's handlers in ascending priority (stable: equal priorities keep list order);
/// reading it never folds. A fold is published when the stat is made and on every buff change or raw value change.
template <class T>
class Stat : public StatBase
{
public:
	/// The value the stat was built with, or the last one UpdateValue took.
	T RawValue() const { return rawValue; }
	/// The value last published.
	T BuffedValue() const { return ReactiveBuffedValue().Value(); }
	/// BuffedValue in the default text of T.
	std::optional<std::string> DisplayValue() const override { return detail::ValueText(BuffedValue()); }

	/// The published value, for subscribers: they hear each change that alters it. Subscribing changes no value, so
	/// a const stat hands it out too.
	virtual Utils::Reactive::IReadonlyReactiveProperty<T>& ReactiveBuffedValue() const = 0;

	/// A fresh fold of RawValue in which only the buff values that predicate accepts are aggregated (an empty
	/// predicate accepts all); publishes nothing.
	T GetBuffedValue(const BuffPredicate& predicate) const
	{
		std::vector<const BuffHandler<T>*> handlers;
		for (const std::shared_ptr<BuffBase>& entry : Buffs)
		{
			if (const auto* handler = dynamic_cast<const BaseBuffHandler*>(entry.get()))
			{
				// AddBuff admits only handlers of T, and a stat makes only the handlers its values name.
				handlers.push_back(static_cast<const BuffHandler<T>*>(handler));
			}
		}
		platform::runtime::StableSortBy(handlers, [](const BuffHandler<T>* handler) { return handler->Priority(); });
		T value = rawValue;
		for (const BuffHandler<T>* handler : handlers)
		{
			value = handler->GetBuffedValue(value, predicate);
		}
		return value;
	}

	void CheckBuff(const BuffBase& buff) const override
	{
		const platform::runtime::TypeId mismatch = HandlerMismatch(buff);
		if (mismatch.IsValid())
		{
			throw std::invalid_argument(detail::BuffMismatchMessage(Id, mismatch,
			                                                        platform::runtime::TypeId::Of<BuffHandler<T>>(),
			                                                        Type(), platform::runtime::TypeId::Of<T>()));
		}
	}

	/// Appends buff (and, for a buff value, the handler of its kind when the stat has none) and publishes the fold.
	/// A buff of another value kind is refused before anything changes, with std::invalid_argument.
	void AddBuff(std::shared_ptr<BuffBase> buff) override
	{
		CheckBuff(*buff);
		buff->Context = Context;
		buff->StatContext = this;
		Buffs.push_back(buff);
		AddBuffValueHandler(*buff);
		UpdateReactiveValue(GetBuffedValue({}));
	}

	/// Removes the first occurrence of buff, and the handler of its kind with the last value that needed it; then
	/// publishes the fold. The buff is detached (Context and StatContext null) even when it was absent.
	void RemoveBuff(const std::shared_ptr<BuffBase>& buff) override
	{
		const auto found = std::find(Buffs.begin(), Buffs.end(), buff);
		if (found != Buffs.end())
		{
			Buffs.erase(found);
		}
		buff->Context = nullptr;
		buff->StatContext = nullptr;
		RemoveBuffValueHandler(*buff);
		UpdateReactiveValue(GetBuffedValue({}));
	}

	/// Takes the raw value of updatedStat (a Stat<T>, else platform::runtime::InvalidCastError) and publishes the
	/// fold of it: the buffs stay attached and keep applying.
	void UpdateValue(const StatBase& updatedStat) override
	{
		const auto* updated = dynamic_cast<const Stat<T>*>(&updatedStat);
		if (updated == nullptr)
		{
			throw platform::runtime::InvalidCastError();
		}
		rawValue = updated->rawValue;
		UpdateReactiveValue(GetBuffedValue({}));
	}

protected:
	Stat(uint8_t id, T initialValue) : StatBase(id), rawValue(initialValue) {}

	/// Publishes value.
	virtual void UpdateReactiveValue(T value) = 0;

private:
	// The handler class that buff would bring and that cannot fold T; an invalid id when buff fits.
	static platform::runtime::TypeId HandlerMismatch(const BuffBase& buff)
	{
		if (const auto* value = dynamic_cast<const BuffValue*>(&buff))
		{
			const BuffHandlerType& handler = value->HandlerType();
			return handler.ValueType == platform::runtime::TypeId::Of<T>() ? platform::runtime::TypeId() : handler.Id;
		}
		if (dynamic_cast<const BaseBuffHandler*>(&buff) != nullptr &&
		    dynamic_cast<const BuffHandler<T>*>(&buff) == nullptr)
		{
			return buff.Type();
		}
		return {};
	}

	void AddBuffValueHandler(const BuffBase& buff)
	{
		const auto* value = dynamic_cast<const BuffValue*>(&buff);
		if (value == nullptr)
		{
			return;
		}
		const BuffHandlerType& handler = value->HandlerType();
		const bool present =
			std::any_of(Buffs.begin(), Buffs.end(),
		                [&handler](const std::shared_ptr<BuffBase>& entry) { return entry->Type() == handler.Id; });
		if (!present)
		{
			Buffs.push_back(handler.Create(Context, this));
		}
	}

	void RemoveBuffValueHandler(const BuffBase& buff)
	{
		const auto* value = dynamic_cast<const BuffValue*>(&buff);
		if (value == nullptr)
		{
			return;
		}
		const platform::runtime::TypeId handler = value->HandlerType().Id;
		const bool stillNeeded = std::any_of(Buffs.begin(), Buffs.end(),
		                                     [handler](const std::shared_ptr<BuffBase>& entry)
		                                     {
												 const auto* other = dynamic_cast<const BuffValue*>(entry.get());
												 return other != nullptr && other->HandlerType().Id == handler;
											 });
		if (!stillNeeded)
		{
			std::erase_if(Buffs,
			              [handler](const std::shared_ptr<BuffBase>& entry) { return entry->Type() == handler; });
		}
	}

	T rawValue;
};

/// The stat class of the game: publishes through a reactive property, so subscribers hear only changes.
template <class T>
class DefaultStat final : public Stat<T>
{
public:
	DefaultStat(uint8_t id, T initialValue) : Stat<T>(id, initialValue), reactiveValue(initialValue) {}

	platform::runtime::TypeId Type() const override { return platform::runtime::TypeId::Of<DefaultStat<T>>(); }
	Utils::Reactive::IReadonlyReactiveProperty<T>& ReactiveBuffedValue() const override { return reactiveValue; }

protected:
	void UpdateReactiveValue(T value) override { reactiveValue.SetValue(value); }

private:
	mutable Utils::Reactive::ReactiveProperty<T> reactiveValue;
};

} // namespace Kuv::Stats
