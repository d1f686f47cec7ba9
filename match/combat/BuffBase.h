#pragma once

#include "platform/runtime/TypeId.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"

#include <functional>
#include <memory>
#include <string>

namespace Kuv::Stats
{

class BaseBuffHandler;
class BuffValue;
class StatBase;
class StatsController;

/// A filter of buff values in a fold; an empty function accepts every value.
using BuffPredicate = std::function<bool(const BuffValue&)>;

/// The identity of a handler class: what a stat needs to find, create and check the handler a buff value asks for.
struct BuffHandlerType
{
	using Factory = std::shared_ptr<BaseBuffHandler> (*)(StatsController* context, StatBase* statContext);

	/// The handler class.
	platform::runtime::TypeId Id;
	/// The value type T of the stats the handler folds (BuffHandler<T>).
	platform::runtime::TypeId ValueType;
	/// Makes a handler of the class through its (context, stat) constructor.
	Factory Create = nullptr;

	/// The one descriptor of handler class THandler.
	template <class THandler>
	static const BuffHandlerType& Of()
	{
		static const BuffHandlerType type{
			platform::runtime::TypeId::Of<THandler>(), platform::runtime::TypeId::Of<typename THandler::ValueType>(),
			[](StatsController* context, StatBase* statContext) -> std::shared_ptr<BaseBuffHandler>
			{ return std::make_shared<THandler>(context, statContext); }};
		return type;
	}
};

/// What sits in a stat's buff list: a buff value or the handler that folds values of one kind. A buff value may sit
/// in the lists of several stats at once (a parent controller's stat and its children's), so the lists share it.
class BuffBase
{
public:
	virtual ~BuffBase() = default;

	/// Order of handlers in a fold, ascending; plays no part for buff values.
	virtual int Priority() const = 0;
	/// The class of the object, to tell entries of exactly one class apart.
	virtual platform::runtime::TypeId Type() const = 0;

	/// The controller of the stat the object was last attached to; null when detached.
	StatsController* Context = nullptr;
	/// That stat; null when detached. Cleared by the stat when it is destroyed.
	StatBase* StatContext = nullptr;
};

/// A modification of one stat: its kind and the handler class that folds it.
class BuffValue : public BuffBase
{
public:
	int Priority() const override { return 0; }
	virtual Zarnok::BuffValueType BuffType() const = 0;
	virtual const BuffHandlerType& HandlerType() const = 0;
};

/// A buff value with one number.
template <class T>
class BuffValueOf : public BuffValue
{
public:
	explicit BuffValueOf(T value) : Value(value) {}
	T Value;
};

/// A buff value with a range of numbers.
template <class T>
class BuffValueRange : public BuffValue
{
public:
	BuffValueRange(T startValue, T endValue) : StartValue(startValue), EndValue(endValue) {}
	T StartValue;
	T EndValue;
};

/// The mark of a handler: a fold visits exactly the entries that derive from it.
class BaseBuffHandler : public BuffBase
{
};

} // namespace Kuv::Stats
