/*
 * Start runs PreloadRoutine, which walks the names one file at a time and fills the cache that
 * GetTexture looks in. Awake and OnDestroy keep the shared instance pointer in step with the first
 * preloader's life.
 */
#include "ui/framework/textures/TexturePreloader.h"

#include "platform/core/EngineObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "ui/framework/textures/PackagedTexture.h"

namespace Zarnok::UI
{

std::shared_ptr<platform::render::Texture2D> TexturePreloader::GetTexture(const std::string& assetName) const
{
	const auto found = cache.find(assetName);
	return found != cache.end() ? found->second : nullptr;
}

void TexturePreloader::Preload()
{
	StartRoutine(PreloadRoutine());
}

void TexturePreloader::Awake()
{
	if (instance == nullptr)
	{
		instance = this;
	}
	if (Object().Parent() == nullptr)
	{
		platform::core::EngineObject::KeepAcrossSceneLoads(Object());
	}
}

void TexturePreloader::Start()
{
	Preload();
}

void TexturePreloader::OnDestroy()
{
	// A later preloader that is destroyed must not clear the pointer of the first one.
	if (instance == this)
	{
		instance = nullptr;
	}
}

platform::core::Routine TexturePreloader::PreloadRoutine()
{
	// A copy, because assetNames is public and may change during the waits, which would break the
	// loop's iterators.
	const std::vector<std::string> names = assetNames;
	for (const std::string& name : names)
	{
		if (cache.contains(name))
		{
			continue;
		}
		PackagedTexture file(name);
		co_await StartRoutine(file.Load());
		if (!file.Texture())
		{
			platform::core::Log::Error(file.Error());
			continue;
		}
		cache.emplace(name, file.Texture());
		co_await platform::core::WaitFrame{};
	}
}

} // namespace Zarnok::UI
