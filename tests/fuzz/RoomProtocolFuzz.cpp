// Feeds arbitrary bytes to the room protocol's message decoder: the header, then every field of the message kind in
// its wire order (lists, properties, players, remote-call arguments). A message that reads fully is written back
// field by field; that encoding must read fully again and write back to the same bytes. Anything else, a crash or
// a sanitizer report is a failure.
#include "platform/room/Protocol.h"
#include "platform/room/internal/ByteCodec.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

namespace
{

using platform::room::MessageKind;
using platform::room::internal::ByteReader;
using platform::room::internal::ByteWriter;
namespace internal = platform::room::internal;

/// Field letters: b u8, o bool, i i32, u u32, s string, y bytes, r bytes holding remote-call arguments,
/// p properties, a actors, l string list, P player, L player list, R room list, V view entries (u16 count).
std::string_view FieldsOf(MessageKind kind)
{
	switch (kind)
	{
		case MessageKind::Hello:
			return "ssssy";
		case MessageKind::JoinLobby:
		case MessageKind::LeaveLobby:
		case MessageKind::LeaveRoom:
		case MessageKind::LobbyJoined:
		case MessageKind::LeftRoom:
		case MessageKind::LobbyLeft:
			return "";
		case MessageKind::CreateRoom:
			return "sbooollp";
		case MessageKind::JoinRandom:
			return "pb";
		case MessageKind::JoinRoom:
		case MessageKind::AuthenticationFailed:
			return "s";
		case MessageKind::SetRoomProps:
			return "pop";
		case MessageKind::SetPlayerProps:
			return "ipop";
		case MessageKind::SetMaster:
		case MessageKind::PlayerLeft:
		case MessageKind::MasterSwitched:
			return "i";
		case MessageKind::SetRoomFlags:
			return "bo";
		case MessageKind::RoomFlagsChanged:
			return "oo";
		case MessageKind::RaiseEvent:
			return "bbay";
		case MessageKind::Rpc:
			return "isbir";
		case MessageKind::ViewSync:
			return "V";
		case MessageKind::Ping:
		case MessageKind::Welcome:
			return "u";
		case MessageKind::RoomList:
			return "R";
		case MessageKind::JoinedRoom:
			return "osbooiipL";
		case MessageKind::OperationFailed:
			return "bbs";
		case MessageKind::PlayerEntered:
			return "P";
		case MessageKind::RoomPropsChanged:
			return "ip";
		case MessageKind::PlayerPropsChanged:
			return "iip";
		case MessageKind::Event:
			return "biuy";
		case MessageKind::RpcCall:
			return "isiur";
		case MessageKind::ViewData:
			return "iuV";
		case MessageKind::Pong:
			return "uu";
	}
	return "?";
}

void CopyFields(std::string_view fields, ByteReader& reader, ByteWriter& writer);

void CopyField(char field, ByteReader& reader, ByteWriter& writer)
{
	switch (field)
	{
		case 'b':
			writer.U8(reader.U8());
			return;
		case 'o':
			writer.Bool(reader.Bool());
			return;
		case 'i':
			writer.I32(reader.I32());
			return;
		case 'u':
			writer.U32(reader.U32());
			return;
		case 's':
			writer.String(reader.String());
			return;
		case 'y':
			writer.Bytes(reader.BytesView());
			return;
		case 'r':
		{
			const std::span<const uint8_t> block = reader.BytesView();
			ByteReader arguments(block);
			const std::vector<platform::room::RpcArgument> decoded = platform::room::ReadRpcArguments(arguments);
			if (!arguments.Done())
			{
				writer.Bytes(block);
				return;
			}
			ByteWriter encoded;
			platform::room::WriteRpcArguments(encoded, decoded);
			writer.Bytes(encoded.Buffer());
			return;
		}
		case 'p':
			writer.Props(reader.Props());
			return;
		case 'a':
			writer.Actors(reader.Actors());
			return;
		case 'l':
			platform::room::WriteStrings(writer, platform::room::ReadStrings(reader));
			return;
		case 'P':
			platform::room::WritePlayer(writer, platform::room::ReadPlayer(reader));
			return;
		case 'L':
		case 'R':
		case 'V':
		{
			const std::size_t count = reader.Count(internal::MaxListCount);
			writer.U16(static_cast<uint16_t>(count));
			// A room: name, open, visible, removed, players, limit, properties; a view entry: id, data.
			const std::string_view entry = field == 'L' ? "P" : field == 'R' ? "sooobbp" : "iy";
			for (std::size_t index = 0; index < count && reader.Ok(); ++index)
			{
				CopyFields(entry, reader, writer);
			}
			return;
		}
		default:
			reader.Fail();
			return;
	}
}

void CopyFields(std::string_view fields, ByteReader& reader, ByteWriter& writer)
{
	for (const char field : fields)
	{
		CopyField(field, reader, writer);
	}
}

/// The message written back field by field; empty when it does not read fully.
std::vector<uint8_t> Transcode(std::span<const uint8_t> message)
{
	ByteReader reader(message);
	const std::optional<MessageKind> kind = platform::room::ReadMessageHeader(reader);
	if (!kind.has_value())
	{
		return {};
	}
	ByteWriter writer = platform::room::BeginMessage(*kind);
	CopyFields(FieldsOf(*kind), reader, writer);
	if (!reader.Done() || !writer.Ok())
	{
		return {};
	}
	return writer.Take();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::vector<uint8_t> once = Transcode(std::span<const uint8_t>(data, size));
	if (once.empty())
	{
		return 0;
	}
	if (Transcode(once) != once)
	{
		std::abort();
	}
	return 0;
}
