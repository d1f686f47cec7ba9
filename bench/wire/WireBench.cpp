// Encode, decode and hash of the engine records side by side with msgpack-cxx doing the same work on the same values
// (msgpack::pack into a reused buffer; msgpack::unpack followed by conversion to the same C++ records), and a bare
// FNV-1a pass over the profile's bytes as the floor of the control hash.
#include "shared_logic/engine/CommandBatch.h"
#include "shared_logic/engine/CommandContainer.h"
#include "shared_logic/engine/HashUtils.h"
#include "shared_logic/engine/Serializer.h"
#include "shared_logic/engine/StateControlHash.h"
#include "shared_logic/engine/UserProfile.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <benchmark/benchmark.h>
#include <msgpack.hpp>

#include <cstdint>
#include <string>
#include <vector>

using TavrikLib::SharedLogicBase::Command;
using TavrikLib::SharedLogicBase::CommandBatch;

namespace
{

using Bytes = std::vector<uint8_t>;

/// A profile of the 22 modules with about 50 KB of state: a few large states (equipment, items) and many small
/// ones, filled with MessagePack-like bytes.
S::UserProfile MakeProfile()
{
	// Names and Sizes are parallel arrays, so both need 22 entries in the same order. Index 7, for
	// instance, gives EquipmentModule a state of 23000 bytes.
	static const char* const Names[] = {
		"BestiaryModule",      "CommonModule",           "CraftModule",         "CurrencyModule",
		"DailyQuestsModule",   "DailyRewardsModule",     "DisassemblingModule", "EquipmentModule",
		"GameStatisticModule", "ItemsRoutingModule",     "MatchResultsModule",  "MercsModule",
		"MetaModule",          "ProductsModule",         "ProgressionModule",   "RadiationModule",
		"RandomModule",        "SettingsModule",         "ShopModule",          "SuppliesModule",
		"UserIdentityModule",  "ZarnokPremiumShopModule"};
	// The sizes add up to 50,052 bytes, nearly half of it in the single largest state.
	static const size_t Sizes[] = {1200, 60, 400, 90,   2600, 900, 700, 23000, 80,  5000, 9000,
	                               1800, 10, 1,   1100, 40,   6,   4,   1,     900, 160,  3000};
	S::UserProfile profile;
	profile.UserId = Bytes(16, 0x5a);
	profile.CommandSerialNumber = 1234;
	profile.Version = 3;
	profile.SharedLogicVersion = 0x12345678u;
	// Starts from a constant, so each run measures the same data, and carries on from one module
	// to the next, so the states do not all begin with the same bytes.
	uint32_t fill = 1;
	for (size_t i = 0; i < 22; ++i)
	{
		Bytes state(Sizes[i]);
		for (uint8_t& byte : state)
		{
			// A linear congruential step that relies on unsigned wraparound. Bits 16 to 23 are
			// used because the lowest bits of such a generator repeat after a short period. From
			// fill 1 the first step gives 1103527590; shifted right by 16 that is 16838, whose low
			// byte is 198.
			fill = fill * 1103515245u + 12345u;
			byte = static_cast<uint8_t>(fill >> 16);
		}
		profile.ModulesDict->Set(Names[i], std::move(state));
	}
	return profile;
}

/// 100 commands as the processor batches them: each wraps an envelope with a small command record.
CommandBatch MakeBatch()
{
	CommandBatch batch;
	for (int32_t serial = 1; serial <= 100; ++serial)
	{
		S::CommandContainer container;
		// Odd and even serials alternate between two ids, 50 commands each, one id negative and
		// the other positive.
		container.CommandId = serial % 2 == 0 ? 1336261234 : -684195329;
		container.CommandData = Bytes{0x93, 0xc0, 0xa8, 'W', 'e', 'a', 'p', 'o', 'n', '_', '7', 0x03};
		Command command;
		command.Timestamp = 638400000000000000 + serial * 10000000LL;
		command.SerialNumber = serial;
		// The envelope is encoded here and becomes a binary field of the command, so encoding the
		// batch later copies these bytes without looking inside them.
		command.SerializedCommandData = Wire::Encode(container);
		batch.commandsList->push_back(std::move(command));
	}
	batch.SharedLogicCrc = 0xCAFEBABEu;
	batch.DefinitionsVersion = 17;
	return batch;
}

// Built once at static initialisation and shared as constants, so both libraries work on identical
// values and building them is not timed.
const S::UserProfile Profile = MakeProfile();
const CommandBatch Batch = MakeBatch();

} // namespace

