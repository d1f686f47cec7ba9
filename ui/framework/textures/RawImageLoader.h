#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"

#include <string>

namespace platform::render
{
class Texture2D;
}

namespace platform::ui
{
class RawImage;
}

namespace Zarnok::UI
{

/// Gives the raw image of its own object a large packaged picture: from the preloader's cache when it is there
/// (TexturePreloader::Instance()), else read on a later frame (PackagedTexture). It loads when it wakes and on
/// every enable, unless the image shows a texture already. While waiting the image is tinted colorBeforeLoad and
/// once loaded defaultColor (both only with isUseDefaultColor). A file that cannot be read is logged and leaves
/// the image waiting. Placed in templates ("RawImageLoader"). Main thread.
class RawImageLoader final : public platform::core::Component
{
public:
	/// The packaged file name.
	std::string assetName;
	bool isUseDefaultColor = true;
	platform::math::Color defaultColor = platform::math::Color::White();
	platform::math::Color colorBeforeLoad = platform::math::Color::Black();

	/// Raised when the raw image receives its texture.
	Event<> OnImageLoaded;

	void LoadTexture();
	platform::ui::RawImage* Image() const { return rawImage.Get(); }

protected:
	void Awake() override;
	void OnEnable() override;
	/// Deactivation ends a running load; the next enable starts it again.
	void OnDisable() override { loading = false; }

private:
	platform::core::Routine LoadRoutine();
	void Tint(platform::math::Color color) const;

	platform::core::Handle<platform::ui::RawImage> rawImage;
	bool loading = false;
};

} // namespace Zarnok::UI
