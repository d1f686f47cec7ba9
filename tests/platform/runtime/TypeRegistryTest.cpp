/*
 * Registers a small family of classes and interfaces in the process-wide type registry, then
 * queries it by name and by type id: base chains, assignability, pointer upcasts, field access,
 * object creation and checked casts. The fixture fills the registry before each of its tests, but
 * a static flag lets only the first call do the work, since entries outlive a test. Registration
 * order matters, because lookups by short name and the listings of subclasses and fields are
 * compared with it. Some tests add local types of their own, so they also cope with entries left
 * by an earlier repetition.
 */
#include "platform/runtime/TypeRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace platform::runtime;

// Abstract through its pure virtual, which is why the registry is expected to offer no factory for
// it. The virtual destructor lets a unique_ptr to the interface delete the whole object.
struct IDamageable
{
	virtual ~IDamageable() = default;
	virtual int Health() const = 0;
};

struct INamed
{
	virtual ~INamed() = default;
	virtual std::string Name() const = 0;
};

// Extends INamed, so anything implementing ITitled is also assignable to INamed.
struct ITitled : INamed
{
	virtual std::string Title() const = 0;
};

// The default values are part of the expectations: level 1 gives a new Soldier or Medic a health
// of 101.
struct Unit
{
	virtual ~Unit() = default;
	int level = 1;
	float speed = 2.5f;
};

// The interface comes second so that its subobject sits at a different address than the object.
struct Soldier : Unit, IDamageable
{
	// Uses level from the Unit subobject, so a call through IDamageable gives 100 + 1 = 101 only
	// if the pointer was adjusted correctly.
	int Health() const override { return 100 + level; }
	std::string callSign = "alpha";
};

// Reaches IDamageable only through Soldier and INamed only through ITitled, which makes it the
// test case for indirect links.
struct Medic : Soldier, ITitled
{
	std::string Name() const override { return "medic"; }
	std::string Title() const override { return "Doctor " + callSign; }
	int kits = 3;
};

struct Officer : Unit
{
	// Declaring this constructor suppresses the implicit default one, so the registry cannot build
	// an Officer by itself.
	explicit Officer(int rankValue) : rank(rankValue) {}
	int rank;
};

struct Service
{
};

struct Screen
{
	Service* service = nullptr;
	double weight = 0;
};

struct Orphan : Service
{
};

void RegisterTestTypes()
{
	// SetUp calls this before each fixture test while the registry keeps its entries for the whole
	// process. Without the flag, the second test would register the same types again.
	static bool registered = false;
	if (registered)
	{
		return;
	}
	registered = true;
	TypeRegistry::RegisterInterface<IDamageable>("IDamageable", "Zarnok.Tests.IDamageable");
	TypeRegistry::RegisterInterface<INamed>("INamed", "Zarnok.Tests.INamed");
	// The link to INamed has to be declared here as well as in the C++ class; Medic registers only
	// ITitled and becomes assignable to INamed through this entry.
	TypeRegistry::RegisterInterface<ITitled>("ITitled", "Zarnok.Tests.ITitled").Interface<INamed>();
	// The tag on speed carries the type double although the member is a float. The field test
	// expects Type() to stay float, so the tag's type is extra data and not an override.
	TypeRegistry::Register<Unit>("Unit", "Zarnok.Tests.Unit")
		.Field("level", &Unit::level, FieldMarks::Public | FieldMarks::Serializable)
		.Field("speed", &Unit::speed, FieldMarks::Stat, FieldTag{"", 7, TypeId::Of<double>()});
	TypeRegistry::Register<Soldier>("Soldier", "Zarnok.Tests.Soldier")
		.Base<Unit>()
		.Interface<IDamageable>()
		.Field("callSign", &Soldier::callSign, FieldMarks::Public);
	// Officer goes in between Soldier and Medic on purpose for the subclass test, which expects
	// exactly that sequence.
	TypeRegistry::Register<Officer>("Officer", "Zarnok.Tests.Officer").Base<Unit>();
	TypeRegistry::Register<Medic>("Medic", "Zarnok.Tests.Medic")
		.Base<Soldier>()
		.Interface<ITitled>()
		.Field("kits", &Medic::kits, FieldMarks::Serializable);
	TypeRegistry::Register<Screen>("Screen", "Zarnok.Tests.UI.Screen")
		.Field("service", &Screen::service, FieldMarks::Injectable, FieldTag{"main", 0, {}})
		.Field("weight", &Screen::weight, FieldMarks::None);
	// A second "Screen" in another namespace: the short name keeps finding the first.
	TypeRegistry::Register<Service>("Screen", "Zarnok.Tests.Other.Screen");
	// The base link goes by type, not by name: Service is known to the registry only as a
	// "Screen". It has to resolve, because the validation test accepts a single problem in the
	// whole registry.
	TypeRegistry::Register<Orphan>("Orphan", "Zarnok.Tests.Orphan").Base<Service>();
}

