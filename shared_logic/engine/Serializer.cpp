/*
 * Converts values to and from MessagePack or indented JSON by handing the field work to the
 * WireOps passed in, so neither serializer knows the concrete type. One shared pointer holds the
 * implementation in use, and the mode setters replace it with a new object; whoever copied the
 * pointer earlier keeps the old one.
 */
#include "shared_logic/engine/Serializer.h"

#include "shared_logic/modules/records/WireCodec.h"

#include <string_view>
#include <typeinfo>

namespace TavrikLib::UniversalSerializer
{

void BinaryMessagePackSerializer::SerializeValue(std::vector<uint8_t>& out, const void* value,
                                                 const Wire::WireOps& ops) const
{
	Wire::MsgPackWriter writer(out);
	ops.WriteMsgPack(writer, value);
}

void BinaryMessagePackSerializer::DeserializeValue(std::span<const uint8_t> bytes, void* target,
                                                   const Wire::WireOps& ops) const
{
	Wire::MsgPackReader reader(bytes);
	ops.ReadMsgPack(reader, target);
	// The reader records a failure instead of throwing, so the status has to be checked after the
	// read; by then the target may be partly filled.
	if (!reader.Ok())
	{
		throw Wire::DecodeError({reader.Status(), reader.ErrorOffset(), 0});
	}
}

void TextJsonSerializer::SerializeValue(std::vector<uint8_t>& out, const void* value, const Wire::WireOps& ops) const
{
	Wire::JsonDocument document;
	ops.WriteJson(document.Root(), value);
	const std::string text = document.DumpIndented();
	out.insert(out.end(), text.begin(), text.end());
}

void TextJsonSerializer::DeserializeValue(std::span<const uint8_t> bytes, void* target, const Wire::WireOps& ops) const
{
	const Wire::JsonDocument document =
		Wire::JsonDocument::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
	ops.ReadJson(document.View(), target);
}

std::shared_ptr<const ISerializer>& Serializer::Current()
{
	// Created on first use, so a caller that runs during static initialisation still finds a
	// serializer.
	static std::shared_ptr<const ISerializer> current = std::make_shared<BinaryMessagePackSerializer>();
	return current;
}

const std::shared_ptr<const ISerializer>& Serializer::Implementation()
{
	return Current();
}

void Serializer::SetBinaryMode()
{
	Current() = std::make_shared<BinaryMessagePackSerializer>();
}

void Serializer::SetTextMode()
{
	Current() = std::make_shared<TextJsonSerializer>();
}

bool Serializer::IsTextMode()
{
	const ISerializer& implementation = *Current();
	// typeid on a reference to a polymorphic object gives its dynamic type.
	return typeid(implementation) == typeid(TextJsonSerializer);
}

} // namespace TavrikLib::UniversalSerializer
