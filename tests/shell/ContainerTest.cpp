/*
 * Exercises the dependency container through registration, lookup, field injection and error
 * reporting. Each fixture test gets a new container whose error messages go to `errors`, while the
 * factories of RegisterDerivedDependencies append to `resolved`, so a test can check what was
 * reported and in which order dependencies were asked for. A typical test registers providers,
 * calls Resolve or BuildUp, and compares those logs with the state of the injected objects. The
 * last two tests use no fixture, and one of them replaces the process-wide root container, so it
 * clears the holder when it is done.
 */
#include "shell/core/Container.h"

#include "ContainerTestTypes.h"
#include "libs/utils/D.h"
#include "platform/runtime/RuntimeErrors.h"
#include "platform/runtime/TypeRegistry.h"
#include "shell/core/ContainerHolder.h"
#include "shell/core/Feature.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace container_testing;
using DependencyInjectionCore::Container;
using DependencyInjectionCore::ContainerException;
using DependencyInjectionCore::ContainerKey;
using DependencyInjectionCore::RegistrationName;
using platform::runtime::TypeId;

/// A container whose error log is recorded.
class ContainerTest : public testing::Test
{
protected:
	ContainerTest() { Record(container, errors); }

	// The callback keeps a reference to the log, so the log must be alive whenever the target
	// reports an error.
	static void Record(Container& target, std::vector<std::string>& log)
	{
		target.OnErrorLog.AddCallable([&log](const std::string& message) { log.push_back(message); });
	}

	/// Registers every service DerivedService needs, each made fresh by a factory that records its key.
	void RegisterDerivedDependencies()
	{
		// The factories run when something is resolved, not here, so `resolved` then shows the
		// order of the lookups.
		container.RegisterCustom<Clock>(
			[this]
			{
				resolved.push_back("Clock");
				return std::make_shared<Clock>(Clock{7});
			});
		container.RegisterCustom<Storage>(
			[this]
			{
				resolved.push_back("Storage");
				return std::make_shared<Storage>(Storage{"main"});
			});
		// The name makes this a separate key beside the Storage above; only a dependency that asks
		// for "Backup" gets it.
		container.RegisterCustom<Storage>(
			[this]
			{
				resolved.push_back("Storage/Backup");
				return std::make_shared<Storage>(Storage{"backup"});
			},
			"Backup");
		// The container makes the Greeter itself and fills its clock, so resolving an IGreeter
		// also adds a "Clock" entry to `resolved`.
		container.RegisterType<IGreeter, Greeter>();
	}

	Container container;
	std::vector<std::string> errors;
	std::vector<std::string> resolved;
};

TEST_F(ContainerTest, KeysCompareTypeAndNameAndNoNameIsNotTheEmptyName)
{
	struct Case
	{
		ContainerKey left;
		ContainerKey right;
		bool equal;
	};
	const TypeId clock = TypeId::Of<Clock>();
	const TypeId storage = TypeId::Of<Storage>();
	const std::vector<Case> cases = {
		{{clock, std::nullopt}, {clock, std::nullopt}, true},
		{{clock, "a"}, {clock, "a"}, true},
		{{clock, std::nullopt}, {clock, ""}, false},
		{{clock, "a"}, {clock, "A"}, false},
		{{clock, "a"}, {storage, "a"}, false},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.left == c.right, c.equal)
			<< c.left.Name.value_or("<none>") << " / " << c.right.Name.value_or("<none>");
		// Equal keys must hash alike or a hashed lookup could miss an entry. Unequal keys may
		// collide, so nothing is asked of their hashes.
		if (c.equal)
		{
			EXPECT_EQ(c.left.Hash(), c.right.Hash());
		}
	}
	EXPECT_EQ((ContainerKey{TypeId(), std::nullopt}.Hash()), 0u);

	// The same rule seen through the container: a clock registered under "" is found by asking for
	// "", not by asking without a name.
	container.RegisterInstance<Clock>(std::make_shared<Clock>(Clock{1}), "");
	EXPECT_EQ(container.Resolve<Clock>(), nullptr);
	ASSERT_NE(container.Resolve<Clock>(""), nullptr);
	EXPECT_EQ(container.Resolve<Clock>("")->Id, 1);
	EXPECT_TRUE(container.IsRegistred<Clock>(""));
	EXPECT_FALSE(container.IsRegistred<Clock>());
}

