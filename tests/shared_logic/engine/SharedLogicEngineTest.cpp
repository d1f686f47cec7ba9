/*
 * Exercises a shared logic engine end to end with small counter modules: construction, loading and
 * saving a profile, running commands by serial number, rollback after a failure, hashing and
 * debugging texts. A command travels as a record inside an envelope inside a Command; the engine
 * finds its row in Table, which calls Add on Alpha, and that changes State and schedules Changed.
 * Subscribers hear of the change only once OnExecuteScheduled is raised. Fresh modules start at 5
 * from the definitions, so the expected values below are 5 plus the amounts applied. The journal
 * pointer is shared by the modules and must be set only while a test records calls.
 */
#include "shared_logic/engine/SharedLogicEngine.h"

#include "platform/core/Application.h"
#include "platform/core/Assert.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/SharedLogicDefault.h"
#include "shared_logic/engine/SharedLogicException.h"
#include "shared_logic/engine/core/CommandDispatch.h"
#include "shared_logic/modules/records/JsonValue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace TavrikLib::SharedLogicBase;
using TavrikLib::UniversalSerializer::Serializer;

// The module state as stored in the profile's map. The wire form goes by the numeric keys, while
// the JSON text of the state shows the member names Value and Note.
struct CounterState
{
	int32_t Value = 0;
	std::optional<std::string> Note;
};
ZARNOK_WIRE_RECORD(CounterState, ZARNOK_WIRE_KEY(1, Value), ZARNOK_WIRE_KEY(2, Note));

// Handed to the engine as a service rather than a module: GetModule finds it, but it has no entry
// among the serializable modules.
struct Definitions
{
	int32_t Start = 0;
};

/// Records the order of the engine's calls into the modules.
std::vector<std::string>* journal = nullptr;

// Does nothing while journal is null, so engines built by tests that don't record leave no trace.
void Note(const std::string& entry)
{
	if (journal != nullptr)
	{
		journal->push_back(entry);
	}
}

// Shared body of the test modules. Priority is a template argument so that each derived class
// fixes its place in the loading order, and the name serves the journal entries only.
template <int Priority>
class CounterModuleBase : public SharedLogicModule<CounterState>
{
public:
	// Changed is bound to the context's caller, which is what lets the engine deliver or drop its
	// pending calls.
	explicit CounterModuleBase(ModuleContext& context, std::string moduleName)
		: SharedLogicModule(context)
		, Changed(context.ScheduledActionCaller)
		, name(std::move(moduleName))
	{
		// Uses the member, because moduleName has already been moved from.
		Note("create " + name);
	}
	void OnDependenciesResolved() override { Note("resolved " + name); }
	// Reads the definitions through the engine, so they must be reachable before default states
	// are made. With Definitions{5}, Value becomes 5.
	void MakeDefaultState() override
	{
		Note("default " + name);
		State.Value = SharedLogic().GetModule<Definitions>()->Start;
	}
	// Runs instead of MakeDefaultState when the profile holds bytes for this module; the base
	// class does the decoding.
	void SetSerializedState(std::span<const uint8_t> bytes) override
	{
		Note("load " + name);
		SharedLogicModule::SetSerializedState(bytes);
	}
	// A higher number is served earlier: 1000 for Random, 1 for Alpha and ZetaShop, -100 for
	// Items. Equal priorities keep the name order.
	int32_t MakeDefaultStatePriority() const override { return Priority; }

	/// Adds amount; throws after changing the state when fail is set.
	void Add(int32_t amount, bool fail)
	{
		// Must stand before the change, so that a refused direct call leaves State as it was.
		SharedCommandCallstack::CheckInDevelopmentBuild();
		State.Value += amount;
		Changed.Schedule(State.Value);
		// The throw comes after both the new value and the scheduled call, so a failing command
		// leaves the engine two things to undo.
		if (fail)
		{
			throw std::runtime_error("add failed");
		}
	}

	// Schedule doesn't call the handlers at once; the calls wait for OnExecuteScheduled, and a
	// command that fails in between loses them.
	ScheduledAction<int32_t> Changed;

private:
	std::string name;
};

