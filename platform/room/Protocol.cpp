/*
 * Encodes and decodes the parts that room messages share: the header, players, remote-call
 * arguments and string lists. Each Write function has a Read counterpart that takes the fields in
 * the same order, so a change to one must be made in both. Exceeded limits and bad data are not
 * thrown but recorded in the writer or reader, and the caller checks that state before it sends or
 * uses the result.
 */
#include "platform/room/Protocol.h"

namespace platform::room
{
namespace
{

// These numbers travel on the wire, so renumbering one breaks exchange with a peer that still uses
// the old value.
enum class ArgumentTag : uint8_t
{
	None = 0,
	Bool = 1,
	Int = 2,
	Float = 3,
	String = 4,
	Bytes = 5,
	Vector3 = 6,
};

// The count is sent as a single byte, which holds at most 255.
constexpr std::size_t MaxRpcArguments = 255;

} // namespace

internal::ByteWriter BeginMessage(MessageKind kind)
{
	internal::ByteWriter writer;
	writer.U8(ProtocolVersion);
	writer.U8(static_cast<uint8_t>(kind));
	return writer;
}

std::optional<MessageKind> ReadMessageHeader(internal::ByteReader& reader)
{
	const uint8_t version = reader.U8();
	const uint8_t kind = reader.U8();
	if (!reader.Ok() || version != ProtocolVersion)
	{
		return std::nullopt;
	}
	// The kind is not checked against the enum: a byte such as 200 passes through, so a switch
	// over the result needs a default.
	return static_cast<MessageKind>(kind);
}

void WritePlayer(internal::ByteWriter& writer, const Player& player)
{
	writer.I32(player.ActorNumber);
	writer.String(player.NickName);
	writer.String(player.UserId);
	writer.Props(player.CustomProperties);
}

// IsLocal and IsMasterClient are not part of the encoding; RoomClient works them out after a join.
Player ReadPlayer(internal::ByteReader& reader)
{
	Player player;
	player.ActorNumber = reader.I32();
	player.NickName = reader.String();
	player.UserId = reader.String();
	player.CustomProperties = reader.Props();
	return player;
}

void WriteRpcArguments(internal::ByteWriter& writer, std::span<const RpcArgument> arguments)
{
	if (arguments.size() > MaxRpcArguments)
	{
		writer.Fail();
		return;
	}
	writer.U8(static_cast<uint8_t>(arguments.size()));
	for (const RpcArgument& argument : arguments)
	{
		std::visit(
			[&writer](const auto& value)
			{
				using T = std::decay_t<decltype(value)>;
				if constexpr (std::is_same_v<T, std::monostate>)
				{
					writer.U8(static_cast<uint8_t>(ArgumentTag::None));
				}
				else if constexpr (std::is_same_v<T, bool>)
				{
					writer.U8(static_cast<uint8_t>(ArgumentTag::Bool));
					writer.Bool(value);
				}
				else if constexpr (std::is_same_v<T, int32_t>)
				{
					writer.U8(static_cast<uint8_t>(ArgumentTag::Int));
					writer.I32(value);
				}
				else if constexpr (std::is_same_v<T, float>)
				{
					writer.U8(static_cast<uint8_t>(ArgumentTag::Float));
					writer.F32(value);
				}
				else if constexpr (std::is_same_v<T, std::string>)
				{
					writer.U8(static_cast<uint8_t>(ArgumentTag::String));
					writer.String(value);
				}
				else if constexpr (std::is_same_v<T, std::vector<uint8_t>>)
				{
					writer.U8(static_cast<uint8_t>(ArgumentTag::Bytes));
					writer.Bytes(value);
				}
				else
				{
					// Whatever matches no earlier branch is written as a Vector3, so a new
					// argument type needs its own branch above this one.
					writer.U8(static_cast<uint8_t>(ArgumentTag::Vector3));
					writer.F32(value.x);
					writer.F32(value.y);
					writer.F32(value.z);
				}
			},
			argument);
	}
}

std::vector<RpcArgument> ReadRpcArguments(internal::ByteReader& reader)
{
	const uint8_t count = reader.U8();
	std::vector<RpcArgument> arguments;
	arguments.reserve(count);
	// Stops at the first failure. With a count of 255 the index ends at 255 and does not wrap.
	for (uint8_t index = 0; index < count && reader.Ok(); ++index)
	{
		switch (static_cast<ArgumentTag>(reader.U8()))
		{
			case ArgumentTag::None:
				arguments.emplace_back();
				break;
			case ArgumentTag::Bool:
				arguments.emplace_back(reader.Bool());
				break;
			case ArgumentTag::Int:
				arguments.emplace_back(reader.I32());
				break;
			case ArgumentTag::Float:
				arguments.emplace_back(reader.F32());
				break;
			case ArgumentTag::String:
				arguments.emplace_back(reader.String());
				break;
			case ArgumentTag::Bytes:
				arguments.emplace_back(reader.Bytes());
				break;
			case ArgumentTag::Vector3:
			{
				// Read in separate statements because the evaluation order of function arguments
				// is unspecified, which could swap the components.
				const float x = reader.F32();
				const float y = reader.F32();
				const float z = reader.F32();
				arguments.emplace_back(math::Vector3(x, y, z));
				break;
			}
			default:
				reader.Fail();
				break;
		}
	}
	return reader.Ok() ? arguments : std::vector<RpcArgument>{};
}

void WriteStrings(internal::ByteWriter& writer, std::span<const std::string> values)
{
	if (values.size() > internal::MaxListCount)
	{
		writer.Fail();
		return;
	}
	writer.U16(static_cast<uint16_t>(values.size()));
	for (const std::string& value : values)
	{
		writer.String(value);
	}
}

std::vector<std::string> ReadStrings(internal::ByteReader& reader)
{
	const std::size_t count = reader.Count(internal::MaxListCount);
	std::vector<std::string> values;
	values.reserve(count);
	for (std::size_t index = 0; index < count && reader.Ok(); ++index)
	{
		values.push_back(reader.String());
	}
	// After a failure this holds what was read so far; callers go by the reader's state.
	return values;
}

} // namespace platform::room
