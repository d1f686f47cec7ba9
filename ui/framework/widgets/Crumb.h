#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"

#include <vector>

namespace Zarnok::UI
{

/// Base of the badges that count new things: subclasses count their new items in ShowCrumbs and call
/// DoShowCrumbs. A badge without news hides and takes no room in its layout.
class Crumb : public platform::core::Component
{
public:
	virtual void ShowCrumbs() = 0;

	void SetCrumbObjects(const std::vector<platform::core::SceneObject*>& value)
	{
		crumbObj.assign(value.begin(), value.end());
	}
	void SetCrumbsCount(platform::ui::Text* value) { crumbsCount = value; }
	void SetLayoutElement(platform::ui::LayoutElement* value) { layoutElement = value; }

protected:
	/// Shows the crumb objects and the count exactly when newItemsCount > 0.
	virtual void DoShowCrumbs(int newItemsCount);

private:
	friend struct CrumbTypes;

	std::vector<platform::core::Handle<platform::core::SceneObject>> crumbObj;
	platform::core::Handle<platform::ui::Text> crumbsCount;
	platform::core::Handle<platform::ui::LayoutElement> layoutElement;
};

} // namespace Zarnok::UI
