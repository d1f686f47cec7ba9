#pragma once

#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/SharedLogicModule.h"
#include "shared_logic/engine/WeightedChoice.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Zarnok
{
class Definitions;
struct MercOfferDef;
} // namespace Zarnok

namespace TavrikLib::SharedLogic::Modules
{

class CurrencyModule;
class EquipmentModule;
class ProgressionModule;

/// One open offer. Wire: a value record [guid, defId, personalityId]; nil in its place fails the read.
struct MercOfferState
{
	/// Unique in the profile.
	int32_t guid = 0;
	/// MercOfferDef::Id.
	std::optional<std::string> defId;
	/// MercPersonalityDef::Id.
	std::optional<std::string> personalityId;

	friend bool operator==(const MercOfferState&, const MercOfferState&) = default;
};
ZARNOK_WIRE_RECORD(MercOfferState, ZARNOK_WIRE_KEY(0, guid), ZARNOK_WIRE_KEY(1, defId),
                   ZARNOK_WIRE_KEY(2, personalityId));
ZARNOK_WIRE_VALUE_RECORD(MercOfferState);

/// Wire: [lastAllocatedGuid, offersStates, mercenaryIsHired]; a new state is 93 00 90 c3.
struct MercsModuleState
{
	/// The last offer number handed out; 0 in a new profile.
	int32_t lastAllocatedGuid = 0;
	/// The open offers, in the order they were rolled; at most one per pool.
	std::optional<std::vector<MercOfferState>> offersStates;
	/// A mercenary is hired and alive.
	bool mercenaryIsHired = false;
};
ZARNOK_WIRE_RECORD(MercsModuleState, ZARNOK_WIRE_KEY(0, lastAllocatedGuid), ZARNOK_WIRE_KEY(1, offersStates),
                   ZARNOK_WIRE_KEY(2, mercenaryIsHired));

/// The mercenary shop. An offer is a kit of equipment with a price and a personality, drawn by weight from the
/// offers of one pool whose rank-point range holds the player's points, with a generator seeded from the command's
/// timestamp (the same timestamp, points and tables always draw the same offer). Each pool holds at most one open
/// offer: a roll replaces the pool's open offer. Hiring equips the kit and marks a mercenary as hired.
class MercsModule : public SharedLogicBase::SharedLogicModule<MercsModuleState>
{
public:
	explicit MercsModule(SharedLogicBase::ModuleContext& context);

	SharedLogicBase::ScheduledAction<> onShopOffersChanged;
	SharedLogicBase::ScheduledAction<> onMercenaryHired;

	void OnDependenciesResolved() override;
	/// No offers (room for 4) and a mercenary hired: a new player starts with one.
	void MakeDefaultState() override;

	/// Command: draws an offer of the pool (weighted) and a personality (uniform) from a generator seeded with the
	/// low 32 bits of `timestamp` (100 ns ticks), numbers it, and puts it in place of the pool's open offer.
	/// Throws, before any change: RuntimeError "There is not enough defs of type 'MercOfferDef' matching type
	/// '<type>' and rank points '<points>'!" when no offer fits; IndexOutOfRangeError without personalities.
	void RollAndAddMercOffer(Zarnok::MercOfferType type, int64_t timestamp);
	/// Command: hires the open offer: creates and equips its kit, marks a mercenary hired, removes the offer and
	/// pays its price. Nothing for a number that is not open or a positive price that cannot be paid. Throws,
	/// before any change, for an offer without definition (KeyNotFoundError) or a kit item that is not equipment.
	void TryBuyOffer(int32_t guid);
	/// Command: the hired mercenary died.
	void AcknowledgeMercenaryDead();
	/// Development command: clears the hired mercenary.
	void DebugSetMercenaryDead();

	bool MercenaryIsHired() const { return State.mercenaryIsHired; }
	/// The open offers, in roll order; valid until the next command.
	std::span<const MercOfferState> GetOffersStatesLazy() const;
	/// A copy of the open offer with this number. Throws ArgumentOutOfRangeError when none is open.
	MercOfferState GetOfferState(int32_t guid) const;
	/// True and the first open offer of the pool; false and an empty record when there is none. Offers whose
	/// definition is gone belong to no pool.
	bool TryGetOfferState(Zarnok::MercOfferType offerType, MercOfferState& result) const;

private:
	/// lastAllocatedGuid + 1, wrapping from 2147483647 to 1; stored.
	int32_t AllocateGuid();
	/// The pool's definition of an offer; nullptr when its definition is gone or of another pool.
	const Zarnok::MercOfferDef* OfferDefInPool(const MercOfferState& offer, Zarnok::MercOfferType pool) const;
	std::vector<MercOfferState>& Offers();

	const Zarnok::Definitions& defs;
	EquipmentModule* equipment = nullptr;
	ProgressionModule* progression = nullptr;
	CurrencyModule* currency = nullptr;
	SharedLogicBase::WeightedChoice getRandomBuffer;
};

} // namespace TavrikLib::SharedLogic::Modules
