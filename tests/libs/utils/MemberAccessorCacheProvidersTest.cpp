/*
 * Exercises cached accessors that read and write fields and properties of registered types through
 * type-erased values. Types registers a small class hierarchy on first use; the tests then look up
 * a member description, ask a provider for its accessor and call that on a wrapped object. Fields
 * are read as live views of the member, properties as copies. Values and targets that do not
 * convert must raise InvalidCastError and leave the object as it was.
 */
#include "libs/utils/MemberAccessorCacheProviders.h"

#include "platform/runtime/RuntimeErrors.h"
#include "platform/runtime/TypeRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using namespace Kuv::Utils::Caching::Specific;
using platform::runtime::InvalidCastError;
using platform::runtime::ObjectValue;
using platform::runtime::TypeInfo;
using platform::runtime::TypeRegistry;

struct Gear
{
	virtual ~Gear() = default;
	int Weight = 3;
	// A unique_ptr cannot be copied, which makes this the field that can be registered but not
	// assigned through a setter.
	std::unique_ptr<int> Serial = std::make_unique<int>(7);
};

class Backpack : public Gear
{
public:
	std::string Label = "small";

	int Slots() const { return slots; }
	std::string Colour() const { return colour; }
	void SetColour(const std::string& value) { colour = value; }

	// Being a member, this function may name the private SetSlots, which a registration written
	// outside the class could not. Colour is given a getter only, so it serves as the read-only
	// property.
	static void Register()
	{
		TypeRegistry::Register<Backpack>("Backpack", "Tests.MemberAccessors.Backpack")
			.Base<Gear>()
			.Field("Label", &Backpack::Label, platform::runtime::FieldMarks::Public)
			.Property("Slots", &Backpack::Slots, &Backpack::SetSlots)
			.Property("Colour", &Backpack::Colour);
	}

private:
	void SetSlots(int value) { slots = value; }

	int slots = 4;
	std::string colour = "olive";
};

struct Stranger
{
	int Weight = 0;
};

const TypeInfo& Types()
{
	// The initialiser of a function-local static runs once, so the types are registered a single
	// time however many tests call this. Gear goes first because Backpack names it as its base.
	static const TypeInfo& backpack = []() -> const TypeInfo&
	{
		TypeRegistry::Register<Gear>("Gear", "Tests.MemberAccessors.Gear")
			.Field("Weight", &Gear::Weight, platform::runtime::FieldMarks::Public)
			.Field("Serial", &Gear::Serial, platform::runtime::FieldMarks::Public);
		TypeRegistry::Register<Stranger>("Stranger", "Tests.MemberAccessors.Stranger");
		Backpack::Register();
		return *TypeRegistry::Of<Backpack>();
	}();
	return backpack;
}

const platform::runtime::FieldInfo* GearField(const char* name)
{
	// Called for its side effect: without the registration it triggers, the lookup of Gear below
	// would depend on which test ran first.
	Types();
	return TypeRegistry::Of<Gear>()->FindField(name);
}

TEST(FieldAccessorCacheProviders, ReadAndStoreAFieldOfABaseThroughTheDerivedObject)
{
	FieldGetterCacheProvider getters;
	FieldSetterCacheProvider setters;
	auto backpack = std::make_shared<Backpack>();
	const ObjectValue target = ObjectValue::From(backpack);

	// The description belongs to Gear while the target wraps a Backpack, so the accessor has to
	// view the object as its base. Taking the result by reference lets the next line compare
	// addresses and show that a second request returns the same accessor.
	const ObjectGetter& read = getters.Get(GearField("Weight"));
	EXPECT_EQ(&read, &getters.Get(GearField("Weight"))) << "built once";
	const ObjectValue weight = read(target);
	EXPECT_EQ(weight.Cast<int>(), 3);

	// The value read earlier is kept across this store on purpose: it changes from 3 to 12 along
	// with the member.
	setters.Get(GearField("Weight"))(target, ObjectValue::Make<int>(12));
	EXPECT_EQ(backpack->Weight, 12);
	EXPECT_EQ(weight.Cast<int>(), 12) << "the value read is the member itself";

	backpack.reset();
	EXPECT_EQ(weight.Cast<int>(), 12) << "the member keeps its owner alive";

	const ObjectValue label = getters.Get(Types().FindField("Label"))(target);
	EXPECT_EQ(label.Cast<std::string>(), "small");
}

