#pragma once

#include "match/combat/BuffsManager.h"
#include "match/combat/EquipmentManager.h"
#include "match/combat/StatsManager.h"
#include "platform/core/Preferences.h"
#include "shared_logic/engine/definitions/ILocalization.h"

#include <memory>

namespace Zarnok
{
class Definitions;
}

namespace WeaponsTest
{

/// The stats, buffs and equipment managers of a catalogue, as the start-up registers them, with no texts. The
/// catalogue must outlive it.
class TestEquipment
{
public:
	explicit TestEquipment(const Zarnok::Definitions& definitions);

	const Zarnok::StatsManager& Stats() const { return *stats; }
	const Zarnok::EquipmentManager& Equipment() const { return *equipment; }

private:
	platform::core::Preferences preferences;
	std::unique_ptr<TavrikLib::Localization::ILocalization> localization;
	std::shared_ptr<Zarnok::StatsManager> stats = std::make_shared<Zarnok::StatsManager>();
	std::unique_ptr<Zarnok::EquipmentManager> equipment;
};

} // namespace WeaponsTest
