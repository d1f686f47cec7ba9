/*
 * Looks into a command's serialized data for the time argument that a few command types carry.
 * Decoding has two stages: the envelope first, then the record inside it when the envelope's id
 * matches. Absent or undecodable data gives no value and no error, so a caller cannot tell a
 * damaged command from one without a time.
 */
#include "servers/backend/internal/CommandTimeCheck.h"

#include "shared_logic/engine/CommandContainer.h"
#include "shared_logic/engine/core/CommandRecordId.h"
#include "shared_logic/modules/CommandRecords.h"
#include "shared_logic/modules/records/WireCodec.h"

namespace servers::backend::internal
{

namespace
{

using TavrikLib::SharedLogicBase::CommandIdOf;

// R is deduced from the member pointer, so one argument picks both the id to compare and the type
// to decode.
template <class R, class Field>
std::optional<int64_t> FieldOf(const S::CommandContainer& envelope, Field R::*field)
{
	if (envelope.CommandId != CommandIdOf<R>() || !envelope.CommandData)
	{
		return std::nullopt;
	}
	R record;
	if (!Wire::Decode(*envelope.CommandData, record).Ok())
	{
		return std::nullopt;
	}
	return record.*field;
}

} // namespace

std::optional<int64_t> ArgumentTimestamp(const TavrikLib::SharedLogicBase::Command& command)
{
	if (!command.SerializedCommandData)
	{
		return std::nullopt;
	}
	S::CommandContainer envelope;
	if (!Wire::Decode(*command.SerializedCommandData, envelope).Ok())
	{
		return std::nullopt;
	}
	// All five calls run before the loop starts, but FieldOf decodes a record only when its id
	// matches.
	for (const std::optional<int64_t> found : {FieldOf(envelope, &S::DailyQuestsModule_RollState::timestamp),
	                                           FieldOf(envelope, &S::MercsModule_RollAndAddMercOffer::timestamp),
	                                           FieldOf(envelope, &S::RadiationModule_EnterRadiationZone::timeStamp),
	                                           FieldOf(envelope, &S::RadiationModule_GetOutRadiationZone::timeStamp),
	                                           FieldOf(envelope, &S::RadiationModule_RadiationCheck::timeStamp)})
	{
		if (found)
		{
			return found;
		}
	}
	return std::nullopt;
}

} // namespace servers::backend::internal
