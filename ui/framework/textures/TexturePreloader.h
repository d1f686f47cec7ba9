#pragma once

#include "platform/core/Component.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::render
{
class Texture2D;
}

namespace Zarnok::UI
{

/// Loads a list of large packaged pictures once, one after another (PackagedTexture), into a cache kept for the
/// whole process, so raw images shown later get theirs without a read (RawImageLoader). The first preloader that
/// wakes is Instance(); its object survives scene loads. A file that cannot be read is logged and skipped; a name
/// already cached is not read again. Placed in scenes or templates ("TexturePreloader", field "assetNames").
/// Main thread.
class TexturePreloader final : public platform::core::Component
{
public:
	/// Packaged file names, in loading order.
	std::vector<std::string> assetNames;

	/// The preloader that woke first; null when none lives.
	static TexturePreloader* Instance() { return instance; }

	/// The cached texture of assetName; null when it is not (yet) loaded.
	std::shared_ptr<platform::render::Texture2D> GetTexture(const std::string& assetName) const;
	const std::map<std::string, std::shared_ptr<platform::render::Texture2D>>& TexturesCache() const
	{
		return cache;
	}
	/// Starts the loading routine again (names already cached are skipped).
	void Preload();

protected:
	void Awake() override;
	void Start() override;
	void OnDestroy() override;

private:
	platform::core::Routine PreloadRoutine();

	static inline TexturePreloader* instance = nullptr;
	std::map<std::string, std::shared_ptr<platform::render::Texture2D>> cache;
};

} // namespace Zarnok::UI