class Alpha final : public CounterModuleBase<1>
{
public:
	explicit Alpha(ModuleContext& context) : CounterModuleBase(context, "Alpha") {}
};
// Its high priority puts its state first although its name comes third.
class Random final : public CounterModuleBase<1000>
{
public:
	explicit Random(ModuleContext& context) : CounterModuleBase(context, "Random") {}
};
// Its negative priority puts its state last although its name comes second.
class Items final : public CounterModuleBase<-100>
{
public:
	explicit Items(ModuleContext& context) : CounterModuleBase(context, "Items") {}
};
// The defaulted name lets the class be built from a context alone, while a derived class can still
// pass its own.
class Shop : public CounterModuleBase<1>
{
public:
	explicit Shop(ModuleContext& context, std::string moduleName = "Shop") : CounterModuleBase(context, moduleName) {}
};
// Takes the place of Shop when both are candidates: one instance is built, and a lookup by either
// type returns it.
class ZetaShop final : public Shop
{
public:
	explicit ZetaShop(ModuleContext& context) : Shop(context, "ZetaShop") {}
};
// Its constructor always throws. It is absent from Candidates, so a usual engine answers null for
// it, and only the construction failure test lists it.
class Broken final : public SharedLogicModule<CounterState>
{
public:
	explicit Broken(ModuleContext& context) : SharedLogicModule(context) { throw std::runtime_error("no parts"); }
};

// The members arrive as the arguments of the row's lambda in this order, and their names appear in
// the JSON text of a command.
struct Alpha_Add
{
	int32_t amount = 0;
	bool fail = false;
};
ZARNOK_WIRE_RECORD(Alpha_Add, ZARNOK_WIRE_KEY(1, amount), ZARNOK_WIRE_KEY(2, fail));
// Accepted only by an engine built with allowDevelopment true; otherwise processing it throws
// InvalidCommandError.
struct Alpha_AddDEV
{
	int32_t amount = 0;
};
ZARNOK_WIRE_RECORD(Alpha_AddDEV, ZARNOK_WIRE_KEY(1, amount));

// The static is built on the first call and lives until the program ends, so engines and tests can
// refer to the same rows.
const CommandTable& Table()
{
	static const CommandTable table(std::vector<CommandRow>{
		detail::MakeCommandRow<Alpha_Add, Alpha>([](Alpha& module, int32_t amount, bool fail)
	                                             { module.Add(amount, fail); }),
		detail::MakeCommandRow<Alpha_AddDEV, Alpha>([](Alpha& module, int32_t amount) { module.Add(amount, false); }),
	});
	return table;
}

// Neither sorted by name nor free of base classes: Shop stands beside ZetaShop. The engine has to
// sort the list and leave out Shop itself.
std::vector<ModuleType> Candidates()
{
	return {ModuleType::Of<ZetaShop, Shop>(), ModuleType::Of<Items>(), ModuleType::Of<Shop>(), ModuleType::Of<Alpha>(),
	        ModuleType::Of<Random>()};
}

using Engine = SharedLogicDefault<Definitions>;

// Definitions{5} is the source of the 5 that modules without stored state begin with.
std::unique_ptr<Engine> MakeEngine(S::UserProfile profile, bool allowDevelopment = true)
{
	return std::make_unique<Engine>(std::move(profile), Definitions{5}, Candidates(), Table(),
	                                EngineOptions{allowDevelopment});
}

// Serializes twice: the record becomes CommandData, and the envelope with its id becomes the
// payload of the Command. The id comes from the record type, the same one Table is searched by.
template <class R>
Command MakeCommand(int32_t serial, const R& record, int64_t timestamp = 638400000000000000)
{
	S::CommandContainer envelope;
	envelope.CommandId = CommandIdOf<R>();
	envelope.CommandData = Serializer::Implementation()->Serialize(record);
	return Command{timestamp, serial, Serializer::Implementation()->Serialize(envelope)};
}

