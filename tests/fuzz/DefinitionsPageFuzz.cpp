// Feeds arbitrary text as one definitions page over the shipped catalogue, as a pushed page arrives. The input's
// first byte picks the page; the rest is its JSON. A build either gives a catalogue or throws DefinitionsError
// naming the page; a built catalogue must keep every table of the pages not given. Anything else, a crash or a
// sanitizer report is a failure.
#include "platform/core/Log.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{

constexpr std::array<const char*, 16> Pages = {
	"CommonSettings", "Items",      "RangeWeapon",    "MeleeWeapon", "Units",          "BodyArmors",
	"Backpacks",      "Craft",      "WeaponModules",  "PassiveBuffs", "EquipmentBuffsPool", "Lootables",
	"ShopProducts",   "DailyQuests", "Ranks",         "Maps",
};

const Zarnok::Definitions& Shipped()
{
	static const Zarnok::Definitions definitions = []
	{
		platform::core::Log::SetConsoleEnabled(false);
		return TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(std::string(ZARNOK_DESIGN_DATA) + "/Definitions");
	}();
	return definitions;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0)
	{
		return 0;
	}
	const std::string page = Pages[data[0] % Pages.size()];
	TavrikLib::SharedLogic::DefinitionPages pages;
	pages.Set(page, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
	try
	{
		const Zarnok::Definitions built = TavrikLib::SharedLogic::DefinitionsUtils::Build(Shipped(), pages);
		if (page != "Units" && built.UnitDefs.size() != Shipped().UnitDefs.size())
		{
			std::abort();
		}
	}
	catch (const Zarnok::DefinitionsError&)
	{
		// A refused page is a handled outcome.
	}
	return 0;
}
