#include "shared_logic/engine/core/CommandDispatch.h"
#include "shared_logic/engine/SharedLogicDefault.h"
#include "shared_logic/engine/SharedLogicEngine.h"
#include "shared_logic/engine/StateControlHash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace TavrikLib::SharedLogicBase;
using TavrikLib::UniversalSerializer::Serializer;

struct Line
{
	std::optional<std::string> Label;
	int32_t Amount = 0;
};
ZARNOK_WIRE_RECORD(Line, ZARNOK_WIRE_KEY(0, Label), ZARNOK_WIRE_KEY(1, Amount));

struct LedgerState
{
	int64_t Total = 0;
	double Rate = 0.0;
	std::string Owner;
	std::optional<std::vector<Line>> Lines;
	platform::runtime::OrderedMap<std::string, int32_t> Tags;
};
ZARNOK_WIRE_RECORD(LedgerState, ZARNOK_WIRE_KEY(0, Total), ZARNOK_WIRE_KEY(1, Rate), ZARNOK_WIRE_KEY(2, Owner),
                   ZARNOK_WIRE_KEY(3, Lines), ZARNOK_WIRE_KEY(4, Tags));

/// The kinds of change a command makes to a state.
enum class Change : int32_t
{
	Number,
	NegativeZero,
	Text,
	ListAppend,
	ListElement,
	ListToNull,
	MapValue,
	MapKey,
	MapOrder,
	Count,
};

void Apply(LedgerState& state, Change change)
{
	switch (change)
	{
		case Change::Number:
			++state.Total;
			break;
		case Change::NegativeZero:
			state.Rate = -state.Rate;
			break;
		case Change::Text:
			state.Owner += "o";
			break;
		case Change::ListAppend:
			if (!state.Lines)
			{
				state.Lines.emplace();
			}
			state.Lines->push_back({"new", 1});
			break;
		case Change::ListElement:
			if (state.Lines && !state.Lines->empty())
			{
				state.Lines->front().Label.reset();
				++state.Lines->front().Amount;
			}
			break;
		case Change::ListToNull:
			state.Lines.reset();
			break;
		case Change::MapValue:
			if (int32_t* value = state.Tags.Find("first"))
			{
				++*value;
			}
			break;
		case Change::MapKey:
			state.Tags.Add("key" + std::to_string(state.Tags.Count()), 0);
			break;
		case Change::MapOrder:
			if (state.Tags.Count() > 1)
			{
				const std::string key = state.Tags.EntryAt(0).Key();
				const int32_t value = state.Tags.EntryAt(0).Value();
				state.Tags.Remove(key);
				state.Tags.Add(key, value);
			}
			break;
		case Change::Count:
			break;
	}
}

class Ledger final : public SharedLogicModule<LedgerState>
{
public:
	explicit Ledger(ModuleContext& context) : SharedLogicModule(context) {}
	void MakeDefaultState() override
	{
		State = LedgerState{};
		State.Lines = std::vector<Line>{{"opening", 5}};
		State.Tags.Add("first", 1);
		State.Tags.Add("second", 2);
	}
	/// Makes the change, then throws when fail is set.
	void Edit(Change change, bool fail)
	{
		Apply(State, change);
		if (fail)
		{
			throw std::runtime_error("edit failed");
		}
	}
};

/// A module the commands never touch: its state stays as loaded through every roll-back.
class Journal final : public SharedLogicModule<LedgerState>
{
public:
	explicit Journal(ModuleContext& context) : SharedLogicModule(context) {}
};

struct Ledger_Edit
{
	Change change = Change::Number;
	bool fail = false;
};
ZARNOK_WIRE_RECORD(Ledger_Edit, ZARNOK_WIRE_KEY(1, change), ZARNOK_WIRE_KEY(2, fail));

struct Definitions
{
};

const CommandTable& Table()
{
	static const CommandTable table(std::vector<CommandRow>{
		detail::MakeCommandRow<Ledger_Edit, Ledger>([](Ledger& module, Change change, bool fail)
	                                                { module.Edit(change, fail); }),
	});
	return table;
}

using Engine = SharedLogicDefault<Definitions>;

Command Edit(int32_t serial, Change change, bool fail)
{
	S::CommandContainer envelope;
	envelope.CommandId = CommandIdOf<Ledger_Edit>();
	envelope.CommandData = Serializer::Implementation()->Serialize(Ledger_Edit{change, fail});
	return Command{638400000000000000, serial, Serializer::Implementation()->Serialize(envelope)};
}

