#include "ui/meta/mainmenu/MetaCharacterViewManager.h"

#include "libs/utils/ResourcePath.h"
#include "match/combat/weapons/WeaponComponentTypes.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace Zarnok::UI
{

void MetaCharacterViewManager::RegisterTypes()
{
	static const bool registered = []
	{
		// The hero's model carries the unit visuals and their weapon view.
		RegisterWeaponComponentTypes();
		platform::core::DocumentTypes::RegisterComponent<MetaCharacterViewManager>(
			"MetaCharacterViewManager", "Zarnok.UI.MetaCharacterViewManager")
			.Field("characterHost", &MetaCharacterViewManager::characterHost);
		return true;
	}();
	(void)registered;
}

void MetaCharacterViewManager::Start()
{
	const std::string path = Project::ResourcePath::Unit::GetVisualsPath(HeroVisuals);
	const auto source = platform::core::Resources::Load<platform::core::ObjectTemplate>(path);
	if (source == nullptr)
	{
		platform::core::Log::Error("MetaCharacterViewManager: no hero model at \"" + path + "\"");
		return;
	}
	platform::core::Transform& host = characterHost ? characterHost->GetTransform() : GetTransform();
	unitVisuals = &platform::core::Instantiate(*source, &host, false);
}

} // namespace Zarnok::UI