TEST_F(ContainerTest, ASecondRegistrationUnderAKeyReplacesTheFirstAndDropsItsObject)
{
	auto first = std::make_shared<Clock>(Clock{1});
	// The weak pointer watches the clock without keeping it alive. Once `first` is moved away the
	// container holds the last reference, so expiry proves that the replacement released it.
	std::weak_ptr<Clock> watch = first;
	container.RegisterInstance<Clock>(std::move(first));
	container.RegisterInstance<Clock>(std::make_shared<Clock>(Clock{2}));
	EXPECT_TRUE(watch.expired());
	EXPECT_EQ(container.Resolve<Clock>()->Id, 2);
	// Another name is another key.
	container.RegisterInstance<Clock>(std::make_shared<Clock>(Clock{3}), "other");
	EXPECT_EQ(container.Resolve<Clock>()->Id, 2);
	EXPECT_TRUE(container.Unregister<Clock>());
	// The result tells whether there was something to remove, so a second call on the same key
	// gives false.
	EXPECT_FALSE(container.Unregister<Clock>());
	EXPECT_EQ(container.Resolve<Clock>("other")->Id, 3);
}

TEST_F(ContainerTest, AChildAsksItsParentAndTheParentReportsWhatBothLack)
{
	Container child;
	std::vector<std::string> childErrors;
	Record(child, childErrors);
	child.ParentContainer = &container;
	// The child ignores misses but the parent does not, so a miss in both shows which of the two
	// does the reporting.
	child.IgnoreResolveErrors = true;
	container.RegisterInstance<Clock>(std::make_shared<Clock>(Clock{5}));

	ASSERT_NE(child.Resolve<Clock>(), nullptr);
	EXPECT_EQ(child.Resolve<Clock>()->Id, 5);
	// Resolve goes up to the parent, but IsRegistred and Unregister look at the child's own
	// registrations, so a child cannot remove what its parent serves.
	EXPECT_FALSE(child.IsRegistred<Clock>());
	EXPECT_FALSE(child.Unregister<Clock>());
	EXPECT_TRUE(container.IsRegistred<Clock>());

	// The child's own registration wins over the parent's.
	child.RegisterInstance<Clock>(std::make_shared<Clock>(Clock{6}));
	EXPECT_EQ(child.Resolve<Clock>()->Id, 6);

	EXPECT_EQ(child.Resolve<Storage>(), nullptr);
	EXPECT_TRUE(childErrors.empty());
	ASSERT_EQ(errors.size(), 1u);
	EXPECT_EQ(errors[0], "Cannot resolve dependency for type container_testing.Storage");
}

TEST_F(ContainerTest, AMissIsReportedOnceWithTheFullNameUnlessIgnored)
{
	// Declaring Greeter gives the message its registered full name. Clock has no DeclareType, and
	// its message carries the C++ name with a dot in place of the colons.
	DependencyInjectionCore::EnsureDeclared<Greeter>();
	EXPECT_EQ(container.Resolve<Greeter>(), nullptr);
	// The run-time typed Resolve gives an empty ObjectValue where the typed one gives a null
	// pointer. The name asked for is not part of the message.
	EXPECT_EQ(container.Resolve(TypeId::Of<Clock>(), "named"), platform::runtime::ObjectValue());
	EXPECT_EQ(errors, (std::vector<std::string>{"Cannot resolve dependency for type Tests.Container.Greeter",
	                                            "Cannot resolve dependency for type container_testing.Clock"}));
	container.IgnoreResolveErrors = true;
	EXPECT_EQ(container.Resolve<Greeter>(), nullptr);
	EXPECT_EQ(errors.size(), 2u);
}

TEST_F(ContainerTest, AThrowingProviderGivesNoneAndOneMessageWithTheShortName)
{
	DependencyInjectionCore::EnsureDeclared<Greeter>(); // its short name comes from the type registry
	// The body only throws, so without a written return type the lambda would be deduced to return
	// void instead of a Greeter pointer.
	container.RegisterCustom<Greeter>([]() -> std::shared_ptr<Greeter>
	                                  { throw std::runtime_error("no greeter today"); });
	container.IgnoreResolveErrors = true; // does not silence provider failures
	EXPECT_EQ(container.Resolve<Greeter>(), nullptr);
	ASSERT_EQ(errors.size(), 1u);
	// Just the start is compared, so the text after the line break is left open. A plain miss
	// would have shown Tests.Container.Greeter here.
	EXPECT_TRUE(errors[0].starts_with("Cannot resolve dependency for type Greeter no greeter today\n")) << errors[0];
}