// msgpack-cxx packing and conversion of the same records, in the same layout.
namespace msgpack
{
// The macro opens the versioned namespace of the library's default API, where the primary pack and
// convert templates live; the specialisations have to be in that same namespace.
MSGPACK_API_VERSION_NAMESPACE(MSGPACK_DEFAULT_API_NS)
{
	namespace adaptor
	{

	// Writes the profile as an array of 7 elements. Their order must match convert below and the
	// engine's own encoding, because the decode benchmarks feed convert with bytes from
	// Wire::Encode.
	template <>
	struct pack<S::UserProfile>
	{
		template <class Stream>
		packer<Stream>& operator()(packer<Stream>& out, const S::UserProfile& profile) const
		{
			out.pack_array(7);
			// Element 0 carries no data; convert starts reading at element 1.
			out.pack_nil();
			// A binary or string value is a header with the length followed by a body of exactly
			// that many bytes, so the two calls must be given the same size.
			out.pack_bin(static_cast<uint32_t>(profile.UserId->size()));
			out.pack_bin_body(reinterpret_cast<const char*>(profile.UserId->data()),
			                  static_cast<uint32_t>(profile.UserId->size()));
			out.pack_int32(profile.CommandSerialNumber);
			// The header promises Count() key and value pairs, and the loop has to write exactly
			// that many or the following fields would be read as part of the map.
			out.pack_map(static_cast<uint32_t>(profile.ModulesDict->Count()));
			for (const auto& [name, state] : *profile.ModulesDict)
			{
				out.pack_str(static_cast<uint32_t>(name.size()));
				out.pack_str_body(name.data(), static_cast<uint32_t>(name.size()));
				// The bench's states are never null.
				out.pack_bin(static_cast<uint32_t>(state->size()));
				out.pack_bin_body(reinterpret_cast<const char*>(state->data()), static_cast<uint32_t>(state->size()));
			}
			out.pack_int32(profile.Version);
			out.pack_int32(profile.SerializationVersion);
			out.pack_uint32(profile.SharedLogicVersion);
			return out;
		}
	};

	// Rebuilds the profile from the unpacked object tree by element position. Direct reads through
	// via rely on the element having the matching type, which holds for a profile the engine
	// encoded with non-null states; as<> converts with a type check.
	template <>
	struct convert<S::UserProfile>
	{
		const msgpack::object& operator()(const msgpack::object& object, S::UserProfile& profile) const
		{
			// Fewer than 7 elements throw, while a longer array is accepted and its extra elements
			// are ignored.
			if (object.type != msgpack::type::ARRAY || object.via.array.size < 7)
			{
				throw msgpack::type_error();
			}
			const msgpack::object* element = object.via.array.ptr;
			const msgpack::object_bin& id = element[1].via.bin;
			// The object only points at its bytes, so they are copied to give the profile its own.
			profile.UserId = Bytes(id.ptr, id.ptr + id.size);
			profile.CommandSerialNumber = element[2].as<int32_t>();
			// Collected aside and moved in as a whole, so the result replaces any modules the
			// profile held instead of merging with them.
			S::ModulesMap modules;
			const msgpack::object_map& map = element[3].via.map;
			for (uint32_t i = 0; i < map.size; ++i)
			{
				const msgpack::object_bin& state = map.ptr[i].val.via.bin;
				modules.Add(map.ptr[i].key.as<std::string>(), Bytes(state.ptr, state.ptr + state.size));
			}
			profile.ModulesDict = std::move(modules);
			profile.Version = element[4].as<int32_t>();
			profile.SerializationVersion = element[5].as<int32_t>();
			profile.SharedLogicVersion = element[6].as<uint32_t>();
			return object;
		}
	};

	// Writes an outer array of 5 whose first element is the command list; each command is in turn
	// an array of 3. As with the profile, the order is a contract shared with convert and the
	// engine's encoding.
	template <>
	struct pack<CommandBatch>
	{
		template <class Stream>
		packer<Stream>& operator()(packer<Stream>& out, const CommandBatch& batch) const
		{
			out.pack_array(5);
			out.pack_array(static_cast<uint32_t>(batch.commandsList->size()));
			for (const std::optional<Command>& entry : *batch.commandsList)
			{
				const Command& command = *entry; // the bench's commands are never null
				out.pack_array(3);
				out.pack_int64(command.Timestamp);
				out.pack_int32(command.SerialNumber);
				const Bytes& data = *command.SerializedCommandData;
				out.pack_bin(static_cast<uint32_t>(data.size()));
				out.pack_bin_body(reinterpret_cast<const char*>(data.data()), static_cast<uint32_t>(data.size()));
			}
			out.pack_int32(batch.controlHash);
			out.pack_uint32(batch.SharedLogicCrc);
			out.pack_uint32(batch.DefinitionsVersion);
			out.pack(batch.IsEditor);
			return out;
		}
	};

	// The mirror of the batch packer: the list is element 0, and elements 1 to 4 are the scalar
	// fields in packing order.
	template <>
	struct convert<CommandBatch>
	{
		const msgpack::object& operator()(const msgpack::object& object, CommandBatch& batch) const
		{
			if (object.type != msgpack::type::ARRAY || object.via.array.size < 5)
			{
				throw msgpack::type_error();
			}
			const msgpack::object* element = object.via.array.ptr;
			std::vector<std::optional<Command>> commands;
			const msgpack::object_array& list = element[0].via.array;
			// The array header gives the count, so a single allocation holds all commands.
			commands.reserve(list.size);
			for (uint32_t i = 0; i < list.size; ++i)
			{
				const msgpack::object* field = list.ptr[i].via.array.ptr;
				// emplace_back adds an empty optional and emplace builds a Command inside it, so
				// the fields are filled in place without a temporary.
				Command& command = commands.emplace_back().emplace();
				command.Timestamp = field[0].as<int64_t>();
				command.SerialNumber = field[1].as<int32_t>();
				command.SerializedCommandData =
					Bytes(field[2].via.bin.ptr, field[2].via.bin.ptr + field[2].via.bin.size);
			}
			batch.commandsList = std::move(commands);
			batch.controlHash = element[1].as<int32_t>();
			batch.SharedLogicCrc = element[2].as<uint32_t>();
			batch.DefinitionsVersion = element[3].as<uint32_t>();
			batch.IsEditor = element[4].as<bool>();
			return object;
		}
	};

	} // namespace adaptor
}
} // namespace msgpack

