#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

#include <string_view>
#include <vector>

namespace platform::core
{
class SceneObject;
}

namespace TavrikLib::Utils
{

/// Development tool that captures item icons: when it starts it shows each model alone in turn (all models
/// deactivated, this one activated), waits one frame and saves the main camera's view as "<model name>.png" in the
/// persistent data directory, one model per frame. In builds that are not development builds it does nothing.
/// Main thread only.
class SaveItemIconToPNG : public platform::core::Component
{
public:
	/// Largest icon side in pixels.
	static constexpr int MaxSide = 8192;

	/// Models in capture order; destroyed ones are skipped.
	void SetModels(std::vector<platform::core::SceneObject*> value);
	/// Icon size in pixels; 512 x 400 unless set.
	void SetWidth(int value) { width = value; }
	void SetHeight(int value) { height = value; }

	/// Renders the main camera once into a w x h target with a 24-bit depth buffer, reads it back as an RGBA8 image
	/// and writes it as PNG to "<persistent data directory>/<modelName>.png", replacing that file; the camera's
	/// target and the active render texture are none afterwards. Needs a current render system (asserts
	/// otherwise). Returns false with a logged error when modelName is not a bare file name (empty, ".", "..", or
	/// holding "/", "\" or NUL), w or h is outside 1..MaxSide, there is no main camera, or the encoding or write
	/// fails; returns false without writing in a build that is not a development build.
	static bool MakeSquarePngFromOurVirtualThingy(int w, int h, std::string_view modelName);

protected:
	void Start() override;

private:
	platform::core::Routine CaptureModels();

	std::vector<platform::core::Handle<platform::core::SceneObject>> models;
	int width = 512;
	int height = 400;
};

} // namespace TavrikLib::Utils
