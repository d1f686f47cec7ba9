/*
 * Copies, compares and converts equipment elements between memory, MessagePack and JSON. An
 * element is null, a typed state or the raw bytes of an unknown key, and the writers and the
 * comparison rule out the first and last form before they touch a record. They reach the concrete
 * class through the state's Slot(), while the readers choose it from the stored key. That key is
 * the SlotType value, so both directions must keep the same mapping.
 */
#include "shared_logic/modules/EquipmentRecords.h"

#include "platform/runtime/TextEncoding.h"

#include <algorithm>
#include <type_traits>

namespace TavrikLib::SharedLogic::Modules
{

namespace
{

/// Reads the record of class T from `reader` into a new state.
template <class T>
std::unique_ptr<EquipmentState> ReadState(Wire::MsgPackReader& reader)
{
	auto state = std::make_unique<T>();
	Wire::Formatter<T>::Read(reader, *state);
	return state;
}

/// The state of a known union key read from `reader`; nullptr for an unknown key (nothing is read then).
std::unique_ptr<EquipmentState> ReadStateOfKey(Wire::MsgPackReader& reader, int32_t key)
{
	// The switch is on the raw integer because the key may lie outside SlotType. A new class needs
	// a case here, in VisitState and in the JSON reader.
	switch (key)
	{
		case static_cast<int32_t>(SlotType::RangeWeapon):
			return ReadState<RangeWeaponState>(reader);
		case static_cast<int32_t>(SlotType::MeleeWeapon):
			return ReadState<MeleeWeaponState>(reader);
		case static_cast<int32_t>(SlotType::BodyArmor):
			return ReadState<BodyArmorState>(reader);
		case static_cast<int32_t>(SlotType::Backpack):
			return ReadState<BackpackState>(reader);
		default:
			// The reader has not failed at this point, which is how the caller tells an unknown
			// key from a broken record.
			return nullptr;
	}
}

// Calls `visitor` with the state as its concrete class, so a generic lambda picks the matching
// formatter at compile time. The casts rely on Slot() naming the exact class.
template <class Visitor>
void VisitState(const EquipmentState& state, Visitor&& visitor)
{
	switch (state.Slot())
	{
		case SlotType::RangeWeapon:
			visitor(static_cast<const RangeWeaponState&>(state));
			break;
		case SlotType::MeleeWeapon:
			visitor(static_cast<const MeleeWeaponState&>(state));
			break;
		case SlotType::BodyArmor:
			visitor(static_cast<const BodyArmorState&>(state));
			break;
		case SlotType::Backpack:
			visitor(static_cast<const BackpackState&>(state));
			break;
	}
}

constexpr std::string_view UnknownMember = "UnknownMsgPack";

} // namespace

EquipmentStateUnion EquipmentStateUnion::FromUnknown(std::vector<uint8_t> encoded)
{
	EquipmentStateUnion element;
	element.unknown = std::move(encoded);
	return element;
}

EquipmentStateUnion::EquipmentStateUnion(const EquipmentStateUnion& other)
	: value(other.value ? other.value->Clone() : nullptr)
	, unknown(other.unknown)
{
}

EquipmentStateUnion& EquipmentStateUnion::operator=(const EquipmentStateUnion& other)
{
	if (this != &other)
	{
		// Copies of a state into one of the same class (the engine's snapshot of the module before each command)
		// reuse its strings and lists.
		if (!value || !other.value || !value->AssignFrom(*other.value))
		{
			// Reached when either side has no state or the classes differ; a null source leaves
			// null here.
			value = other.value ? other.value->Clone() : nullptr;
		}
		// Assigning a typed state over an unknown element clears the raw bytes here, so
		// IsUnknown() turns false.
		unknown = other.unknown;
	}
	return *this;
}

} // namespace TavrikLib::SharedLogic::Modules

