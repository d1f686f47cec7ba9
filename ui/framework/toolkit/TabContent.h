#pragma once

#include "platform/core/Component.h"

#include <any>
#include <vector>

namespace OlvernLib::UI::Tabs
{

/// Parameters a page is shown with.
using ShowParameters = std::vector<std::any>;

/// A page of a toolkit tab group; subclasses fill themselves when shown.
class TabContent : public platform::core::Component
{
public:
	virtual void Initialize() {}
	virtual void Show(const ShowParameters& /*parameters*/) {}
	virtual void Show() {}
};

} // namespace OlvernLib::UI::Tabs