// Walks the map by index, so the result shows its stored order. ModulesDict must be set, since it
// is dereferenced without a check.
std::vector<std::string> Keys(const S::UserProfile& profile)
{
	std::vector<std::string> keys;
	for (std::size_t index = 0; index < profile.ModulesDict->Count(); ++index)
	{
		keys.push_back(profile.ModulesDict->EntryAt(index).Key());
	}
	return keys;
}

// Three passes are expected: all modules are created, then all are told their dependencies are
// resolved, both by name, and only then are states filled by priority.
TEST(SharedLogicEngine, BuildsModulesInNameOrderAndLoadsStatesByPriority)
{
	std::vector<std::string> calls;
	journal = &calls;
	auto engine = MakeEngine(S::UserProfile{});
	// calls is local to the test, so the pointer must not outlive it.
	journal = nullptr;
	const std::vector<std::string> expected = {"create Alpha",    "create Items",      "create Random",
	                                           "create ZetaShop", "resolved Alpha",    "resolved Items",
	                                           "resolved Random", "resolved ZetaShop", "default Random",
	                                           "default Alpha",   "default ZetaShop",  "default Items"};
	EXPECT_EQ(calls, expected);
	std::vector<std::string> names;
	for (const ModuleType& type : engine->SerializableModules())
	{
		names.push_back(std::string(type.Name));
	}
	EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Items", "Random", "ZetaShop"}));
	// The base class is no module of its own but finds the derived instance; definitions are a service.
	EXPECT_EQ(engine->GetModule<Shop>(), engine->GetModule<ZetaShop>());
	EXPECT_EQ(engine->GetModule<Alpha>()->State.Value, 5);
	EXPECT_EQ(&engine->Defs(), engine->GetModule<Definitions>());
	// The engine answers for its own interface, and an unregistered type gives null instead of an
	// error.
	EXPECT_EQ(engine->GetModule<ISharedLogic>(), engine.get());
	EXPECT_EQ(engine->GetModule<Broken>(), nullptr);
	// Index 3 is ZetaShop in name order. The full name also carries the enclosing namespace, here
	// the unnamed one.
	EXPECT_EQ(engine->SerializableModules()[3].FullName, "{anonymous}.ZetaShop");
}

// Stored keys keep their places, even one that no module claims, and modules without an entry are
// appended in name order.
TEST(SharedLogicEngine, KeepsTheLoadedMapOrderAndUnknownKeys)
{
	S::UserProfile stored;
	CounterState seven{7, "kept"};
	// Stored with Value 0, so Random is loaded rather than given the default of 5.
	stored.ModulesDict->Set("Random", Serializer::Implementation()->Serialize(CounterState{}));
	stored.ModulesDict->Set("Retired", std::vector<uint8_t>{0xc3});
	stored.ModulesDict->Set("Alpha", Serializer::Implementation()->Serialize(seven));
	auto engine = MakeEngine(stored);
	EXPECT_EQ(engine->GetModule<Alpha>()->State.Value, 7);
	EXPECT_EQ(engine->GetModule<Items>()->State.Value, 5);
	const S::UserProfile written = Serializer::Implementation()->Deserialize<S::UserProfile>(engine->SerializedState());
	// The first three keys are as stored; Items and ZetaShop had no entry and follow by name.
	EXPECT_EQ(Keys(written), (std::vector<std::string>{"Random", "Retired", "Alpha", "Items", "ZetaShop"}));
	EXPECT_EQ(*written.ModulesDict->Find("Retired"), std::vector<uint8_t>{0xc3});
}

TEST(SharedLogicEngine, AProfileWithoutModuleMapLoadsAsNew)
{
	S::UserProfile stored;
	stored.ModulesDict.reset();
	auto engine = MakeEngine(stored);
	EXPECT_EQ(engine->GetModule<Random>()->State.Value, 5);
	// The default states live only in the modules at this point; the profile's map is present but
	// empty.
	EXPECT_EQ(Keys(engine->Profile()).size(), 0u);
	// Called for its side effect: it writes the module states into the profile's map, which the
	// next check reads.
	engine->SerializedState();
	EXPECT_EQ(Keys(engine->Profile()), (std::vector<std::string>{"Alpha", "Items", "Random", "ZetaShop"}));
}