namespace Wire
{

using TavrikLib::SharedLogic::Modules::EquipmentState;
using TavrikLib::SharedLogic::Modules::EquipmentStateUnion;
using TavrikLib::SharedLogic::Modules::ReadStateOfKey;
using TavrikLib::SharedLogic::Modules::UnknownMember;
using TavrikLib::SharedLogic::Modules::VisitState;

void Formatter<EquipmentStateUnion>::Write(MsgPackWriter& writer, const EquipmentStateUnion& value)
{
	if (value.IsUnknown())
	{
		// The kept bytes already include the array header and the key.
		writer.WriteRaw(value.UnknownBytes());
		return;
	}
	const EquipmentState* state = value.Get();
	if (state == nullptr)
	{
		writer.WriteNil();
		return;
	}
	// A backpack with id "9" and definition "Bag" becomes 92 03 92 a1 39 a3 42 61 67.
	writer.WriteArrayHeader(2);
	writer.WriteInt(static_cast<int32_t>(state->Slot()));
	VisitState(*state,
	           [&](const auto& typed) { Formatter<std::remove_cvref_t<decltype(typed)>>::Write(writer, typed); });
}

void Formatter<EquipmentStateUnion>::Read(MsgPackReader& reader, EquipmentStateUnion& value)
{
	// Reset first, so that nil and a failed read both leave null instead of the previous content.
	value = EquipmentStateUnion();
	if (reader.TryReadNil())
	{
		return;
	}
	// The whole element is taken first, so that an unknown key keeps its exact bytes.
	const size_t start = reader.Position();
	const std::span<const uint8_t> encoded = reader.ReadRaw();
	if (!reader.Ok())
	{
		return;
	}
	// A second reader confined to this element keeps a malformed record from running into the next
	// one; the outer reader is already past it.
	MsgPackReader element(encoded);
	const uint32_t count = element.ReadArrayHeader();
	if (element.Ok() && count != 2)
	{
		// The count is judged only after a good header, so an earlier error keeps its own status.
		element.FailAt(ReadStatus::UnexpectedType, 0);
	}
	const int32_t key = element.ReadInteger<int32_t>();
	std::unique_ptr<EquipmentState> state = element.Ok() ? ReadStateOfKey(element, key) : nullptr;
	if (!element.Ok())
	{
		// Offsets in `element` count from its first byte: an error at 3 in an element starting at
		// 40 is reported at 43.
		reader.FailAt(element.Status(), start + element.ErrorOffset());
		return;
	}
	value = state ? EquipmentStateUnion(std::move(state))
	              : EquipmentStateUnion::FromUnknown(std::vector<uint8_t>(encoded.begin(), encoded.end()));
}

bool SameForm<EquipmentStateUnion>::Equal(const EquipmentStateUnion& a, const EquipmentStateUnion& b)
{
	if (a.IsUnknown() || b.IsUnknown())
	{
		return a.IsUnknown() && b.IsUnknown() && std::ranges::equal(a.UnknownBytes(), b.UnknownBytes());
	}
	const EquipmentState* first = a.Get();
	const EquipmentState* second = b.Get();
	// For two states of different slots the result below is false; it is true only when both are
	// null.
	if (first == nullptr || second == nullptr || first->Slot() != second->Slot())
	{
		return first == nullptr && second == nullptr;
	}
	bool same = false;
	// Casting `second` to the class of `first` is valid only because the slots were found equal
	// above.
	VisitState(*first,
	           [&](const auto& typed)
	           { same = SameValue(typed, static_cast<const std::remove_cvref_t<decltype(typed)>&>(*second)); });
	return same;
}

void JsonFormatter<EquipmentStateUnion>::Write(JsonNode node, const EquipmentStateUnion& value)
{
	if (value.IsUnknown())
	{
		const std::span<const uint8_t> bytes = value.UnknownBytes();
		node.SetObject();
		node.AddMember(UnknownMember).SetString(platform::runtime::ToBase64(bytes));
		return;
	}
	const EquipmentState* state = value.Get();
	if (state == nullptr)
	{
		node.SetNull();
		return;
	}
	node.SetArray();
	node.Append().SetInt64(static_cast<int32_t>(state->Slot()));
	VisitState(*state, [&](const auto& typed)
	           { JsonFormatter<std::remove_cvref_t<decltype(typed)>>::Write(node.Append(), typed); });
}

void JsonFormatter<EquipmentStateUnion>::Read(JsonView view, EquipmentStateUnion& value)
{
	value = EquipmentStateUnion();
	if (view.IsNull())
	{
		return;
	}
	if (view.Kind() == JsonKind::Object)
	{
		const std::optional<JsonView> raw = view.Find(UnknownMember);
		// A missing member and undecodable text both end as nullopt and share one error.
		std::optional<std::vector<uint8_t>> bytes = raw ? platform::runtime::FromBase64(raw->AsString()) : std::nullopt;
		if (!bytes)
		{
			throw JsonError("JSON equipment element without valid " + std::string(UnknownMember));
		}
		value = EquipmentStateUnion::FromUnknown(std::move(*bytes));
		return;
	}
	if (view.Kind() != JsonKind::Array || view.Size() != 2)
	{
		throw JsonError("Invalid Union data was detected. Type:global::TavrikLib.SharedLogic.Modules.EquipmentState");
	}
	int32_t key = 0;
	JsonFormatter<int32_t>::Read(view.Element(0), key);
	// The pointer parameter only carries the type T and is never dereferenced. `value` is set
	// after the record is read, so a throw leaves it null.
	const auto readAs = [&]<class T>(T*)
	{
		auto state = std::make_unique<T>();
		JsonFormatter<T>::Read(view.Element(1), *state);
		value = EquipmentStateUnion(std::move(state));
	};
	using TavrikLib::SharedLogic::Modules::SlotType;
	switch (static_cast<SlotType>(key))
	{
		case SlotType::RangeWeapon:
			readAs(static_cast<TavrikLib::SharedLogic::Modules::RangeWeaponState*>(nullptr));
			break;
		case SlotType::MeleeWeapon:
			readAs(static_cast<TavrikLib::SharedLogic::Modules::MeleeWeaponState*>(nullptr));
			break;
		case SlotType::BodyArmor:
			readAs(static_cast<TavrikLib::SharedLogic::Modules::BodyArmorState*>(nullptr));
			break;
		case SlotType::Backpack:
			readAs(static_cast<TavrikLib::SharedLogic::Modules::BackpackState*>(nullptr));
			break;
		default:
			// Unlike in MessagePack, an unknown key fails here: the writer stores such elements in
			// the object form, never as an array.
			throw JsonError("JSON equipment element of unknown key " + std::to_string(key));
	}
}

} // namespace Wire