TEST_F(ContainerTest, BuildUpFillsOwnFieldsThenProtectedBaseFieldsButNeverPrivateBaseOrPublicOnes)
{
	RegisterDerivedDependencies();
	DerivedService derived;
	container.BuildUp<DerivedService>(derived);
	// The greeter is made and injected (its clock) first, then the named field, then the base's protected one.
	EXPECT_EQ(resolved, (std::vector<std::string>{"Clock", "Storage/Backup", "Storage"}));
	ASSERT_NE(derived.GetGreeter(), nullptr);
	EXPECT_EQ(derived.GetGreeter()->Greet(), "hello 7");
	EXPECT_EQ(derived.Backup()->Name, "backup");
	ASSERT_NE(derived.Shared(), nullptr);
	EXPECT_EQ(derived.Shared()->Name, "main");
	// BaseService declares both `hidden` and `visible`, yet a build-up as DerivedService passes
	// over them: one is private to the base, the other public. Neither counts as an error.
	EXPECT_EQ(derived.Hidden(), nullptr);
	EXPECT_EQ(derived.visible, nullptr);
	EXPECT_TRUE(errors.empty());

	// As the base class, its private field is filled too; the public one still is not.
	resolved.clear();
	// The type argument, not the object's dynamic type, picks the fields here, so greeter and
	// backup are not asked for again.
	BaseService& asBase = derived;
	container.BuildUp<BaseService>(asBase);
	EXPECT_EQ(resolved, (std::vector<std::string>{"Clock", "Storage"}));
	ASSERT_NE(derived.Hidden(), nullptr);
	EXPECT_EQ(derived.Hidden()->Id, 7);
	EXPECT_EQ(derived.visible, nullptr);
	// OnInjected is decided by the object, whatever type the build-up names.
	EXPECT_EQ(derived.Injections, 2);
}

TEST_F(ContainerTest, BuildUpOverwritesAFieldWhoseDependencyIsMissing)
{
	BaseService service;
	// The field starts with a value, so a null afterwards shows that the failed lookup was written
	// into it and that the field was not just skipped.
	service.SetHidden(std::make_shared<Clock>(Clock{1}));
	container.RegisterInstance<Storage>(std::make_shared<Storage>());
	container.BuildUp<BaseService>(service);
	EXPECT_EQ(service.Hidden(), nullptr);
	// Outside strict mode a missing dependency does not stop the build-up: `shared` is declared
	// after `hidden` and is still filled.
	EXPECT_NE(service.Shared(), nullptr);
	EXPECT_EQ(errors, (std::vector<std::string>{"Cannot resolve dependency for type container_testing.Clock"}));
}

TEST_F(ContainerTest, ASingletonIsMadeAndInjectedOnceWhileATypeGivesAFreshInjectedObjectEachTime)
{
	container.RegisterInstance<Clock>(std::make_shared<Clock>(Clock{3}));
	container.RegisterSingleton<Greeter>();
	// The same class under a second key with another kind of provider, so both lifetimes can be
	// compared in one container.
	container.RegisterType<Greeter>("fresh");

	const std::shared_ptr<Greeter> single = container.Resolve<Greeter>();
	ASSERT_NE(single, nullptr);
	EXPECT_EQ(container.Resolve<Greeter>(), single);
	// Two resolves but one injection: the second returns the kept object without building it up
	// again.
	EXPECT_EQ(single->Injections, 1);
	EXPECT_EQ(single->GetClock()->Id, 3);

	const std::shared_ptr<Greeter> first = container.Resolve<Greeter>("fresh");
	const std::shared_ptr<Greeter> second = container.Resolve<Greeter>("fresh");
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	EXPECT_NE(first, second);
	EXPECT_EQ(first->Injections, 1);
	EXPECT_EQ(second->Injections, 1);
	EXPECT_NE(second->GetClock(), nullptr);
}

