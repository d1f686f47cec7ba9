/*
 * Draws the radiation module's value as text and as a coloured bar. Awake resolves the module,
 * OnEnable subscribes to its change event and draws once, and later changes redraw everything
 * through the same Refresh.
 */
#include "ui/meta/radiation/RadiationWidget.h"

#include "platform/runtime/Delegate.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/modules/RadiationModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

namespace Zarnok::UI
{

using platform::runtime::BindMethod;

void RadiationWidget::Refresh()
{
	if (radiation == nullptr)
	{
		return;
	}
	const int32_t value = radiation->RadiationValue();
	const int32_t maximum = radiation->MaxRadiation();
	if (_ValueText)
	{
		_ValueText->SetText(platform::runtime::Format("{0}/{1}", value, maximum));
	}
	// The casts avoid integer division: 30 of 120 gives 0.25, where whole numbers would give 0.
	// The same fraction sets the bar's length and picks its colour.
	const float fraction = maximum > 0 ? static_cast<float>(value) / static_cast<float>(maximum) : 0.0f;
	if (_FillImage)
	{
		_FillImage->SetFillAmount(fraction);
		_FillImage->SetColor(_FillGradient.Evaluate(fraction));
	}
}

// The argument is ignored because Refresh reads the value and the maximum together from the
// module.
void RadiationWidget::OnRadiationChanged(int32_t /*value*/)
{
	Refresh();
}

void RadiationWidget::Awake()
{
	radiation =
		DependencyInjectionCore::ContainerHolder::Container().Resolve<TavrikLib::SharedLogic::Modules::RadiationModule>();
}

void RadiationWidget::OnEnable()
{
	if (radiation == nullptr)
	{
		return;
	}
	radiation->OnRadiationChanged.Subscribe(BindMethod<&RadiationWidget::OnRadiationChanged>(this));
	// Changes made while the widget was disabled raised no call here, so the display is brought up
	// to date at once.
	Refresh();
}

void RadiationWidget::OnDisable()
{
	if (radiation != nullptr)
	{
		radiation->OnRadiationChanged.Unsubscribe(BindMethod<&RadiationWidget::OnRadiationChanged>(this));
	}
}

} // namespace Zarnok::UI
