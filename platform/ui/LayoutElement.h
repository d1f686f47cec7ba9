/*
 * Stores layout values entered by hand and serves them through the layout interfaces. The getters
 * return the stored values untouched, and each setter marks the layout for rebuild so that the
 * change reaches the groups that read them.
 */
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/LayoutRebuilder.h"

namespace platform::ui
{

/// Sizes set by hand for layout groups and fitters (-1: not set; 0 is a real size), and the ignore-layout switch.
class LayoutElement final : public core::Component, public ILayoutElement, public ILayoutIgnorer
{
public:
	float MinWidth() const override { return minWidth; }
	// The value is not clamped; passing -1 puts the width back to not set.
	void SetMinWidth(float value)
	{
		minWidth = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	float PreferredWidth() const override { return preferredWidth; }
	void SetPreferredWidth(float value)
	{
		preferredWidth = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	float FlexibleWidth() const override { return flexibleWidth; }
	// A share of surplus space, not a length: in a row, a child with 2 grows twice as much as one
	// with 1.
	void SetFlexibleWidth(float value)
	{
		flexibleWidth = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	float MinHeight() const override { return minHeight; }
	void SetMinHeight(float value)
	{
		minHeight = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	float PreferredHeight() const override { return preferredHeight; }
	void SetPreferredHeight(float value)
	{
		preferredHeight = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	float FlexibleHeight() const override { return flexibleHeight; }
	void SetFlexibleHeight(float value)
	{
		flexibleHeight = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	/// 1 unless set.
	int LayoutPriority() const override { return layoutPriority; }
	void SetLayoutPriority(int value)
	{
		layoutPriority = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	bool IgnoreLayout() const override { return ignoreLayout; }
	// Layout groups drop ignored children while collecting their list in the horizontal input
	// pass, so a change shows only after that pass has run again.
	void SetIgnoreLayout(bool value)
	{
		ignoreLayout = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}

private:
	friend struct UiTypeRegistration;

	// A new element starts with no size set.
	float minWidth = -1.0f;
	float preferredWidth = -1.0f;
	float flexibleWidth = -1.0f;
	float minHeight = -1.0f;
	float preferredHeight = -1.0f;
	float flexibleHeight = -1.0f;
	// Above the 0 that Image reports.
	int layoutPriority = 1;
	bool ignoreLayout = false;
};

} // namespace platform::ui
