#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"

#include <cstdint>
#include <memory>

namespace platform::ui
{
class Text;
}

namespace TavrikLib::SharedLogic::Modules
{
class CurrencyModule;
}

namespace Zarnok::UI
{

/// The player's count of one currency, kept up to date while enabled.
class CurrencyWidget final : public platform::core::Component
{
public:
	Zarnok::CurrencyType type = Zarnok::CurrencyType::Soft;
	platform::core::Handle<platform::ui::Text> valueText;

	/// Shows amount (the currency's new total) when currencyType is this widget's; others are ignored.
	void OnCurrencyChanged(Zarnok::CurrencyType currencyType, int32_t amount);

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	std::shared_ptr<TavrikLib::SharedLogic::Modules::CurrencyModule> currency;
};

} // namespace Zarnok::UI
