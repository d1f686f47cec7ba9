#pragma once

#include <cstdint>
#include <map>

namespace platform::render
{
class Camera;
class Light;
class Renderer;
} // namespace platform::render

namespace platform::render::internal
{

/// Enabled cameras, renderers and lights, keyed by creation id so that every walk is in creation order. Process
/// wide: components register on enable and leave on disable, whichever render system is current. Main thread.
class RenderRegistry
{
public:
	static RenderRegistry& Instance();

	template <typename T>
	using Table = std::map<std::uint64_t, T*>;

	Table<Camera>& Cameras() { return cameras; }
	Table<Renderer>& Renderers() { return renderers; }
	Table<Light>& Lights() { return lights; }

private:
	Table<Camera> cameras;
	Table<Renderer> renderers;
	Table<Light> lights;
};

} // namespace platform::render::internal
