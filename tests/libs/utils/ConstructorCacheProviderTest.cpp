/*
 * Checks two helpers that work on types known at run time. The constructor cache returns, for a
 * type id, a callable that makes a new default object on each call; the list helper turns a list
 * of untyped object values into a typed list of shared pointers. Both depend on the type registry,
 * so each test first registers a small hierarchy of weapons and gear, whose declared bases and
 * interfaces decide which conversions succeed.
 */
#include "libs/utils/ConstructorCacheProvider.h"

#include "libs/utils/IListExtensions.h"
#include "platform/runtime/RuntimeErrors.h"
#include "platform/runtime/TypeRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Kuv::Utils::Caching::Specific;
using platform::runtime::InvalidCastError;
using platform::runtime::ObjectValue;
using platform::runtime::TypeId;
using platform::runtime::TypeRegistry;

struct IWeapon
{
	virtual ~IWeapon() = default;
};
struct Weapon : IWeapon
{
	std::string Name = "pistol";
};
struct Rifle : Weapon
{
	int Scope = 4;
};
// The gear types cover two ways of not being default constructible: this one is abstract, and
// Helmet needs an argument.
struct AbstractGear
{
	virtual ~AbstractGear() = default;
	virtual int Weight() const = 0;
};
struct Helmet : AbstractGear
{
	explicit Helmet(int armour) : Armour(armour) {}
	int Weight() const override { return Armour; }
	int Armour;
};

void RegisterWeaponTypes()
{
	// The registry is shared by the tests in the process, so the static initialiser makes repeated
	// calls harmless. The helper returns void because ASSERT macros need that.
	static const bool registered = []
	{
		TypeRegistry::RegisterInterface<IWeapon>("IWeapon", "Tests.Accessors.IWeapon");
		TypeRegistry::Register<Weapon>("Weapon", "Tests.Accessors.Weapon").Interface<IWeapon>();
		TypeRegistry::Register<Rifle>("Rifle", "Tests.Accessors.Rifle").Base<Weapon>();
		TypeRegistry::Register<AbstractGear>("AbstractGear", "Tests.Accessors.AbstractGear");
		TypeRegistry::Register<Helmet>("Helmet", "Tests.Accessors.Helmet").Base<AbstractGear>();
		return true;
	}();
	ASSERT_TRUE(registered);
}

TEST(ConstructorCacheProvider, MakesANewDefaultObjectPerCallFromOneCachedConstructor)
{
	RegisterWeaponTypes();
	ConstructorCacheProvider constructors;
	const ObjectConstructor& make = constructors.Get(TypeId::Of<Rifle>());
	// Equal addresses show that the second lookup, through the index operator, returns the cached
	// entry and builds no new one.
	EXPECT_EQ(&make, &constructors[TypeId::Of<Rifle>()]);

	const ObjectValue first = make();
	const ObjectValue second = make();
	ASSERT_NE(first.As<Rifle>(), nullptr);
	// Both objects hold the same field values, so they differ by identity: nothing is shared
	// between the two calls.
	EXPECT_NE(first, second);
	EXPECT_EQ(first.As<Rifle>()->Scope, 4);
	// The object is a Rifle but is read through its registered base, so this also covers the
	// conversion up the hierarchy.
	EXPECT_EQ(first.As<Weapon>()->Name, "pistol");
}

TEST(ConstructorCacheProvider, FailsForTypesWithoutAParameterlessConstructor)
{
	RegisterWeaponTypes();
	ConstructorCacheProvider constructors;
	// One type per reason: a constructor with a parameter, an abstract class, an interface, and a
	// plain int that is not among the types registered here.
	for (TypeId type : {TypeId::Of<Helmet>(), TypeId::Of<AbstractGear>(), TypeId::Of<IWeapon>(), TypeId::Of<int>()})
	{
		EXPECT_THROW(constructors.Get(type), platform::runtime::RuntimeError) << type.CompilerName();
	}
}

TEST(IListExtensions, FromObjectListToTypedListKeepsOrderAndRefusesOtherTypes)
{
	RegisterWeaponTypes();
	auto rifle = std::make_shared<Rifle>();
	auto weapon = std::make_shared<Weapon>();
	// The empty value in the middle must become a null pointer and keep its place, so that later
	// entries do not shift.
	const std::vector<ObjectValue> objects{ObjectValue::From(rifle), ObjectValue(), ObjectValue::From(weapon)};

	const auto typed =
		Kuv::Utils::Extensions::IListExtensions::FromObjectListToTypedList<std::vector<std::shared_ptr<IWeapon>>>(
			objects);
	ASSERT_EQ(typed.size(), 3u);
	// The addresses are compared after converting to the interface, which proves that the typed
	// list points at the original objects and not at copies.
	EXPECT_EQ(typed[0].get(), static_cast<IWeapon*>(rifle.get()));
	EXPECT_EQ(typed[1], nullptr);
	EXPECT_EQ(typed[2].get(), static_cast<IWeapon*>(weapon.get()));

	// The first entry converts and the second does not. A single wrong type makes the whole call
	// throw, so the caller gets no partial list.
	const std::vector<ObjectValue> mixed{ObjectValue::From(weapon), ObjectValue::Make<Helmet>(2)};
	EXPECT_THROW(
		Kuv::Utils::Extensions::IListExtensions::FromObjectListToTypedList<std::vector<std::shared_ptr<Weapon>>>(mixed),
		InvalidCastError);
}

} // namespace