TEST_F(ContainerTest, TwoTypeRegistrationsServeTheBaseAndInjectTheDerivedClass)
{
	container.RegisterInstance<Clock>(std::make_shared<Clock>(Clock{4}));
	container.RegisterSingleton<IGreeter, Greeter>();
	const std::shared_ptr<IGreeter> greeter = container.Resolve<IGreeter>();
	ASSERT_NE(greeter, nullptr);
	// The clock is a private field of Greeter. Had injection gone by IGreeter, it would be null
	// and the text "hello -1".
	EXPECT_EQ(greeter->Greet(), "hello 4");
	EXPECT_EQ(container.Resolve<Greeter>(), nullptr); // registered under IGreeter only
}

TEST_F(ContainerTest, FactoriesRunOnEveryResolveAndACachedOneRetriesAfterNone)
{
	int calls = 0;
	// The Id counts the factory's runs, so 1 and then 2 show that nothing is cached between
	// resolves.
	container.RegisterCustom<Clock>([&calls] { return std::make_shared<Clock>(Clock{++calls}); });
	EXPECT_EQ(container.Resolve<Clock>()->Id, 1);
	EXPECT_EQ(container.Resolve<Clock>()->Id, 2);

	int singletonCalls = 0;
	container.RegisterCustomSingleton<Storage>(
		[&singletonCalls]() -> std::shared_ptr<Storage>
		{
			++singletonCalls;
			// The first run gives null, which is not kept, so the second Resolve runs the factory
			// again. The third finds the stored object, and the count ends at 2.
			return singletonCalls < 2 ? nullptr : std::make_shared<Storage>(Storage{"late"});
		});
	EXPECT_EQ(container.Resolve<Storage>(), nullptr);
	const std::shared_ptr<Storage> kept = container.Resolve<Storage>();
	ASSERT_NE(kept, nullptr);
	EXPECT_EQ(container.Resolve<Storage>(), kept);
	EXPECT_EQ(singletonCalls, 2);
	// A factory that returns null has still answered, so this is not reported as a miss.
	EXPECT_TRUE(errors.empty());
}

TEST_F(ContainerTest, OnInjectedRunsAfterEveryFieldAndWhatItThrowsIsRaisedThenRethrown)
{
	RegisterDerivedDependencies();
	DerivedService derived;
	container.BuildUp<DerivedService>(derived);
	// The flag is computed inside OnInjected from greeter, backup and shared, so true means that
	// own and inherited fields were filled before the call.
	EXPECT_TRUE(derived.SawAllFields);

	std::vector<std::string> raised;
	// The failure arrives as an exception_ptr, whose message can be read only by rethrowing it and
	// catching it again.
	container.OnInjectedException.AddCallable(
		[&raised](std::exception_ptr failure)
		{
			try
			{
				std::rethrow_exception(failure);
			}
			catch (const std::exception& error)
			{
				raised.push_back(error.what());
			}
		});
	derived.ThrowOnInjected = true;
	// Raising the event does not handle the exception; the caller of BuildUp still receives it.
	EXPECT_THROW(container.BuildUp<DerivedService>(derived), std::runtime_error);
	EXPECT_EQ(raised, (std::vector<std::string>{"injected badly"}));
}

TEST_F(ContainerTest, StrictModeThrowsOnAMissAndNamesTheFieldThatCouldNotBeFilled)
{
	container.ThrowOnResolveErrors = true;
	EXPECT_THROW(container.Resolve<Clock>(), ContainerException);
	ASSERT_EQ(errors.size(), 1u); // still reported

	// Storage is registered without a name, and IGreeter not at all. `greeter` comes first in the
	// declaration, so the build-up stops there before it reaches `backup` or `shared`.
	container.RegisterInstance<Storage>(std::make_shared<Storage>());
	DerivedService derived;
	try
	{
		container.BuildUp<DerivedService>(derived);
		// FAIL leaves the test at once, so the checks after the catch block run only when the
		// exception came.
		FAIL() << "a missing dependency passed in strict mode";
	}
	catch (const ContainerException& error)
	{
		EXPECT_STREQ(error.what(), "Can't resolve property \"greeter\" of class \"Tests.Container.DerivedService\"");
		// The outer exception names the field and its class; the inner one comes from the lookup
		// that failed.
		ASSERT_NE(error.InnerException(), nullptr);
		EXPECT_THROW(std::rethrow_exception(error.InnerException()), ContainerException);
	}
	// OnInjected is not called on an object that was filled only in part.
	EXPECT_EQ(derived.Injections, 0);
	EXPECT_EQ(derived.Backup(), nullptr); // the fields after the failing one are left

	// A throwing provider fails loudly too.
	container.RegisterCustom<Clock>([]() -> std::shared_ptr<Clock> { throw std::runtime_error("broken"); });
	// In strict mode the factory's std::runtime_error reaches the caller as a ContainerException,
	// where the default would be null and a message.
	EXPECT_THROW(container.Resolve<Clock>(), ContainerException);
}