TEST(FieldAccessorCacheProviders, RefuseWhatDoesNotConvertAndLeaveTheFieldAsItWas)
{
	FieldGetterCacheProvider getters;
	FieldSetterCacheProvider setters;
	auto backpack = std::make_shared<Backpack>();
	const ObjectValue target = ObjectValue::From(backpack);
	const ObjectSetter& storeWeight = setters.Get(GearField("Weight"));

	// Neither a double nor an empty value is accepted for an int field; 2.5 is refused instead of
	// being truncated to 2.
	EXPECT_THROW(storeWeight(target, ObjectValue::Make<double>(2.5)), InvalidCastError);
	EXPECT_THROW(storeWeight(target, ObjectValue()), InvalidCastError);
	EXPECT_EQ(backpack->Weight, 3);
	EXPECT_THROW(setters.Get(GearField("Serial"))(target, ObjectValue::Make<int>(1)), InvalidCastError)
		<< "a member that cannot be copied into cannot be assigned";
	EXPECT_EQ(*backpack->Serial, 7);

	// The target is viewed as the declaring class first: another class, or none, is refused.
	EXPECT_THROW(getters.Get(GearField("Weight"))(ObjectValue::Make<Stranger>()), InvalidCastError);
	EXPECT_THROW(getters.Get(GearField("Weight"))(ObjectValue()), InvalidCastError);
	EXPECT_THROW(storeWeight(ObjectValue::Make<Stranger>(), ObjectValue::Make<int>(1)), InvalidCastError);
	// A null description is refused already at Get, before there is any accessor to call.
	EXPECT_THROW(getters.Get(nullptr), InvalidCastError);
}

TEST(PropertyAccessorCacheProviders, CallTheGetterAndThePrivateSetterWithConvertedValues)
{
	PropertyGetterCacheProvider getters;
	PropertySetterCacheProvider setters;
	auto backpack = std::make_shared<Backpack>();
	const ObjectValue target = ObjectValue::From(backpack);
	const platform::runtime::PropertyInfo* slots = Types().FindProperty("Slots");
	const platform::runtime::PropertyInfo* colour = Types().FindProperty("Colour");
	// ASSERT, not EXPECT, because the null lookups would otherwise be passed on to the providers
	// below.
	ASSERT_NE(slots, nullptr);
	ASSERT_NE(colour, nullptr);

	// Read before the store so that the copy can be told from a view: it still holds 4 after the
	// property has become 9.
	const ObjectValue before = getters.Get(slots)(target);
	setters.Get(slots)(target, ObjectValue::Make<int>(9));
	EXPECT_EQ(backpack->Slots(), 9);
	EXPECT_EQ(getters.Get(slots)(target).Cast<int>(), 9);
	EXPECT_EQ(before.Cast<int>(), 4) << "a property's value is a copy";
	EXPECT_EQ(getters.Get(colour)(target).Cast<std::string>(), "olive");

	// Text is not parsed into a number, even when it spells one, and the 9 stored before stays.
	EXPECT_THROW(setters.Get(slots)(target, ObjectValue::Make<std::string>("9")), InvalidCastError);
	EXPECT_EQ(backpack->Slots(), 9);
	EXPECT_THROW(setters.Get(colour)(target, ObjectValue::Make<std::string>("red")), InvalidCastError)
		<< "a property without a setter is read-only";
	EXPECT_EQ(backpack->Colour(), "olive");
	EXPECT_THROW(getters.Get(slots)(ObjectValue::Make<Stranger>()), InvalidCastError);
}

} // namespace
