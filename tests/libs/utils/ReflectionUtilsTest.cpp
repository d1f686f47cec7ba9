/*
 * Checks type queries against a small class family described by hand to the type registry. Each
 * test first calls the registration function, then asks for subclasses, assignable types, the most
 * derived type or a type by name, and compares short names. The family mixes an interface chain
 * with a class chain, so deriving from a class and implementing an interface can be told apart.
 * List results come back in registration order, which makes the order of the registration calls
 * part of the expectations.
 */
#include "libs/utils/ReflectionUtils.h"

#include "libs/utils/ReflectionExtensions.h"
#include "libs/utils/TypeSelectorAttribute.h"
#include "platform/runtime/TypeRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using OlvernLib::Utilities::ReflectionUtils;
using platform::runtime::TypeId;
using platform::runtime::TypeInfo;
using platform::runtime::TypeRegistry;

struct IReference
{
	virtual ~IReference() = default;
	virtual int Kind() const = 0;
};
struct IAreaReference : IReference
{
};
struct RootReference
{
	virtual ~RootReference() = default;
};
// Resolve stays pure here, which keeps this class abstract and lets the tests see when abstract
// types are left out.
struct ReferenceBase : RootReference, IReference
{
	virtual void Resolve() = 0;
};
struct NodeReference : ReferenceBase
{
	int Kind() const override { return 1; }
	void Resolve() override {}
};
// IReference is reached twice, through ReferenceBase and through IAreaReference, without virtual
// inheritance. The object has two such parts; the one Kind override serves both.
struct AreaReference : ReferenceBase, IAreaReference
{
	int Kind() const override { return 2; }
	void Resolve() override {}
};
// Adds nothing of its own, but gives the family a third level, so queries must follow bases of
// bases.
struct WideAreaReference : AreaReference
{
};
struct Unrelated
{
};

// The static local runs the registrations once per process, however many tests call this.
// Reordering them changes the lists expected below.
void RegisterReferenceTypes()
{
	static const bool registered = []
	{
		TypeRegistry::RegisterInterface<IReference>("IReference", "Tests.Reflection.IReference");
		TypeRegistry::RegisterInterface<IAreaReference>("IAreaReference", "Tests.Reflection.IAreaReference")
			.Interface<IReference>();
		TypeRegistry::Register<RootReference>("RootReference", "Tests.Reflection.RootReference");
		// Bases and interfaces are stated explicitly and just one level up; the queries work out
		// the indirect relations from these links.
		TypeRegistry::Register<ReferenceBase>("ReferenceBase", "Tests.Reflection.ReferenceBase")
			.Base<RootReference>()
			.Interface<IReference>();
		TypeRegistry::Register<NodeReference>("NodeReference", "Tests.Reflection.NodeReference").Base<ReferenceBase>();
		TypeRegistry::Register<AreaReference>("AreaReference", "Tests.Reflection.AreaReference")
			.Base<ReferenceBase>()
			.Interface<IAreaReference>();
		TypeRegistry::Register<WideAreaReference>("WideAreaReference", "Tests.Reflection.WideAreaReference")
			.Base<AreaReference>();
		TypeRegistry::Register<Unrelated>("Unrelated", "Tests.Reflection.Unrelated");
		return true;
	}();
	ASSERT_TRUE(registered);
}

std::vector<std::string> Names(const std::vector<const TypeInfo*>& types)
{
	std::vector<std::string> names;
	for (const TypeInfo* type : types)
	{
		names.emplace_back(type->ShortName());
	}
	return names;
}

TEST(ReflectionUtilsTest, SubclassesInRegistrationOrder)
{
	RegisterReferenceTypes();
	// The queried type is not part of its own result, while WideAreaReference is, although it
	// derives indirectly.
	EXPECT_EQ(Names(ReflectionUtils::GetSubclasses<ReferenceBase>(false)),
	          (std::vector<std::string>{"NodeReference", "AreaReference", "WideAreaReference"}));
	EXPECT_EQ(Names(ReflectionUtils::GetSubclasses<AreaReference>(true)),
	          (std::vector<std::string>{"WideAreaReference"}));
	EXPECT_TRUE(ReflectionUtils::GetSubclasses<Unrelated>(true).empty());
}

TEST(ReflectionUtilsTest, AbstractSubclassesOnlyWhenAsked)
{
	RegisterReferenceTypes();
	// The abstract ReferenceBase is dropped, but the concrete types below it are still reached
	// through it.
	EXPECT_EQ(Names(ReflectionUtils::GetSubclasses<RootReference>(false)),
	          (std::vector<std::string>{"NodeReference", "AreaReference", "WideAreaReference"}));
	EXPECT_EQ(Names(ReflectionUtils::GetSubclasses<RootReference>(true)),
	          (std::vector<std::string>{"ReferenceBase", "NodeReference", "AreaReference", "WideAreaReference"}));
	// Implementing an interface is not deriving from it.
	EXPECT_TRUE(ReflectionUtils::GetSubclasses<IReference>(true).empty());
}