// An error while building a module or reading its state must reach the caller, so no half-built
// engine is handed out.
TEST(SharedLogicEngine, FailsConstructionWhenAModuleConstructorThrows)
{
	const std::vector<ModuleType> candidates = {ModuleType::Of<Alpha>(), ModuleType::Of<Broken>()};
	// Builds Engine directly because MakeEngine always uses Candidates, which lacks Broken.
	EXPECT_THROW(Engine(S::UserProfile{}, Definitions{}, candidates, Table(), EngineOptions{true}), std::runtime_error);
	S::UserProfile garbage;
	// These bytes can't be read as a CounterState, so here the failure comes from loading a state.
	// The kind of exception is left open.
	garbage.ModulesDict->Set("Alpha", std::vector<uint8_t>{0xc1});
	EXPECT_ANY_THROW(MakeEngine(garbage));
}

// Only the current serial plus one runs. A lower or equal one is skipped silently, and a higher
// one throws.
TEST(SharedLogicEngine, SerialNumberRules)
{
	auto engine = MakeEngine(S::UserProfile{});
	Alpha& alpha = *engine->GetModule<Alpha>();
	engine->Process(MakeCommand(1, Alpha_Add{2, false}, 1000));
	EXPECT_EQ(alpha.State.Value, 7);
	EXPECT_EQ(engine->CommandSerialNumber(), 1);
	EXPECT_EQ(engine->CommandTimestamp().Ticks(), 1000);

	// Equal or lower: skipped without a change, the timestamp kept.
	engine->Process(MakeCommand(1, Alpha_Add{2, false}, 2000));
	// A negative serial is treated like any other lower one: skipped, not refused.
	engine->Process(MakeCommand(-4, Alpha_Add{2, false}, 2000));
	EXPECT_EQ(alpha.State.Value, 7);
	EXPECT_EQ(engine->CommandTimestamp().Ticks(), 1000);

	// A gap: refused with nothing changed.
	engine->SetCommandSerialNumber(5);
	try
	{
		engine->Process(MakeCommand(7, Alpha_Add{2, false}));
		FAIL() << "a gap must be refused";
	}
	catch (const SharedLogicException& error)
	{
		EXPECT_EQ(error.ExceptionType(), SharedLogicException::SharedLogicExceptionType::LOST_COMMANDS);
		EXPECT_STREQ(error.what(), "Some commands were lost. State command serial number: 5 current command serial "
		                           "number: 7 command type: S.Alpha_Add");
	}
	EXPECT_EQ(engine->CommandSerialNumber(), 5);
	EXPECT_EQ(alpha.State.Value, 7);

	// Out-of-range time: the serial is used, the state unchanged.
	EXPECT_THROW(engine->Process(MakeCommand(6, Alpha_Add{2, false}, -1)), std::runtime_error);
	EXPECT_EQ(engine->CommandSerialNumber(), 6);
	EXPECT_EQ(alpha.State.Value, 7);
}