class TypeRegistryTest : public testing::Test
{
protected:
	void SetUp() override { RegisterTestTypes(); }
};

TEST_F(TypeRegistryTest, FindsTypesByShortAndFullName)
{
	const TypeInfo* soldier = TypeRegistry::Of<Soldier>();
	ASSERT_NE(soldier, nullptr);
	EXPECT_EQ(soldier->ShortName(), "Soldier");
	EXPECT_EQ(soldier->FullName(), "Zarnok.Tests.Soldier");
	EXPECT_EQ(soldier->Id(), TypeId::Of<Soldier>());
	EXPECT_EQ(TypeRegistry::Find("Soldier"), soldier);
	EXPECT_EQ(TypeRegistry::Find("Zarnok.Tests.Soldier"), soldier);

	// Two entries share this short name. The short lookup returns the one registered first, and
	// the second can be reached only by its full name.
	EXPECT_EQ(TypeRegistry::Find("Screen"), TypeRegistry::Of<Screen>());
	EXPECT_EQ(TypeRegistry::Find("Zarnok.Tests.Other.Screen"), TypeRegistry::Of<Service>());

	// Lookup is exact: a different case, a partly qualified name and an empty name all give null,
	// as does asking for a type that was not registered.
	EXPECT_EQ(TypeRegistry::Find("soldier"), nullptr);
	EXPECT_EQ(TypeRegistry::Find("Tests.Soldier"), nullptr);
	EXPECT_EQ(TypeRegistry::Find(""), nullptr);
	EXPECT_EQ(TypeRegistry::Of<int>(), nullptr);
}

TEST_F(TypeRegistryTest, RefusesContradictoryRegistrations)
{
	struct Fresh
	{
		int a = 0;
	};
	// Three separate refusals: a type that already has an entry, a full name that belongs to
	// another type, and an empty short name.
	EXPECT_THROW(TypeRegistry::Register<Soldier>("Soldier2", "Zarnok.Tests.Soldier2"), TypeRegistrationError);
	EXPECT_THROW(TypeRegistry::Register<Fresh>("Fresh", "Zarnok.Tests.Soldier"), TypeRegistrationError);
	EXPECT_THROW(TypeRegistry::Register<Fresh>("", "Zarnok.Tests.Fresh"), TypeRegistrationError);
	// A refused registration must leave no entry behind, so Fresh is still unknown after both of
	// its attempts.
	EXPECT_EQ(TypeRegistry::Of<Fresh>(), nullptr);

	struct Twice : Unit
	{
		int a = 0;
	};
	// With repeated runs in one process Twice is already registered and registering it again would
	// throw, so the rest is skipped. The checks above can repeat because nothing they tried was
	// stored.
	if (TypeRegistry::Of<Twice>() != nullptr)
	{
		GTEST_SKIP() << "registered by an earlier repetition";
	}
	auto builder = TypeRegistry::Register<Twice>("Twice", "Zarnok.Tests.Twice");
	builder.Base<Unit>().Field("a", &Twice::a, FieldMarks::None);
	// The builder accepts one base and one field per name. The field count below shows that the
	// refused duplicate was not added before the throw.
	EXPECT_THROW(builder.Base<Unit>(), TypeRegistrationError);
	EXPECT_THROW(builder.Field("a", &Twice::a, FieldMarks::None), TypeRegistrationError);
	EXPECT_EQ(TypeRegistry::Of<Twice>()->Fields().size(), 1u);
}