/// The profile bytes with the serial a failed command still uses.
std::vector<uint8_t> WithSerial(const std::vector<uint8_t>& bytes, int32_t serial)
{
	S::UserProfile profile = Serializer::Implementation()->Deserialize<S::UserProfile>(bytes);
	profile.CommandSerialNumber = serial;
	return Serializer::Implementation()->Serialize(profile);
}

// The copy a command rolls back to is kept between commands; after every kind of change a later failing command
// of every kind must still put the exact bytes back, including a change made outside a command.
TEST(Rollback, AFailingCommandAfterEveryKindOfChangeRestoresTheExactState)
{
	const std::vector<ModuleType> modules = {ModuleType::Of<Journal>(), ModuleType::Of<Ledger>()};
	Engine engine(S::UserProfile{}, Definitions{}, modules, Table(), EngineOptions{false});
	int32_t serial = 0;
	for (int32_t made = 0; made < static_cast<int32_t>(Change::Count); ++made)
	{
		engine.Process(Edit(++serial, static_cast<Change>(made), false));
		for (int32_t failed = 0; failed < static_cast<int32_t>(Change::Count); ++failed)
		{
			const std::vector<uint8_t> before = engine.SerializedState();
			EXPECT_THROW(engine.Process(Edit(++serial, static_cast<Change>(failed), true)), std::runtime_error);
			EXPECT_EQ(engine.SerializedState(), WithSerial(before, serial))
				<< "change " << made << ", then failing change " << failed;
		}
	}
	// A change outside any command is what the next failing command goes back to.
	Ledger& ledger = *engine.GetModule<Ledger>();
	ASSERT_TRUE(std::signbit(ledger.State.Rate));
	ledger.State.Rate = 0.0;
	ledger.State.Tags.Clear();
	const std::vector<uint8_t> before = engine.SerializedState();
	EXPECT_THROW(engine.Process(Edit(++serial, Change::NegativeZero, true)), std::runtime_error);
	EXPECT_EQ(engine.SerializedState(), WithSerial(before, serial));
	EXPECT_FALSE(std::signbit(ledger.State.Rate));
}

/// The profile bytes and hash with every module serialised afresh from its state.
SerializedStateAndHash FreshState(Engine& engine)
{
	S::UserProfile profile = engine.Profile();
	profile.ModulesDict->Set("Journal", Serializer::Implementation()->Serialize(engine.GetModule<Journal>()->State));
	profile.ModulesDict->Set("Ledger", Serializer::Implementation()->Serialize(engine.GetModule<Ledger>()->State));
	std::vector<uint8_t> scratch;
	SerializedStateAndHash fresh{Serializer::Implementation()->Serialize(profile), 0};
	fresh.Hash = StateControlHash::Compute(profile, *Serializer::Implementation(), scratch);
	return fresh;
}

// A module reuses its bytes while its state equals its roll-back copy; after every kind of change (by a command,
// by a failed command, outside any command) the bytes and the hash must still be those of a fresh serialisation.
TEST(Rollback, KeptModuleBytesAlwaysEqualAFreshSerialisation)
{
	const std::vector<ModuleType> modules = {ModuleType::Of<Journal>(), ModuleType::Of<Ledger>()};
	Engine engine(S::UserProfile{}, Definitions{}, modules, Table(), EngineOptions{false});
	Ledger& ledger = *engine.GetModule<Ledger>();
	const auto expectFresh = [&engine](const std::string& step)
	{
		const SerializedStateAndHash kept = engine.SerializedStateWithHash();
		const SerializedStateAndHash fresh = FreshState(engine);
		EXPECT_EQ(kept.Bytes, fresh.Bytes) << step;
		EXPECT_EQ(kept.Hash, fresh.Hash) << step;
		EXPECT_EQ(engine.SerializedState(), fresh.Bytes) << step;
		EXPECT_EQ(engine.GetStateControlHash(), fresh.Hash) << step;
	};
	int32_t serial = 0;
	expectFresh("loaded");
	for (int32_t round = 0; round < 2; ++round)
	{
		for (int32_t kind = 0; kind < static_cast<int32_t>(Change::Count); ++kind)
		{
			const Change change = static_cast<Change>(kind);
			const std::string name = "round " + std::to_string(round) + ", change " + std::to_string(kind);
			engine.Process(Edit(++serial, change, false));
			expectFresh(name + " by a command");
			engine.Process(Edit(++serial, change, false));
			engine.Process(Edit(++serial, Change::Count, false));
			expectFresh(name + " by a command and one that changes nothing");
			EXPECT_THROW(engine.Process(Edit(++serial, change, true)), std::runtime_error);
			expectFresh(name + " by a failed command");
			Apply(ledger.State, change);
			expectFresh(name + " outside any command");
		}
	}
}

} // namespace