// A packet is checked while it runs, not beforehand, so commands ahead of a misplaced one stay
// applied.
TEST(SharedLogicEngine, ApplyCommandsChecksTheOrderAndSkipsAppliedOnes)
{
	auto engine = MakeEngine(S::UserProfile{});
	engine->SetCommandSerialNumber(2);
	// With the serial at 2, the first two are skipped and only the third counts: 5 + 1 = 6. Had
	// the skipped ones run, the value would be 206.
	const std::vector<Command> replay = {MakeCommand(1, Alpha_Add{100, false}), MakeCommand(2, Alpha_Add{100, false}),
	                                     MakeCommand(3, Alpha_Add{1, false})};
	engine->ApplyCommands(replay);
	EXPECT_EQ(engine->GetModule<Alpha>()->State.Value, 6);

	// After serial 3 the packet should read 4, 5, 6. The first two run, 6 + 1 + 1 = 8, then 7
	// stands where 6 is due; the error text gives that 6 as the index.
	const std::vector<Command> broken = {MakeCommand(4, Alpha_Add{1, false}), MakeCommand(5, Alpha_Add{1, false}),
	                                     MakeCommand(7, Alpha_Add{1, false})};
	try
	{
		engine->ApplyCommands(broken);
		FAIL() << "a misplaced serial must be refused";
	}
	catch (const SharedLogicException& error)
	{
		EXPECT_EQ(error.ExceptionType(), SharedLogicException::SharedLogicExceptionType::WRONG_COMMANDS_ORDER);
		EXPECT_STREQ(error.what(), "Wrong commands order. Commands in packet: 3 'for loop' index: 6 actual serial "
		                           "number: 7");
	}
	EXPECT_EQ(engine->GetModule<Alpha>()->State.Value, 8);
	EXPECT_EQ(engine->CommandSerialNumber(), 5);
	// An empty packet is accepted and leaves the serial alone.
	engine->ApplyCommands({});
	EXPECT_EQ(engine->CommandSerialNumber(), 5);
}

// Process takes the module back to its state before the command, yet moves the serial on, so the
// next command must carry the following number.
TEST(SharedLogicEngine, AFailedCommandChangesNothingButUsesItsSerial)
{
	auto engine = MakeEngine(S::UserProfile{});
	Alpha& alpha = *engine->GetModule<Alpha>();
	std::vector<int32_t> seen;
	alpha.Changed.Subscribe(ScheduledAction<int32_t>::Handler::FromCallable([&seen](int32_t v) { seen.push_back(v); }));
	engine->Process(MakeCommand(1, Alpha_Add{1, false}));
	// Delivers the pending 6 now, so that only the failed command's call could be left over later.
	engine->OnExecuteScheduled().Raise();
	const std::vector<uint8_t> before = engine->SerializedState();

	// Value goes from 6 to 56 before the throw and must read 6 afterwards.
	EXPECT_THROW(engine->Process(MakeCommand(2, Alpha_Add{50, true})), std::runtime_error);
	EXPECT_EQ(alpha.State.Value, 6);
	EXPECT_EQ(engine->CommandSerialNumber(), 2);
	// The expected bytes are the earlier state with nothing but the serial replaced, which shows
	// that no other field of the profile moved.
	S::UserProfile expected = Serializer::Implementation()->Deserialize<S::UserProfile>(before);
	expected.CommandSerialNumber = 2;
	EXPECT_EQ(engine->SerializedState(), Serializer::Implementation()->Serialize(expected));

	// The failed command's event call is dropped, not delivered after the next command.
	engine->Process(MakeCommand(3, Alpha_Add{1, false}));
	engine->OnExecuteScheduled().Raise();
	// 56 is missing: the failed command's call was dropped, and the next command goes from 6 to 7.
	EXPECT_EQ(seen, (std::vector<int32_t>{6, 7}));
}

// Without its own copy a failed command leaves its change and drops its event call; the copy kept before several
// commands takes every module back to it.
TEST(SharedLogicEngine, KeptStatesServeSeveralCommandsRunWithoutCopies)
{
	auto engine = MakeEngine(S::UserProfile{});
	Alpha& alpha = *engine->GetModule<Alpha>();
	std::vector<int32_t> seen;
	alpha.Changed.Subscribe(ScheduledAction<int32_t>::Handler::FromCallable([&seen](int32_t v) { seen.push_back(v); }));
	const std::vector<uint8_t> start = engine->SerializedState();
	// Has to come before the commands, since this copy is the only way back for
	// ProcessWithoutCopy.
	engine->KeepModuleStates();

	engine->ProcessWithoutCopy(MakeCommand(1, Alpha_Add{1, false}));
	engine->OnExecuteScheduled().Raise();
	// 6 + 50 = 56 stays in the state after the error, unlike with Process.
	EXPECT_THROW(engine->ProcessWithoutCopy(MakeCommand(2, Alpha_Add{50, true})), std::runtime_error);
	engine->OnExecuteScheduled().Raise();
	EXPECT_EQ(alpha.State.Value, 56);
	EXPECT_EQ(engine->CommandSerialNumber(), 2);
	EXPECT_EQ(seen, (std::vector<int32_t>{6}));

	engine->RestoreModuleStates();
	// The serialized profile includes the serial, which has reached 2, so it must be 0 again for
	// the bytes to match start.
	engine->SetCommandSerialNumber(0);
	EXPECT_EQ(alpha.State.Value, 5);
	EXPECT_EQ(engine->SerializedState(), start);
}

