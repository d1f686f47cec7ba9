#pragma once

#include "shared_logic/modules/records/Formatter.h"
#include "shared_logic/modules/records/MsgPackReader.h"
#include "shared_logic/modules/records/MsgPackWriter.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Wire
{

/// Outcome of decoding one value.
struct [[nodiscard]] DecodeResult
{
	ReadStatus Status = ReadStatus::Ok;
	/// Offset of the value whose read failed (when not Ok).
	size_t ErrorOffset = 0;
	/// Bytes the value took (when Ok); bytes after it are not looked at.
	size_t Consumed = 0;

	bool Ok() const { return Status == ReadStatus::Ok; }
	/// "MessagePack read failed at offset N: <reason>", or "ok".
	std::string Message() const;
};

/// A read failure raised as an exception by the throwing decoders.
class DecodeError : public std::runtime_error
{
public:
	explicit DecodeError(const DecodeResult& result) : std::runtime_error(result.Message()), status(result.Status) {}

	ReadStatus Status() const { return status; }

private:
	ReadStatus status;
};

/// Appends the MessagePack form of `value` to `out`.
template <WireFormattable T>
void EncodeTo(std::vector<uint8_t>& out, const T& value)
{
	MsgPackWriter writer(out);
	Formatter<T>::Write(writer, value);
}

/// The MessagePack form of `value`.
template <WireFormattable T>
std::vector<uint8_t> Encode(const T& value)
{
	std::vector<uint8_t> out;
	EncodeTo(out, value);
	return out;
}

/// Decodes one value from the start of `input` into `out`. On failure `out` is left as it was: no partial value
/// is ever handed out. Bytes after the value are ignored.
template <WireFormattable T>
DecodeResult Decode(std::span<const uint8_t> input, T& out)
{
	MsgPackReader reader(input);
	T value{};
	Formatter<T>::Read(reader, value);
	if (!reader.Ok())
	{
		return {reader.Status(), reader.ErrorOffset(), 0};
	}
	out = std::move(value);
	return {ReadStatus::Ok, 0, reader.Position()};
}

/// Decodes one value or throws DecodeError.
template <WireFormattable T>
T DecodeOrThrow(std::span<const uint8_t> input)
{
	T value{};
	const DecodeResult result = Decode(input, value);
	if (!result.Ok())
	{
		throw DecodeError(result);
	}
	return value;
}

} // namespace Wire
