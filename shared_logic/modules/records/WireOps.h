#pragma once

#include "shared_logic/modules/records/Formatter.h"
#include "shared_logic/modules/records/JsonFormatter.h"

namespace Wire
{

/// The MessagePack and JSON forms of one type behind plain function pointers, so that code choosing the form at
/// run time (the serializer switch) needs no template of its own. `value` and `target` point to a T.
struct WireOps
{
	void (*WriteMsgPack)(MsgPackWriter& writer, const void* value);
	void (*ReadMsgPack)(MsgPackReader& reader, void* target);
	void (*WriteJson)(JsonNode node, const void* value);
	void (*ReadJson)(JsonView view, void* target);
};

/// The forms of T.
template <class T>
requires WireFormattable<T> && JsonFormattable<T>
inline constexpr WireOps WireOpsOf = {
	[](MsgPackWriter& writer, const void* value) { Formatter<T>::Write(writer, *static_cast<const T*>(value)); },
	[](MsgPackReader& reader, void* target) { Formatter<T>::Read(reader, *static_cast<T*>(target)); },
	[](JsonNode node, const void* value) { JsonFormatter<T>::Write(node, *static_cast<const T*>(value)); },
	[](JsonView view, void* target) { JsonFormatter<T>::Read(view, *static_cast<T*>(target)); },
};

} // namespace Wire
