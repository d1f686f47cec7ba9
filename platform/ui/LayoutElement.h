#pragma once

#include "platform/core/Component.h"
#include "platform/ui/LayoutInterfaces.h"

namespace platform::ui
{

/// Sizes set by hand for layout groups and fitters (-1: not set; 0 is a real size), and the ignore-layout switch.
class LayoutElement final : public core::Component, public ILayoutElement, public ILayoutIgnorer
{
public:
	float MinWidth() const override { return minWidth; }
	void SetMinWidth(float value) { minWidth = value; }
	float PreferredWidth() const override { return preferredWidth; }
	void SetPreferredWidth(float value) { preferredWidth = value; }
	float FlexibleWidth() const override { return flexibleWidth; }
	void SetFlexibleWidth(float value) { flexibleWidth = value; }
	float MinHeight() const override { return minHeight; }
	void SetMinHeight(float value) { minHeight = value; }
	float PreferredHeight() const override { return preferredHeight; }
	void SetPreferredHeight(float value) { preferredHeight = value; }
	float FlexibleHeight() const override { return flexibleHeight; }
	void SetFlexibleHeight(float value) { flexibleHeight = value; }
	/// 1 unless set.
	int LayoutPriority() const override { return layoutPriority; }
	void SetLayoutPriority(int value) { layoutPriority = value; }
	bool IgnoreLayout() const override { return ignoreLayout; }
	void SetIgnoreLayout(bool value) { ignoreLayout = value; }

private:
	friend struct UiTypeRegistration;

	float minWidth = -1.0f;
	float preferredWidth = -1.0f;
	float flexibleWidth = -1.0f;
	float minHeight = -1.0f;
	float preferredHeight = -1.0f;
	float flexibleHeight = -1.0f;
	int layoutPriority = 1;
	bool ignoreLayout = false;
};

} // namespace platform::ui
