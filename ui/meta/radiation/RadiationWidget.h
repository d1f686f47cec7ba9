#pragma once

#include "platform/core/Component.h"
#include "platform/core/Gradient.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <memory>

namespace platform::ui
{
class Image;
class Text;
} // namespace platform::ui

namespace TavrikLib::SharedLogic::Modules
{
class RadiationModule;
}

namespace Zarnok::UI
{

/// The player's radiation: "value/maximum" and a fill bar coloured by the gradient at the filled fraction, kept up
/// to date while enabled.
class RadiationWidget final : public platform::core::Component
{
public:
	platform::core::Handle<platform::ui::Image> _FillImage;
	platform::core::Gradient _FillGradient;
	platform::core::Handle<platform::ui::Text> _ValueText;

	/// A maximum of 0 or less shows an empty bar (no division by it).
	void Refresh();
	void OnRadiationChanged(int32_t value);

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	std::shared_ptr<TavrikLib::SharedLogic::Modules::RadiationModule> radiation;
};

} // namespace Zarnok::UI