/// Runs the test body as a development build and restores the flag.
class DevelopmentBuild : public ::testing::Test
{
protected:
	// The flag belongs to the current Application rather than to an engine, so it would leak into
	// later tests. GoogleTest runs TearDown even after a fatal failure in the body.
	void SetUp() override { platform::core::Application::Current().SetDevelopmentBuild(true); }
	// Sets false rather than an earlier value, so the other tests are expected to run with the
	// flag off.
	void TearDown() override { platform::core::Application::Current().SetDevelopmentBuild(false); }
};

// In a development build, state may change only while an engine scope is open. Process opens one;
// invoking a row directly does not.
TEST_F(DevelopmentBuild, ACommandCalledOutsideTheEngineIsRefusedAndChangesNothing)
{
	auto engine = MakeEngine(S::UserProfile{});
	const CommandRow& row = *Table().Find(CommandIdOf<Alpha_Add>());
	const std::vector<uint8_t> data = Serializer::Implementation()->Serialize(Alpha_Add{3, false});
	try
	{
		// Skips Process, so the check at the start of Add throws before the amount is added.
		row.Invoke(*engine, data);
		FAIL() << "a direct call went through";
	}
	catch (const platform::core::AssertionException& error)
	{
		// Looks for part of the text only, and the spelling must match the message exactly.
		EXPECT_NE(std::string(error.what())
		              .find("You should't change state from client directly! Please use "
		                    "CommandHelper"),
		          std::string::npos);
	}
	EXPECT_EQ(engine->GetModule<Alpha>()->State.Value, 5);

	engine->Process(MakeCommand(1, Alpha_Add{3, false}));
	EXPECT_EQ(engine->GetModule<Alpha>()->State.Value, 8);
	// The scope of the finished command is closed again.
	EXPECT_THROW(SharedCommandCallstack::CheckCallstack(), platform::core::AssertionException);
}

// The same direct call as above, but with the flag off the check lets it through: 5 + 3 = 8.
TEST(SharedCommandCallstack, OnlyDevelopmentBuildsCheckDirectCalls)
{
	auto engine = MakeEngine(S::UserProfile{});
	const CommandRow& row = *Table().Find(CommandIdOf<Alpha_Add>());
	row.Invoke(*engine, Serializer::Implementation()->Serialize(Alpha_Add{3, false}));
	EXPECT_EQ(engine->GetModule<Alpha>()->State.Value, 8);
}

// Closing an inner scope must not close the outer one, or a nested call would make the rest of the
// outer command fail its check.
TEST(SharedCommandCallstack, EngineScopesNest)
{
	EXPECT_THROW(SharedCommandCallstack::CheckCallstack(), platform::core::AssertionException);
	{
		const SharedCommandCallstack::EngineScope outer;
		{
			const SharedCommandCallstack::EngineScope inner;
		}
		EXPECT_NO_THROW(SharedCommandCallstack::CheckCallstack());
	}
	EXPECT_THROW(SharedCommandCallstack::CheckCallstack(), platform::core::AssertionException);
}

// An empty description is a value of its own and must stay distinct from none at all.
TEST(SharedCommand, DescriptionIsUnsetUnlessGiven)
{
	EXPECT_FALSE(SharedCommand().Description.has_value());
	EXPECT_EQ(SharedCommand("").Description, std::optional<std::string>(""));
	EXPECT_FALSE(Table().Find(CommandIdOf<Alpha_Add>())->Marker.Description.has_value());
}

