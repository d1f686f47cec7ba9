#pragma once

#include "platform/core/Handle.h"
#include "ui/framework/widgets/Crumb.h"

#include <memory>
#include <string>
#include <vector>

namespace TavrikLib::SharedLogic::Modules
{
class ProgressionModule;
}

namespace Zarnok::UI
{

/// The badge of the rank rewards button: how many rank rewards are earned and not yet claimed, kept up to date
/// while enabled; at 0 it hides and takes no room in its layout.
class RanksCrumb final : public Crumb
{
public:
	/// The objects shown with the badge, its count label and its layout entry (template fields).
	std::vector<platform::core::Handle<platform::core::SceneObject>> badgeObjects;
	platform::core::Handle<platform::ui::Text> countText;
	platform::core::Handle<platform::ui::LayoutElement> badgeLayout;

	void ShowCrumbs() override;
	void ShowCrumbs(std::string rankId);

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	std::shared_ptr<TavrikLib::SharedLogic::Modules::ProgressionModule> progression;
};

} // namespace Zarnok::UI
