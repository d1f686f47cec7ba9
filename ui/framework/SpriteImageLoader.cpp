/*
 * On waking, takes the screen manager from the dependency container and puts the sprite found
 * under spriteName on the Image of the same object, so the manager must be registered and have its
 * sprites before this component wakes.
 */
#include "ui/framework/SpriteImageLoader.h"

#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"

namespace Zarnok::UI
{

void SpriteImageLoader::Awake()
{
	auto* image = GetComponent<platform::ui::Image>();
	const std::shared_ptr<ZarnokGui> gui = DependencyInjectionCore::ContainerHolder::Container().Resolve<ZarnokGui>();
	if (image == nullptr || gui == nullptr || gui->Sprites() == nullptr)
	{
		platform::core::Log::Warning("SpriteImageLoader: no image or no screen manager for sprite " + spriteName);
		return;
	}
	image->SetSprite(gui->Sprites()->GetSprite(spriteName));
}

} // namespace Zarnok::UI