namespace
{

// One buffer serves all iterations. clear keeps the vector's capacity, so once it has grown in the
// first pass the later passes measure encoding rather than allocation.
template <class T>
void EncodeOurs(benchmark::State& state, const T& value)
{
	Bytes buffer;
	for (auto _ : state)
	{
		buffer.clear();
		Wire::EncodeTo(buffer, value);
		benchmark::DoNotOptimize(buffer.data());
	}
	// The value does not change, so the size after the last pass holds for every pass: 1000
	// iterations of 50,000 bytes count as 50 MB.
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}

// sbuffer also keeps its memory on clear, so this runs under the same conditions as EncodeOurs.
template <class T>
void EncodeMsgPackCxx(benchmark::State& state, const T& value)
{
	msgpack::sbuffer buffer;
	for (auto _ : state)
	{
		buffer.clear();
		msgpack::pack(buffer, value);
		benchmark::DoNotOptimize(buffer.data());
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}

// Encoding the input happens once, outside the loop. Each iteration fills a new value, so
// allocating and freeing its containers is part of the time, as it is in DecodeMsgPackCxx.
template <class T>
void DecodeOurs(benchmark::State& state, const T& value)
{
	const Bytes bytes = Wire::Encode(value);
	for (auto _ : state)
	{
		T decoded;
		if (!Wire::Decode(bytes, decoded).Ok())
		{
			state.SkipWithError("decode failed");
		}
		benchmark::DoNotOptimize(decoded);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// Decodes the engine's bytes, not msgpack-cxx's own output, so both decoders read the same input.
// The work has two stages: unpack builds an object tree, then as<T>() turns it into the record
// through the convert adaptors above.
template <class T>
void DecodeMsgPackCxx(benchmark::State& state, const T& value)
{
	const Bytes bytes = Wire::Encode(value);
	for (auto _ : state)
	{
		// The handle owns the memory of the object tree, so it has to stay alive until the
		// conversion has finished.
		const msgpack::object_handle handle =
			msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
		T decoded = handle.get().as<T>();
		benchmark::DoNotOptimize(decoded);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

/// The reader alone: one full validating pass over the bytes without building anything.
template <class T>
void ScanOurs(benchmark::State& state, const T& value)
{
	const Bytes bytes = Wire::Encode(value);
	for (auto _ : state)
	{
		// Skip moves the reader past the single top-level value, so each iteration needs a new
		// reader at the start of the bytes.
		Wire::MsgPackReader reader(bytes);
		reader.Skip();
		benchmark::DoNotOptimize(reader.Position());
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

/// msgpack-cxx's unpacker alone: the object tree, without conversion.
template <class T>
void UnpackMsgPackCxx(benchmark::State& state, const T& value)
{
	const Bytes bytes = Wire::Encode(value);
	for (auto _ : state)
	{
		const msgpack::object_handle handle =
			msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
		benchmark::DoNotOptimize(handle.get().type);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// BENCHMARK registers functions that take only the state, so these wrappers bind each template to
// one of the two shared constants.
void ProfileEncodeOurs(benchmark::State& state)
{
	EncodeOurs(state, Profile);
}
void ProfileEncodeMsgPackCxx(benchmark::State& state)
{
	EncodeMsgPackCxx(state, Profile);
}
void ProfileDecodeOurs(benchmark::State& state)
{
	DecodeOurs(state, Profile);
}
void ProfileDecodeMsgPackCxx(benchmark::State& state)
{
	DecodeMsgPackCxx(state, Profile);
}
void BatchEncodeOurs(benchmark::State& state)
{
	EncodeOurs(state, Batch);
}
void BatchEncodeMsgPackCxx(benchmark::State& state)
{
	EncodeMsgPackCxx(state, Batch);
}
void BatchDecodeOurs(benchmark::State& state)
{
	DecodeOurs(state, Batch);
}
void BatchDecodeMsgPackCxx(benchmark::State& state)
{
	DecodeMsgPackCxx(state, Batch);
}

// The scan and unpack results, set against the decode results above, show how much of a decode
// goes into building the records.
void ProfileScanOurs(benchmark::State& state)
{
	ScanOurs(state, Profile);
}
void ProfileUnpackMsgPackCxx(benchmark::State& state)
{
	UnpackMsgPackCxx(state, Profile);
}
void BatchScanOurs(benchmark::State& state)
{
	ScanOurs(state, Batch);
}
void BatchUnpackMsgPackCxx(benchmark::State& state)
{
	UnpackMsgPackCxx(state, Batch);
}

// Hashes a mutable copy, leaving the shared constant as it is. scratch lives outside the loop so
// that its memory can be reused, and its final size gives the bytes counted per pass.
void ProfileControlHash(benchmark::State& state)
{
	S::UserProfile profile = Profile;
	const TavrikLib::UniversalSerializer::BinaryMessagePackSerializer serializer;
	Bytes scratch;
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(TavrikLib::SharedLogicBase::StateControlHash::Compute(profile, serializer, scratch));
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scratch.size()));
}

/// The floor: plain 32-bit FNV-1a over the bytes the control hash covers.
void ProfileBareFnv1a(benchmark::State& state)
{
	const Bytes bytes = Wire::Encode(Profile);
	for (auto _ : state)
	{
		// The standard 32-bit FNV offset basis; 16777619 is the matching prime. Doing the XOR
		// before the multiplication makes this the 1a variant, and the product wraps modulo 2^32.
		uint32_t h = 0x811C9DC5u;
		for (const uint8_t byte : bytes)
		{
			h = (h ^ byte) * 16777619u;
		}
		benchmark::DoNotOptimize(h);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

} // namespace

// Each engine benchmark is registered next to its msgpack-cxx counterpart, so the two appear on
// neighbouring lines of the report.
BENCHMARK(ProfileEncodeOurs);
BENCHMARK(ProfileEncodeMsgPackCxx);
BENCHMARK(ProfileDecodeOurs);
BENCHMARK(ProfileDecodeMsgPackCxx);
BENCHMARK(BatchEncodeOurs);
BENCHMARK(BatchEncodeMsgPackCxx);
BENCHMARK(BatchDecodeOurs);
BENCHMARK(BatchDecodeMsgPackCxx);
BENCHMARK(ProfileScanOurs);
BENCHMARK(ProfileUnpackMsgPackCxx);
BENCHMARK(BatchScanOurs);
BENCHMARK(BatchUnpackMsgPackCxx);
BENCHMARK(ProfileControlHash);
BENCHMARK(ProfileBareFnv1a);
