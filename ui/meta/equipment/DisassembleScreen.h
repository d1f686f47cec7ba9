#pragma once

#include "platform/core/Handle.h"
#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/modules/ItemData.h"
#include "ui/meta/AScreen.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui
{
class Text;
}

namespace TavrikLib::SharedLogic::Modules
{
class CurrencyModule;
class DisassemblingModule;
class MetaModule;
class ProductsModule;
} // namespace TavrikLib::SharedLogic::Modules

namespace Zarnok
{
class AdsManager;
}

namespace Zarnok::UI
{

class EquipmentItemInfoBox;
class EquipmentScreenResourcesBox;
class NewButton;

/// Breaks the item selected on the equipment screen into materials: a normal break with the yield's ranges, and a
/// master break with every maximum, free (after a rewarded advert) while free attempts last, else for crystals.
/// Every break is confirmed and sent through the command facade; the module's event brings the congratulation.
/// Main thread.
class DisassembleScreen final : public AScreen
{
public:
	/// Registers the screen for templates ("DisassembleScreen": "_infoBox", "_resourcesMasterBox",
	/// "_resourcesBox", "_break", "_breakMaster", "_adsHint").
	static void RegisterTypes();

	platform::core::Handle<EquipmentItemInfoBox> infoBox;
	platform::core::Handle<EquipmentScreenResourcesBox> resourcesMasterBox;
	platform::core::Handle<EquipmentScreenResourcesBox> resourcesBox;
	platform::core::Handle<NewButton> breakButton;
	platform::core::Handle<NewButton> breakMaster;
	platform::core::Handle<platform::ui::Text> adsHint;

	void Build() override;
	void Initialize() override;

	void Break();
	void BreakForAds();
	void BreakForHard();
	/// The master button's form: the advert form while free attempts last and an advert is loaded, else crystals.
	void RefreshBreakMaster();

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	std::string Text(std::string_view key) const;
	/// "Disassemble <name>?"; a yes runs onConfirm.
	void ConfirmBreak(std::function<void()> onConfirm) const;
	void OnItemDisassembled(const std::string& allocatedId, const std::string& defId,
	                        const std::vector<TavrikLib::SharedLogic::Modules::ItemData>& addedItems);

	std::shared_ptr<TavrikLib::SharedLogic::Modules::ProductsModule> products;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::MetaModule> meta;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::CurrencyModule> currency;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::DisassemblingModule> disassembling;
	std::shared_ptr<Zarnok::AdsManager> ads;
	TavrikLib::SharedLogicBase::ScheduledAction<std::string, std::string,
	                                            std::vector<TavrikLib::SharedLogic::Modules::ItemData>>::Handler
		disassembledHandler;
	Event<>::Handler adLoadedHandler;
};

} // namespace Zarnok::UI