TEST_F(ContainerTest, InheritanceRegistrationCoversTheClassChainOnly)
{
	struct Animal
	{
		virtual ~Animal() = default;
		int legs = 4;
	};
	struct Dog : Animal
	{
	};
	struct Puppy : Dog
	{
	};
	struct IPet
	{
		virtual ~IPet() = default;
	};
	struct Kitten : Animal, IPet
	{
	};
	// A static initialised by a lambda runs once per process, so repeating the test does not
	// register these local types again.
	static const bool registered = []
	{
		platform::runtime::TypeRegistry::Register<Animal>("Animal", "Tests.Container.Animal");
		// Only the direct base is named, so getting from Puppy to Animal takes two links, through
		// Dog.
		platform::runtime::TypeRegistry::Register<Dog>("Dog", "Tests.Container.Dog").Base<Animal>();
		platform::runtime::TypeRegistry::Register<Puppy>("Puppy", "Tests.Container.Puppy").Base<Dog>();
		platform::runtime::TypeRegistry::RegisterInterface<IPet>("IPet", "Tests.Container.IPet");
		platform::runtime::TypeRegistry::Register<Kitten>("Kitten", "Tests.Container.Kitten")
			.Base<Animal>()
			.Interface<IPet>();
		return true;
	}();
	ASSERT_TRUE(registered);

	auto puppy = std::make_shared<Puppy>();
	// One provider goes under three keys, Puppy, Dog and Animal, all with the name "pet"; the
	// unnamed keys stay free.
	container.RegisterTypeProviderWithInheritance(TypeId::Of<Puppy>(),
	                                              std::make_shared<DependencyInjectionCore::InstanceProviderNonGeneric>(
													  platform::runtime::ObjectValue::From(puppy)),
	                                              "pet");
	EXPECT_TRUE(container.IsRegistred<Puppy>("pet"));
	EXPECT_TRUE(container.IsRegistred<Dog>("pet"));
	EXPECT_TRUE(container.IsRegistred<Animal>("pet"));
	EXPECT_FALSE(container.IsRegistred<Puppy>());
	EXPECT_EQ(container.Resolve<Dog>("pet").get(), puppy.get());
	// The object is held as a Puppy and handed out as its base, so the keys lead to one shared
	// object, not to copies.
	EXPECT_EQ(container.Resolve<Animal>("pet").get(), static_cast<Animal*>(puppy.get()));

	// Kitten reaches Animal through a Base link and IPet through an Interface link, and only the
	// first kind is followed.
	auto kitten = std::make_shared<Kitten>();
	container.RegisterTypeProviderWithInheritance(TypeId::Of<Kitten>(),
	                                              std::make_shared<DependencyInjectionCore::InstanceProviderNonGeneric>(
													  platform::runtime::ObjectValue::From(kitten)));
	EXPECT_TRUE(container.IsRegistred<Kitten>());
	EXPECT_TRUE(container.IsRegistred<Animal>());
	EXPECT_FALSE(container.IsRegistred<IPet>());
	// Dog shares its base with Kitten but is not on Kitten's chain, and its "pet" registration has
	// another key.
	EXPECT_FALSE(container.IsRegistred<Dog>());
}

TEST_F(ContainerTest, UnregisterInstanceRemovesOnlyTheVeryObject)
{
	auto mine = std::make_shared<Clock>(Clock{1});
	// Equal content at another address: objects are compared by identity, so this one must not
	// remove `mine`.
	const Clock lookAlike{1};
	container.RegisterInstance<Clock>(mine);
	EXPECT_FALSE(container.UnregisterInstance<Clock>(&lookAlike));
	EXPECT_TRUE(container.IsRegistred<Clock>());
	EXPECT_FALSE(container.UnregisterInstance(TypeId::Of<Clock>(), &lookAlike));
	EXPECT_TRUE(container.UnregisterInstance(TypeId::Of<Clock>(), mine.get()));
	EXPECT_FALSE(container.IsRegistred<Clock>());

	// The run-time typed overload has just removed the clock, so it is registered again for the
	// typed one.
	container.RegisterInstance<Clock>(mine);
	EXPECT_TRUE(container.UnregisterInstance<Clock>(mine.get()));
	EXPECT_FALSE(container.IsRegistred<Clock>());
}

