#pragma once

#include "shared_logic/modules/records/WireOps.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace TavrikLib::UniversalSerializer
{

/// Turns shared-logic data (command records, envelopes, batches, module states, profiles) into bytes and back.
/// Any type with a MessagePack and a JSON form (every ZARNOK_WIRE_RECORD) can be passed.
class ISerializer
{
public:
	virtual ~ISerializer() = default;

	/// Appends the serialised form of the value that `value` points to (described by `ops`) to `out`.
	virtual void SerializeValue(std::vector<uint8_t>& out, const void* value, const Wire::WireOps& ops) const = 0;
	/// Reads `bytes` into the value that `target` points to. Throws Wire::DecodeError (binary) or Wire::JsonError
	/// (text) for malformed input; `target` is then in an unspecified state.
	virtual void DeserializeValue(std::span<const uint8_t> bytes, void* target, const Wire::WireOps& ops) const = 0;

	/// The serialised form of `value`.
	template <class T>
	std::vector<uint8_t> Serialize(const T& value) const
	{
		std::vector<uint8_t> out;
		SerializeValue(out, &value, Wire::WireOpsOf<T>);
		return out;
	}

	/// Replaces `out` with the serialised form of `value`, reusing its capacity.
	template <class T>
	void SerializeInto(std::vector<uint8_t>& out, const T& value) const
	{
		out.clear();
		SerializeValue(out, &value, Wire::WireOpsOf<T>);
	}

	/// The value read from `bytes`; throws as DeserializeValue does, and then returns nothing partial.
	template <class T>
	T Deserialize(std::span<const uint8_t> bytes) const
	{
		T value{};
		DeserializeValue(bytes, &value, Wire::WireOpsOf<T>);
		return value;
	}
};

/// MessagePack in the exact wire forms; the normal mode. Bytes after the first value are ignored when reading.
class BinaryMessagePackSerializer final : public ISerializer
{
public:
	void SerializeValue(std::vector<uint8_t>& out, const void* value, const Wire::WireOps& ops) const override;
	void DeserializeValue(std::span<const uint8_t> bytes, void* target, const Wire::WireOps& ops) const override;
};

/// Indented JSON text as UTF-8 bytes without a byte-order mark; a readable form for tools and inspection.
class TextJsonSerializer final : public ISerializer
{
public:
	void SerializeValue(std::vector<uint8_t>& out, const void* value, const Wire::WireOps& ops) const override;
	void DeserializeValue(std::span<const uint8_t> bytes, void* target, const Wire::WireOps& ops) const override;
};

/// The process-wide switch between the two forms; binary from the start. Every shared-logic engine copies the
/// current implementation when it is built, so a switch after that leaves the engine and the facade disagreeing.
/// Main thread only, not locked.
class Serializer
{
public:
	/// The current implementation.
	static const std::shared_ptr<const ISerializer>& Implementation();
	/// Implementation = a new BinaryMessagePackSerializer.
	static void SetBinaryMode();
	/// Implementation = a new TextJsonSerializer.
	static void SetTextMode();
	/// True when the implementation is exactly a TextJsonSerializer.
	static bool IsTextMode();

	/// Serialises through the current implementation (read at each call).
	template <class T>
	static std::vector<uint8_t> Serialize(const T& value)
	{
		return Implementation()->Serialize(value);
	}

	/// Deserialises through the current implementation (read at each call).
	template <class T>
	static T Deserialize(std::span<const uint8_t> bytes)
	{
		return Implementation()->template Deserialize<T>(bytes);
	}

private:
	static std::shared_ptr<const ISerializer>& Current();
};

} // namespace TavrikLib::UniversalSerializer
