#pragma once

#include "platform/core/Component.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/LayoutRebuilder.h"

namespace platform::ui
{

/// Sizes its own rect to the min or preferred size its object reports (for example a layout group's content).
class ContentSizeFitter final : public core::Component, public ILayoutSelfController
{
public:
	enum class FitMode
	{
		Unconstrained,
		MinSize,
		PreferredSize,
	};

	FitMode HorizontalFit() const { return horizontalFit; }
	void SetHorizontalFit(FitMode value)
	{
		horizontalFit = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	FitMode VerticalFit() const { return verticalFit; }
	void SetVerticalFit(FitMode value)
	{
		verticalFit = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}

	void SetLayoutHorizontal() override;
	void SetLayoutVertical() override;

private:
	friend struct UiTypeRegistration;

	FitMode horizontalFit = FitMode::Unconstrained;
	FitMode verticalFit = FitMode::Unconstrained;
};

} // namespace platform::ui