TEST_F(ContainerTest, AnObjectOfAnotherTypeIsAnInvalidCast)
{
	// A run-time typed registration accepts a factory whose objects do not fit the key. The
	// mismatch shows in the typed Resolve, which has to cast; the untyped one passes the value on
	// as it is.
	container.RegisterCustom(TypeId::Of<Clock>(), [] { return platform::runtime::ObjectValue::Make<Storage>(); });
	EXPECT_THROW(container.Resolve<Clock>(), platform::runtime::InvalidCastError);
	EXPECT_TRUE(container.Resolve(TypeId::Of<Clock>()).HasValue());
}

TEST_F(ContainerTest, RunTimeTypedBuildUpReadsTheRegistryAndFindsIDependent)
{
	RegisterDerivedDependencies();
	// The next call passes only a TypeId and a pointer, so the class has to be declared beforehand
	// for its fields to be found.
	DependencyInjectionCore::EnsureDeclared<DerivedService>();
	DerivedService derived;
	container.BuildUp(TypeId::Of<DerivedService>(), &derived);
	EXPECT_TRUE(derived.SawAllFields);
	EXPECT_EQ(derived.Injections, 1);

	DerivedService dynamicOne;
	BaseService& asBase = dynamicOne;
	// Here the object's dynamic type counts. SawAllFields depends on greeter and backup, which a
	// build-up as BaseService would leave null.
	container.BuildUpAsRuntimeType<BaseService>(asBase);
	EXPECT_TRUE(dynamicOne.SawAllFields);
	EXPECT_EQ(dynamicOne.Hidden(), nullptr); // built up as DerivedService, not as BaseService
}

TEST_F(ContainerTest, AnUndeclaredSubclassOfAnInjectableClassIsRefused)
{
	UndeclaredService undeclared;
	// The class inherits the static DeclareType of BaseService, which describes the base and not
	// this class; the assertion refuses that description.
	EXPECT_THROW(container.BuildUp<UndeclaredService>(undeclared), D::AssertionFailedException);
	BaseService& asBase = undeclared;
	// Going through the base reference does not help: the dynamic type is still undeclared, and
	// the object is not quietly built up as a BaseService.
	EXPECT_THROW(container.BuildUpAsRuntimeType<BaseService>(asBase), D::AssertionFailedException);
}

TEST(ContainerHolder, HoldsOneRootUntilReplaced)
{
	Container& root = DependencyInjectionCore::ContainerHolder::Container();
	EXPECT_EQ(&DependencyInjectionCore::ContainerHolder::Container(), &root);
	root.RegisterInstance<Clock>(std::make_shared<Clock>(Clock{9}));
	// `root` refers to the replaced container, so the lookup below goes through a reference
	// fetched anew.
	DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<Container>());
	Container& fresh = DependencyInjectionCore::ContainerHolder::Container();
	fresh.IgnoreResolveErrors = true;
	EXPECT_EQ(fresh.Resolve<Clock>(), nullptr);
	// The holder is shared by the whole process, so the test's container is taken out before other
	// tests run.
	DependencyInjectionCore::ContainerHolder::SetContainer(nullptr);
}

TEST(Features, VisitRegistersEachFeatureInOrder)
{
	DependencyInjectionCore::FeaturesCollection features;
	features.AddFeature(std::make_shared<DependencyInjectionCore::Feature<Clock>>(std::make_shared<Clock>(Clock{1})));
	features.AddFeature(std::make_shared<DependencyInjectionCore::Feature<Storage>>(std::make_shared<Storage>()));
	// This has the same key as the first feature, and a later registration replaces an earlier
	// one. Visited in reverse, the clock would end with Id 1 instead of 2.
	features.AddFeature(std::make_shared<DependencyInjectionCore::Feature<Clock>>(std::make_shared<Clock>(Clock{2})));
	Container container;
	// Features are collected without a container; nothing is registered until Visit is given one.
	features.Visit(container);
	EXPECT_EQ(container.Resolve<Clock>()->Id, 2);
	EXPECT_NE(container.Resolve<Storage>(), nullptr);
}

} // namespace