// An unknown id and a development command in a release engine both end in InvalidCommandError, and
// neither touches the state.
TEST(SharedLogicEngine, DefaultDispatchRefusesUnknownAndDisallowedCommands)
{
	auto release = MakeEngine(S::UserProfile{}, false);
	S::CommandContainer envelope;
	// No row in Table has this id, so the lookup fails and the contents of CommandData don't
	// matter.
	envelope.CommandId = 12345;
	envelope.CommandData = std::vector<uint8_t>{0x90};
	const Command unknown{638400000000000000, 1, Serializer::Implementation()->Serialize(envelope)};
	try
	{
		release->Process(unknown);
		FAIL() << "an unknown id must be refused by the default dispatch";
	}
	catch (const InvalidCommandError& error)
	{
		// rfind with position 0 can match only at the start, so this tests the prefix; the dump
		// after it must mention the id.
		EXPECT_EQ(std::string(error.what()).rfind("Wrong command id. dump={", 0), 0u) << error.what();
		EXPECT_NE(std::string(error.what()).find("12345"), std::string::npos);
	}
	// Serial 2 is the next one because the refused command already used 1; with 1 it would be
	// skipped without an error.
	EXPECT_THROW(release->Process(MakeCommand(2, Alpha_AddDEV{3})), InvalidCommandError);
	EXPECT_EQ(release->GetModule<Alpha>()->State.Value, 5);

	auto debug = MakeEngine(S::UserProfile{}, true);
	debug->Process(MakeCommand(1, Alpha_AddDEV{3}));
	EXPECT_EQ(debug->GetModule<Alpha>()->State.Value, 8);
	EXPECT_TRUE(debug->IsDebug());
}

// Two players with equal module states must get the same hash although id, serial and shared logic
// version differ.
TEST(SharedLogicEngine, HashIgnoresIdentityFieldsAndRestoresThem)
{
	S::UserProfile first;
	first.UserId = std::vector<uint8_t>(16, 0xab);
	first.CommandSerialNumber = 4;
	first.SharedLogicVersion = 9;
	S::UserProfile second;
	second.UserId = std::vector<uint8_t>(16, 0x01);
	auto a = MakeEngine(first);
	auto b = MakeEngine(second);
	EXPECT_EQ(a->GetStateControlHash(), b->GetStateControlHash());
	// Hashing neutralises these fields in the profile for a while, so they are read again to show
	// they came back.
	EXPECT_EQ(a->CommandSerialNumber(), 4);
	EXPECT_EQ(a->SharedLogicVersion(), 9u);
	EXPECT_EQ(*a->Profile().UserId, std::vector<uint8_t>(16, 0xab));
	// The command changes both serial and Value, but only Value, from 5 to 6, can move the hash.
	b->Process(MakeCommand(1, Alpha_Add{1, false}));
	EXPECT_NE(a->GetStateControlHash(), b->GetStateControlHash());
}

TEST(SharedLogicEngine, StateWithHashIsBothOfTheSameState)
{
	S::UserProfile profile;
	profile.UserId = std::vector<uint8_t>(16, 0xab);
	profile.CommandSerialNumber = 4;
	profile.SharedLogicVersion = 9;
	auto engine = MakeEngine(profile);
	// The second value is set after a first result was produced, so a result remembered from the
	// first pass would fail.
	for (const int32_t value : {5, 41})
	{
		// A state changed outside a command is taken as it is now, as SerializedState and the hash take it.
		engine->GetModule<Alpha>()->State.Value = value;
		const SerializedStateAndHash both = engine->SerializedStateWithHash();
		EXPECT_EQ(both.Bytes, engine->SerializedState()) << value;
		EXPECT_EQ(both.Hash, engine->GetStateControlHash()) << value;
		// The bytes carry the real serial, not the neutral one used for the hash.
		EXPECT_EQ(engine->Serializer().Deserialize<S::UserProfile>(both.Bytes).CommandSerialNumber, 4);
	}
	EXPECT_EQ(*engine->Profile().UserId, std::vector<uint8_t>(16, 0xab));
	EXPECT_EQ(engine->SharedLogicVersion(), 9u);
}

