#pragma once

#include "platform/runtime/Enum.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/modules/records/JsonFormatter.h"
#include "shared_logic/modules/records/RecordLayout.h"
#include "shared_logic/modules/records/SameValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

/// The state records of the equipment module. This header includes only record headers, so that command records
/// can take SlotType without including the module.
namespace TavrikLib::SharedLogic::Modules
{

/// The four equipment slots; also the index of a slot's owned list and slot record. Wire: a 32-bit integer.
enum class SlotType : int32_t
{
	RangeWeapon = 0,
	MeleeWeapon = 1,
	BodyArmor = 2,
	Backpack = 3,
};
ZARNOK_DESCRIBE_ENUM(SlotType, RangeWeapon, MeleeWeapon, BodyArmor, Backpack);

/// Number of SlotType members; the equipment lists and slot records always number this many.
inline constexpr std::size_t SlotCount = 4;

/// One owned piece of equipment. Only the four subclasses are stored; the subclass decides the slot and the union
/// key. Copies are deep (Clone).
struct EquipmentState
{
	virtual ~EquipmentState() = default;

	/// The slot (and union key) of this class.
	virtual SlotType Slot() const = 0;
	/// A deep copy of the same class.
	virtual std::unique_ptr<EquipmentState> Clone() const = 0;
	/// Copies `other` into this object, reusing its buffers; false, with nothing changed, when `other` is of another
	/// class.
	virtual bool AssignFrom(const EquipmentState& other) = 0;

	/// Decimal id handed out by the items routing module; unique across the profile.
	std::optional<std::string> AllocatedId;
	/// Key of the item row and of the kind-specific definition row.
	std::optional<std::string> DefId;

protected:
	EquipmentState() = default;
	EquipmentState(const EquipmentState&) = default;
	EquipmentState& operator=(const EquipmentState&) = default;

	/// AssignFrom of the class T of `target`.
	template <class T>
	static bool AssignSame(T& target, const EquipmentState& other)
	{
		if (typeid(other) != typeid(T))
		{
			return false;
		}
		target = static_cast<const T&>(other);
		return true;
	}
};

/// Wire: [AllocatedId, DefId, nil, SlotTypes, EquippedModules, PassiveBuffs]; key 2 is skipped when read.
/// Example: ["5", "Rifle", nil, [0, 3], [nil, "7"], nil] is 96 a1 35 a5 52 69 66 6c 65 c0 92 00 03 92 c0 a1 37 c0.
struct RangeWeaponState final : EquipmentState
{
	SlotType Slot() const override { return SlotType::RangeWeapon; }
	std::unique_ptr<EquipmentState> Clone() const override { return std::make_unique<RangeWeaponState>(*this); }
	bool AssignFrom(const EquipmentState& other) override { return AssignSame(*this, other); }

	/// Module slot kinds rolled at creation, ascending by value; ModulesSlotsCount long.
	std::optional<std::vector<Zarnok::WeaponModuleType>> SlotTypes;
	/// Allocated id of the module in each slot (nullopt: empty); as long as SlotTypes.
	std::optional<std::vector<std::optional<std::string>>> EquippedModules;
	/// Passive buff ids rolled at creation; nullopt when none were rolled.
	std::optional<std::vector<std::optional<std::string>>> PassiveBuffs;
};
ZARNOK_WIRE_RECORD(RangeWeaponState, ZARNOK_WIRE_KEY(0, AllocatedId), ZARNOK_WIRE_KEY(1, DefId),
                   ZARNOK_WIRE_KEY(3, SlotTypes), ZARNOK_WIRE_KEY(4, EquippedModules),
                   ZARNOK_WIRE_KEY(5, PassiveBuffs));

/// Wire: [AllocatedId, DefId].
struct MeleeWeaponState final : EquipmentState
{
	SlotType Slot() const override { return SlotType::MeleeWeapon; }
	std::unique_ptr<EquipmentState> Clone() const override { return std::make_unique<MeleeWeaponState>(*this); }
	bool AssignFrom(const EquipmentState& other) override { return AssignSame(*this, other); }
};
ZARNOK_WIRE_RECORD(MeleeWeaponState, ZARNOK_WIRE_KEY(0, AllocatedId), ZARNOK_WIRE_KEY(1, DefId));

/// Wire: [AllocatedId, DefId].
struct BodyArmorState final : EquipmentState
{
	SlotType Slot() const override { return SlotType::BodyArmor; }
	std::unique_ptr<EquipmentState> Clone() const override { return std::make_unique<BodyArmorState>(*this); }
	bool AssignFrom(const EquipmentState& other) override { return AssignSame(*this, other); }
};
ZARNOK_WIRE_RECORD(BodyArmorState, ZARNOK_WIRE_KEY(0, AllocatedId), ZARNOK_WIRE_KEY(1, DefId));

/// Wire: [AllocatedId, DefId].
struct BackpackState final : EquipmentState
{
	SlotType Slot() const override { return SlotType::Backpack; }
	std::unique_ptr<EquipmentState> Clone() const override { return std::make_unique<BackpackState>(*this); }
	bool AssignFrom(const EquipmentState& other) override { return AssignSame(*this, other); }
};
ZARNOK_WIRE_RECORD(BackpackState, ZARNOK_WIRE_KEY(0, AllocatedId), ZARNOK_WIRE_KEY(1, DefId));

/// One owned weapon module. Wire: [AllocatedId, DefId, PassiveBuffs].
struct WeaponModuleState
{
	std::optional<std::string> AllocatedId;
	/// Weapon module definition id.
	std::optional<std::string> DefId;
	/// Passive buff ids rolled at creation; nullopt when none.
	std::optional<std::vector<std::optional<std::string>>> PassiveBuffs;
};
ZARNOK_WIRE_RECORD(WeaponModuleState, ZARNOK_WIRE_KEY(0, AllocatedId), ZARNOK_WIRE_KEY(1, DefId),
                   ZARNOK_WIRE_KEY(2, PassiveBuffs));

/// What one slot holds. Wire: [EquipmentAllocatedId]; an empty slot is 91 c0.
struct EquipmentSlot
{
	/// Allocated id of the equipped item; nullopt when the slot is empty.
	std::optional<std::string> EquipmentAllocatedId;
};
ZARNOK_WIRE_RECORD(EquipmentSlot, ZARNOK_WIRE_KEY(0, EquipmentAllocatedId));

/// One element where an EquipmentState is stored: null, a state of one of the four classes, or an element whose
/// union key this rule set does not know, kept as its raw MessagePack bytes and written back byte for byte.
///
/// Wire: nil, or [key, record] with key 0 RangeWeaponState, 1 MeleeWeaponState, 2 BodyArmorState, 3 BackpackState.
/// Reading an array of other than two elements fails the read (UnexpectedType).
class EquipmentStateUnion
{
public:
	/// Null.
	EquipmentStateUnion() = default;
	explicit EquipmentStateUnion(std::unique_ptr<EquipmentState> state) : value(std::move(state)) {}
	/// An element of an unknown key: `encoded` is the whole two-element array as it was read.
	static EquipmentStateUnion FromUnknown(std::vector<uint8_t> encoded);