TEST_F(TypeRegistryTest, SubclassesComeInRegistrationOrder)
{
	// Joins the short names with a space after each one, so a single string comparison checks both
	// content and order.
	auto names = [](TypeId base)
	{
		std::string text;
		for (const TypeInfo* info : TypeRegistry::SubclassesOf(base))
		{
			text += info->ShortName() + " ";
		}
		return text;
	};
	// Twice is registered by another test and may or may not exist yet; it is always last.
	std::string ofUnit = names(TypeId::Of<Unit>());
	// "Soldier " and "Officer " are 8 characters each and "Medic " is 6, so the first 22
	// characters cover these three and ignore a trailing Twice. Medic counts although Unit is only
	// its indirect base.
	EXPECT_EQ(ofUnit.substr(0, 22), "Soldier Officer Medic ");
	EXPECT_EQ(names(TypeId::Of<Soldier>()), "Medic ");
	EXPECT_EQ(names(TypeId::Of<Medic>()), "");
	// Implementing an interface does not make a subclass.
	EXPECT_EQ(names(TypeId::Of<IDamageable>()), "");
}

TEST_F(TypeRegistryTest, ChainWalkStopsBeforeRootAndSkipsInterfaces)
{
	std::string chain;
	for (const TypeInfo* info : TypeRegistry::Of<Medic>()->BaseChain())
	{
		chain += info->ShortName() + " ";
	}
	// The walk starts at the direct base and ends with Unit; the type itself is not part of its
	// own chain.
	EXPECT_EQ(chain, "Soldier Unit ");
	EXPECT_TRUE(TypeRegistry::Of<Unit>()->BaseChain().empty());

	// Only the directly registered interface is listed. INamed and IDamageable are reached through
	// other entries and do not appear here.
	ASSERT_EQ(TypeRegistry::Of<Medic>()->Interfaces().size(), 1u);
	EXPECT_EQ(TypeRegistry::Of<Medic>()->Interfaces()[0].Type, TypeId::Of<ITitled>());
}

TEST_F(TypeRegistryTest, AssignabilityFollowsChainAndInterfaces)
{
	struct Case
	{
		TypeId from;
		TypeId to;
		bool expected;
	};
	// The int rows show that an unregistered type is assignable to itself but not to another
	// arithmetic type. In the last row two invalid ids are equal, yet the answer is still false.
	const Case cases[] = {
		{TypeId::Of<Medic>(), TypeId::Of<Medic>(), true},
		{TypeId::Of<Medic>(), TypeId::Of<Unit>(), true},
		{TypeId::Of<Medic>(), TypeId::Of<IDamageable>(), true}, // through the base's interface
		{TypeId::Of<Medic>(), TypeId::Of<INamed>(), true},      // through the interface's interface
		{TypeId::Of<Soldier>(), TypeId::Of<ITitled>(), false},
		{TypeId::Of<Unit>(), TypeId::Of<Soldier>(), false},
		{TypeId::Of<Officer>(), TypeId::Of<IDamageable>(), false},
		{TypeId::Of<int>(), TypeId::Of<int>(), true},
		{TypeId::Of<int>(), TypeId::Of<long>(), false},
		{TypeId(), TypeId(), false},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(TypeRegistry::IsAssignableTo(c.from, c.to), c.expected)
			<< c.from.CompilerName() << " -> " << c.to.CompilerName();
	}
}

TEST_F(TypeRegistryTest, UpcastAdjustsPointersForSecondaryBases)
{
	Medic medic;
	// A void pointer drops the static type, so the registry has to apply the base offsets itself.
	// Passing the Medic address on unchanged would be wrong for IDamageable, which lies behind the
	// Unit part.
	void* raw = &medic;
	auto* damageable =
		static_cast<IDamageable*>(TypeRegistry::Upcast(raw, TypeId::Of<Medic>(), TypeId::Of<IDamageable>()));
	// The compiler's own cast gives the reference address. Asserting here stops the test before it
	// makes a virtual call through a wrong pointer.
	ASSERT_EQ(damageable, static_cast<IDamageable*>(&medic));
	EXPECT_EQ(damageable->Health(), 101);
	auto* named = static_cast<INamed*>(TypeRegistry::Upcast(raw, TypeId::Of<Medic>(), TypeId::Of<INamed>()));
	ASSERT_EQ(named, static_cast<INamed*>(&medic));
	EXPECT_EQ(named->Name(), "medic");
	// An unrelated target and a null object both give null instead of an exception.
	EXPECT_EQ(TypeRegistry::Upcast(raw, TypeId::Of<Medic>(), TypeId::Of<Officer>()), nullptr);
	EXPECT_EQ(TypeRegistry::Upcast(nullptr, TypeId::Of<Medic>(), TypeId::Of<Unit>()), nullptr);
}

