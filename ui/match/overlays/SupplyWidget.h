#pragma once

#include "platform/core/Handle.h"
#include "ui/match/overlays/HeroSupplyWidget.h"

#include <cstdint>
#include <memory>
#include <string>

namespace OlvernLib::UI
{
class Bar;
}
namespace platform::ui
{
class CanvasGroup;
class Text;
} // namespace platform::ui
namespace TavrikLib::SharedLogic::Modules
{
class SuppliesModule;
}

namespace Zarnok::UI
{

/// The aid-kit control: the number of kits the player owns and, while a kit works, its progress; hidden with no
/// kit and no use running. Main thread only.
class SupplyWidget final : public HeroSupplyWidget
{
public:
	/// Set in the template.
	platform::core::Handle<platform::ui::Text> _countText;
	platform::core::Handle<OlvernLib::UI::Bar> _progressBar;
	platform::core::Handle<platform::ui::CanvasGroup> _CanvasGroup;

	void RefreshView() override;
	void UpdateProgressView();

protected:
	void Awake() override;
	void OnDestroy() override;
	void OnEffectUpdate() override { UpdateProgressView(); }

private:
	void OnSupplyChanged(std::string supplyId, int32_t count);

	std::shared_ptr<TavrikLib::SharedLogic::Modules::SuppliesModule> supplies;
};

/// A healing bar shown only while the hero's aid kit works. Main thread only.
class HealingProgressWidget final : public HeroSupplyWidget
{
public:
	/// Set in the template.
	platform::core::Handle<platform::ui::CanvasGroup> _CanvasGroup;
	platform::core::Handle<OlvernLib::UI::Bar> _progressBar;

	void RefreshView() override;
};

} // namespace Zarnok::UI