	EquipmentStateUnion(const EquipmentStateUnion& other);
	EquipmentStateUnion& operator=(const EquipmentStateUnion& other);
	EquipmentStateUnion(EquipmentStateUnion&&) noexcept = default;
	EquipmentStateUnion& operator=(EquipmentStateUnion&&) noexcept = default;

	/// The state; nullptr for null and for an unknown element.
	EquipmentState* Get() { return value.get(); }
	const EquipmentState* Get() const { return value.get(); }
	/// The state when it is a T, else nullptr.
	template <class T>
	T* As()
	{
		return dynamic_cast<T*>(value.get());
	}
	template <class T>
	const T* As() const
	{
		return dynamic_cast<const T*>(value.get());
	}

	/// True for an element of an unknown union key.
	bool IsUnknown() const { return unknown.has_value(); }
	/// The raw bytes of an unknown element; empty otherwise.
	std::span<const uint8_t> UnknownBytes() const
	{
		return unknown ? std::span<const uint8_t>(*unknown) : std::span<const uint8_t>();
	}

private:
	std::unique_ptr<EquipmentState> value;
	std::optional<std::vector<uint8_t>> unknown;
};

/// The equipment module's state. Wire: [equipment, equipmentSlots, weaponModules, unseenItems, lostEquipment,
/// lostModules]; a new profile's state is 96 94 90 90 90 90 94 91 c0 91 c0 91 c0 91 c0 90 90 c0 c0.
struct EquipmentModuleState
{
	/// Owned equipment: SlotCount lists indexed by SlotType; every state of list s is of slot s's class.
	std::optional<std::vector<std::vector<EquipmentStateUnion>>> equipment;
	/// SlotCount slot records indexed by SlotType.
	std::optional<std::vector<std::optional<EquipmentSlot>>> equipmentSlots;
	/// Owned weapon modules, in order of gain.
	std::optional<std::vector<std::optional<WeaponModuleState>>> weaponModules;
	/// Allocated ids gained and not yet marked seen; may name items no longer owned.
	std::optional<std::vector<std::optional<std::string>>> unseenItems;
	/// What was equipped when the last failed raid ended, minus what was recovered since; nullopt until then.
	std::optional<std::vector<EquipmentStateUnion>> lostEquipment;
	/// Never written by these rules; kept as read.
	std::optional<std::vector<std::optional<WeaponModuleState>>> lostModules;
};
ZARNOK_WIRE_RECORD(EquipmentModuleState, ZARNOK_WIRE_KEY(0, equipment), ZARNOK_WIRE_KEY(1, equipmentSlots),
                   ZARNOK_WIRE_KEY(2, weaponModules), ZARNOK_WIRE_KEY(3, unseenItems),
                   ZARNOK_WIRE_KEY(4, lostEquipment), ZARNOK_WIRE_KEY(5, lostModules));

} // namespace TavrikLib::SharedLogic::Modules

namespace Wire
{

/// The union form of EquipmentStateUnion (see there).
template <>
struct Formatter<TavrikLib::SharedLogic::Modules::EquipmentStateUnion>
{
	static void Write(MsgPackWriter& writer, const TavrikLib::SharedLogic::Modules::EquipmentStateUnion& value);
	static void Read(MsgPackReader& reader, TavrikLib::SharedLogic::Modules::EquipmentStateUnion& value);
};

/// Both null, both the same unknown element's bytes, or states of one class with the same members.
template <>
struct SameForm<TavrikLib::SharedLogic::Modules::EquipmentStateUnion>
{
	static bool Equal(const TavrikLib::SharedLogic::Modules::EquipmentStateUnion& a,
	                  const TavrikLib::SharedLogic::Modules::EquipmentStateUnion& b);
};

/// JSON: null, [key, {record}], or {"UnknownMsgPack": "<Base64 of the raw element>"}.
template <>
struct JsonFormatter<TavrikLib::SharedLogic::Modules::EquipmentStateUnion>
{
	static void Write(JsonNode node, const TavrikLib::SharedLogic::Modules::EquipmentStateUnion& value);
	static void Read(JsonView view, TavrikLib::SharedLogic::Modules::EquipmentStateUnion& value);
};

} // namespace Wire