TEST_F(TypeRegistryTest, FieldsWriteMembersInRegistrationOrder)
{
	const TypeInfo* unit = TypeRegistry::Of<Unit>();
	ASSERT_EQ(unit->Fields().size(), 2u);
	EXPECT_EQ(unit->Fields()[0].Name(), "level");
	EXPECT_EQ(unit->Fields()[1].Name(), "speed");
	EXPECT_EQ(unit->Fields()[1].Type(), TypeId::Of<float>());
	EXPECT_TRUE(unit->Fields()[0].Has(FieldMarks::Serializable));
	EXPECT_FALSE(unit->Fields()[0].Has(FieldMarks::Stat));
	EXPECT_EQ(unit->Fields()[1].Tag().Number, 7);

	// As<float> yields a pointer into target, so the assignment changes the object itself; asking
	// for double gives null rather than a conversion.
	Unit target;
	*unit->FindField("speed")->As<float>(&target) = 9.5f;
	EXPECT_EQ(target.speed, 9.5f);
	EXPECT_EQ(unit->FindField("speed")->As<double>(&target), nullptr);
	EXPECT_EQ(unit->FindField("missing"), nullptr);

	Screen screen;
	Service service;
	// Address returns the untyped location of the member. The member is itself a Service pointer,
	// hence the cast to a pointer to pointer before writing.
	const FieldInfo* injected = TypeRegistry::Of<Screen>()->FindField("service");
	EXPECT_EQ(injected->Tag().Text, "main");
	*static_cast<Service**>(injected->Address(&screen)) = &service;
	EXPECT_EQ(screen.service, &service);
}

TEST_F(TypeRegistryTest, InheritedFieldsReachBaseMembersThroughTheObject)
{
	Medic medic;
	std::string order;
	for (const BoundField& bound : TypeRegistry::Of<Medic>()->FieldsWithBases())
	{
		order += bound.Field->Name() + " ";
		// Picks out kits, declared in Medic, and level, declared in Unit. Both are written through
		// the address of the Medic, so the bound field has to add the offset of the base that
		// declares it.
		if (bound.Field->Type() == TypeId::Of<int>())
		{
			*static_cast<int*>(bound.Address(&medic)) = 42;
		}
	}
	// The type's own fields come first, then those of each base going up, each group in
	// registration order.
	EXPECT_EQ(order, "kits callSign level speed ");
	EXPECT_EQ(medic.kits, 42);
	EXPECT_EQ(medic.level, 42);
}

TEST_F(TypeRegistryTest, FactoriesOnlyForDefaultConstructibleClasses)
{
	EXPECT_TRUE(TypeRegistry::Of<Medic>()->HasFactory());
	EXPECT_FALSE(TypeRegistry::Of<Officer>()->HasFactory());
	EXPECT_FALSE(TypeRegistry::Of<IDamageable>()->HasFactory());
	EXPECT_TRUE(TypeRegistry::Of<IDamageable>()->IsAbstract());
	EXPECT_FALSE(TypeRegistry::Of<Officer>()->CreateObject().HasValue());

	// Create builds a Medic but hands out an adjusted IDamageable pointer that owns it; deletion
	// works through the virtual destructor.
	std::unique_ptr<IDamageable> made = TypeRegistry::Find("Medic")->Create<IDamageable>();
	ASSERT_NE(made, nullptr);
	EXPECT_EQ(made->Health(), 101);
	// Null has two causes here: Officer has no factory even though Unit is its base, and Soldier
	// can be built but does not implement INamed.
	EXPECT_EQ(TypeRegistry::Find("Officer")->Create<Unit>(), nullptr);
	EXPECT_EQ(TypeRegistry::Find("Soldier")->Create<INamed>(), nullptr);

	ObjectValue value = TypeRegistry::Of<Soldier>()->CreateObject();
	EXPECT_EQ(value.Type(), TypeId::Of<Soldier>());
	ASSERT_NE(value.As<Soldier>(), nullptr);
	EXPECT_EQ(value.As<Soldier>()->callSign, "alpha");
}

