/*
 * Builds localization on the preferences, then equipment on the stats and the localization;
 * members are initialised in their declared order, so reordering them would hand over objects not
 * yet built.
 */
#include "tests/match/combat/weapons/TestEquipment.h"

#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/LocalizationData.h"

namespace WeaponsTest
{

TestEquipment::TestEquipment(const Zarnok::Definitions& definitions)
	: localization(TavrikLib::Localization::LocalizationData::Create<TavrikLib::Localization::ZarnokLocalizationData>(
		  {}, preferences, platform::core::SystemLanguage::English))
	, equipment(std::make_unique<Zarnok::EquipmentManager>(
		  stats, std::make_shared<Zarnok::BuffsManager>(definitions, *localization), definitions))
{
}

} // namespace WeaponsTest
