#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace platform::render
{
class Material;
class RenderSystem;
class ScriptableRenderContext;
} // namespace platform::render

namespace platform::ui
{

/// Draws the UI through the current render system: an overlay renderer that, every frame after the cameras,
/// turns the UI draw list into one mesh in screen pixels (an orthographic view of the screen) and draws it with the
/// "UI/Default" shader, one submesh and one draw per run of quads sharing a texture name, in draw order, with one
/// material per texture name (named "UI <texture>"; binding the texture itself is not done yet). Main thread.
class UiRenderer
{
public:
	/// Hooks into the current render system. [Limit: a render system is current; asserts otherwise]
	UiRenderer();
	/// Unhooks when its render system is still current.
	~UiRenderer();
	UiRenderer(const UiRenderer&) = delete;
	UiRenderer& operator=(const UiRenderer&) = delete;

	/// Quads drawn in the last frame.
	int LastQuadCount() const { return lastQuadCount; }

private:
	void Render(render::ScriptableRenderContext& context);
	std::shared_ptr<const render::Material> MaterialFor(const std::string& texture);

	std::map<std::string, std::shared_ptr<const render::Material>> materials; // by texture name
	render::RenderSystem* system = nullptr;
	std::uint64_t overlay = 0;
	int lastQuadCount = 0;
};

} // namespace platform::ui