TEST(ReflectionUtilsTest, AssignablesIncludeImplementersAndExtendingInterfaces)
{
	RegisterReferenceTypes();
	const std::vector<std::string> assignables = Names(ReflectionUtils::GetAssignables<IReference>());
	// Unlike the subclass query, this one takes no flag and includes the abstract ReferenceBase as
	// well as the extending interface. IReference itself is left out.
	EXPECT_EQ(assignables, (std::vector<std::string>{"IAreaReference", "ReferenceBase", "NodeReference",
	                                                 "AreaReference", "WideAreaReference"}));
	EXPECT_EQ(Names(ReflectionUtils::GetAssignables<IAreaReference>()),
	          (std::vector<std::string>{"AreaReference", "WideAreaReference"}));
}

TEST(ReflectionExtensionsTest, TheMostDerivedTypeIsTheFirstByShortNameThatNoCandidateDerivesFrom)
{
	RegisterReferenceTypes();
	using Kuv::Utils::Extensions::ReflectionExtensions;
	using platform::runtime::TypeId;
	const auto name = [](const TypeInfo* type) { return type != nullptr ? type->ShortName() : std::string("none"); };
	// Area, Node and WideArea are concrete; Area is WideArea's base, so Node comes first.
	EXPECT_EQ(name(ReflectionExtensions::GetTheMostDerivedType(TypeId::Of<ReferenceBase>())), "NodeReference");
	// AreaReference is ruled out as the base of WideAreaReference, which leaves the latter.
	EXPECT_EQ(name(ReflectionExtensions::GetTheMostDerivedType(TypeId::Of<AreaReference>())), "WideAreaReference");
	// Starting from the interface leads to the same two candidates and the same answer.
	EXPECT_EQ(name(ReflectionExtensions::GetTheMostDerivedType(TypeId::Of<IAreaReference>())), "WideAreaReference");
	// With nothing derived from it, a concrete type is its own answer.
	EXPECT_EQ(name(ReflectionExtensions::GetTheMostDerivedType(TypeId::Of<Unrelated>())), "Unrelated");
	// std::string was not registered here, so there is no candidate to return.
	EXPECT_EQ(ReflectionExtensions::GetTheMostDerivedType(TypeId::Of<std::string>()), nullptr);
}

TEST(ReflectionExtensionsTest, TypesAreFoundByTheirFullNameOnly)
{
	RegisterReferenceTypes();
	using Kuv::Utils::Extensions::ReflectionExtensions;
	EXPECT_EQ(ReflectionExtensions::GetTypeByName("Tests.Reflection.NodeReference"), TypeRegistry::Of<NodeReference>());
	// The short name finds nothing even though the type is registered.
	EXPECT_EQ(ReflectionExtensions::GetTypeByName("NodeReference"), nullptr);
	EXPECT_EQ(ReflectionExtensions::GetTypeByName("Tests.Reflection.Missing"), nullptr);
}

TEST(TypeSelectorAttributeTest, OffersTheAssignableTypesItAccepts)
{
	RegisterReferenceTypes();
	struct Case
	{
		TypeSelectorAttribute Selector;
		std::vector<std::string> Expected;
	};
	// Comparing the first three rows shows the flags: the second argument adds abstract classes,
	// here ReferenceBase, and the third adds interfaces. Unlike the assignable query, the base
	// type is offered too when it passes those filters, as IReference and RootReference show.
	const std::vector<Case> cases{
		{TypeSelectorAttribute(TypeId::Of<IReference>(), false, false),
	     {"NodeReference", "AreaReference", "WideAreaReference"}},
		{TypeSelectorAttribute(TypeId::Of<IReference>(), false, true),
	     {"IReference", "IAreaReference", "NodeReference", "AreaReference", "WideAreaReference"}},
		{TypeSelectorAttribute(TypeId::Of<IReference>(), true, false),
	     {"ReferenceBase", "NodeReference", "AreaReference", "WideAreaReference"}},
		{TypeSelectorAttribute(TypeId::Of<RootReference>(), false, false),
	     {"RootReference", "NodeReference", "AreaReference", "WideAreaReference"}},
		{TypeSelectorAttribute(TypeId::Of<IAreaReference>(), false, false), {"AreaReference", "WideAreaReference"}},
	};
	for (const Case& test : cases)
	{
		EXPECT_EQ(Names(test.Selector.AcceptableTypes()), test.Expected) << test.Selector.BaseType.CompilerName();
	}
	// Both flags are on, so the refusal comes from the missing relation to RootReference and not
	// from a filter.
	EXPECT_FALSE(
		TypeSelectorAttribute(TypeId::Of<RootReference>(), true, true).Accepts(*TypeRegistry::Of<Unrelated>()));
}

} // namespace