TEST(SharedLogicEngine, PlayerIdAndTexts)
{
	auto engine = MakeEngine(S::UserProfile{});
	// A profile without an id reads as the empty Guid rather than failing.
	EXPECT_EQ(engine->PlayerId(), platform::runtime::Guid::Empty());
	const auto guid = *platform::runtime::Guid::Parse("33221100-5544-7766-8899-aabbccddeeff");
	engine->SetPlayerId(guid);
	// The first three groups of the text are stored with their bytes reversed: 33221100 becomes 00
	// 11 22 33. The last two groups keep their order.
	EXPECT_EQ(*engine->Profile().UserId, (std::vector<uint8_t>{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
	                                                           0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff}));
	EXPECT_EQ(engine->PlayerId(), guid);
	EXPECT_EQ(engine->PlayerName(), "");
	EXPECT_EQ(engine->GetHumanReadableInfo("json"), "Not implemented");

	std::vector<std::string> lines;
	// A module's Log reaches the listeners of the engine that owns it.
	engine->OnLogMessage.AddCallable([&lines](const std::string& line) { lines.push_back(line); });
	engine->GetModule<Alpha>()->Log("hello");
	EXPECT_EQ(lines, std::vector<std::string>{"hello"});
}

TEST(SharedLogicEngine, DebuggingTexts)
{
	auto engine = MakeEngine(S::UserProfile{});
	const std::vector<Command> commands = {MakeCommand(1, Alpha_Add{3, false}), MakeCommand(2, Alpha_AddDEV{4})};
	EXPECT_EQ(engine->CommandsInJson(commands),
	          "{\r\n\"S.Alpha_Add\" : {\"amount\":3,\"fail\":false},\r\n\"S.Alpha_AddDEV\" : {\"amount\":4}\r\n}");
	// No commands give an empty text, not an empty JSON object.
	EXPECT_EQ(engine->CommandsInJson({}), "");
	S::CommandContainer unknown;
	unknown.CommandId = 77;
	// Unlike a skipped serial, an id without a row can't be turned into text, since the row is
	// needed to decode the data.
	EXPECT_THROW(engine->CommandsInJson(std::vector<Command>{{0, 1, Serializer::Implementation()->Serialize(unknown)}}),
	             InvalidCommandError);

	engine->GetModule<Alpha>()->State.Note = "n";
	const Wire::JsonDocument state = Wire::JsonDocument::Parse(engine->StateInJson());
	const Wire::JsonView modules = *state.View().Find("modules");
	// Fatal on purpose of the lookups below, which index into the members.
	ASSERT_EQ(modules.Size(), 4u);
	EXPECT_EQ(modules.MemberName(0), "Alpha");
	// Module states are written decoded with member names, not as the raw bytes the profile map
	// holds.
	EXPECT_EQ(modules.MemberValue(0).DumpCompact(), "{\"Value\":5,\"Note\":\"n\"}");
	EXPECT_EQ(state.View().MemberName(0), "header");
}

TEST(SharedLogicEngine, CriticalErrorTextCarriesTheNestedError)
{
	try
	{
		try
		{
			throw std::runtime_error("inner");
		}
		catch (...)
		{
			// Must be called inside the handler, where the inner exception is still current and
			// can be attached to the outer one.
			std::throw_with_nested(std::runtime_error("outer"));
		}
	}
	catch (const std::exception& error)
	{
		EXPECT_EQ(CriticalErrorText(error, "at Frame"), "CRITICAL EXCEPTION IN SHARED LOGIC: inner\nouter\nat Frame");
	}
	// Without a nested error or a frame text, their places stay empty but the line breaks remain.
	EXPECT_EQ(CriticalErrorText(std::runtime_error("plain"), ""), "CRITICAL EXCEPTION IN SHARED LOGIC: \nplain\n");
	EXPECT_EQ(SharedLogicException(SharedLogicException::SharedLogicExceptionType::LOST_COMMANDS, "m").ExceptionType(),
	          SharedLogicException::SharedLogicExceptionType::LOST_COMMANDS);
}

} // namespace