TEST_F(TypeRegistryTest, ObjectValueCastsAreChecked)
{
	ObjectValue value = ObjectValue::Make<Medic>();
	EXPECT_EQ(value.As<Medic>(), value.Get());
	ASSERT_NE(value.As<ITitled>(), nullptr);
	EXPECT_EQ(value.As<ITitled>()->Title(), "Doctor alpha");
	EXPECT_EQ(value.As<Unit>()->level, 1);
	EXPECT_EQ(value.As<Officer>(), nullptr);
	EXPECT_EQ(value.As<int>(), nullptr);
	try
	{
		// As answers a mismatch with null, while Cast throws. FAIL is reached only if no exception
		// came.
		value.Cast<Officer>();
		FAIL() << "cast to an unrelated type succeeded";
	}
	catch (const InvalidCastError& error)
	{
		EXPECT_STREQ(error.what(), "Specified cast is not valid.");
	}

	std::shared_ptr<IDamageable> shared = value.Share<IDamageable>();
	ASSERT_NE(shared, nullptr);
	// The value and the shared pointer own the object together, which makes two owners; a separate
	// owner or a copy would show a count of one.
	EXPECT_EQ(shared.use_count(), 2);
	EXPECT_EQ(value.Share<Officer>(), nullptr);

	ObjectValue number = ObjectValue::Make<int>(5);
	EXPECT_EQ(number.Cast<int>(), 5);
	// Cast does not convert between arithmetic types: a stored int is not available as long. An
	// empty value throws the same error.
	EXPECT_THROW(number.Cast<long>(), InvalidCastError);
	EXPECT_THROW(ObjectValue().Cast<int>(), InvalidCastError);
	EXPECT_EQ(ObjectValue::From(std::shared_ptr<Medic>()).HasValue(), false);
}

TEST_F(TypeRegistryTest, ValidateReportsUnregisteredBases)
{
	struct Hidden
	{
		virtual ~Hidden() = default;
	};
	struct Visible : Hidden
	{
	};
	// The entry outlives the test, so a repeated run reuses it instead of registering Visible
	// twice. Hidden is deliberately left unregistered.
	if (TypeRegistry::Of<Visible>() == nullptr)
	{
		TypeRegistry::Register<Visible>("Visible", "Zarnok.Tests.Visible").Base<Hidden>();
	}
	std::vector<std::string> problems = TypeRegistry::Validate();
	// Exactly one problem is allowed across the whole registry, so a type registered by another
	// test with an unregistered base would make this one fail.
	ASSERT_EQ(problems.size(), 1u);
	EXPECT_NE(problems[0].find("Zarnok.Tests.Visible"), std::string::npos);
	EXPECT_NE(problems[0].find("base class"), std::string::npos);
	EXPECT_TRUE(TypeRegistry::Of<Visible>()->BaseChain().empty());
}

TEST(TypeId, DistinguishesTypesAndIgnoresCv)
{
	EXPECT_EQ(TypeId::Of<int>(), TypeId::Of<const int>());
	EXPECT_NE(TypeId::Of<int>(), TypeId::Of<unsigned>());
	EXPECT_NE(TypeId::Of<int>(), TypeId::Of<int*>());
	EXPECT_FALSE(TypeId().IsValid());
	// This is GCC's spelling of an unnamed namespace; Clang words it differently.
	EXPECT_EQ(TypeId::Of<Unit>().CompilerName(), "{anonymous}::Unit");
	// Requires ids to be comparable in constant expressions, so losing constexpr breaks the build
	// and not just a test.
	static_assert(TypeId::Of<double>() == TypeId::Of<double>());
}

} // namespace
