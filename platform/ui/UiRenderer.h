#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform::render
{
class Material;
class Mesh;
class RenderSystem;
class ScriptableRenderContext;
class Texture;
class Texture2D;
} // namespace platform::render

namespace platform::ui
{

class GlyphAtlas;
class SpriteDatabase;
struct UiQuad;

/// Draws the UI through the current render system: an overlay renderer that, every frame after the cameras,
/// turns the UI draw list into one mesh in screen pixels (an orthographic view of the screen) and draws it with the
/// "UI/Default" shader, one submesh and one draw per run of quads sharing a texture, in draw order, with one
/// material per texture name (named "UI <texture>") sampling that texture as _MainTex. Sprite and raw image
/// textures come from SetTexture/LoadTexture (unknown names draw their colour only), inline text sprites from the
/// sprite database, glyphs from their font's atlas (uploaded again whenever it grows). Main thread.
class UiRenderer
{
public:
	/// Hooks into the current render system. [Limit: a render system is current; asserts otherwise]
	UiRenderer();
	/// Unhooks when its render system is still current.
	~UiRenderer();
	UiRenderer(const UiRenderer&) = delete;
	UiRenderer& operator=(const UiRenderer&) = delete;

	/// The texture drawn for sprites and raw images of texture name; nullptr forgets the name.
	void SetTexture(const std::string& name, std::shared_ptr<const render::Texture> texture);
	/// Decodes PNG bytes and registers them as texture name; false (logged, nothing registered) when they are not
	/// a readable PNG.
	bool LoadTexture(const std::string& name, std::span<const std::uint8_t> pngBytes);
	/// Where inline text sprites ("sprite:<name>") are looked up; nullptr draws them untextured. [Limit: outlives
	/// this renderer or is reset first]
	void SetSpriteDatabase(const SpriteDatabase* database) { sprites = database; }

	/// Quads drawn in the last frame.
	int LastQuadCount() const { return lastQuadCount; }

private:
	struct AtlasTexture
	{
		const GlyphAtlas* atlas = nullptr;
		std::uint64_t version = 0;
		std::shared_ptr<render::Texture2D> texture;
	};
	/// What one quad samples: the batch key (a texture name), the texture and the quad's UVs in it.
	struct Sampled
	{
		/// Valid while the quad (and the sprite database) it came from lives.
		std::string_view name;
		std::shared_ptr<const render::Texture> texture;
		float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
	};

	void Render(render::ScriptableRenderContext& context);
	Sampled Sample(const UiQuad& quad);
	std::shared_ptr<const render::Texture> GlyphTexture(std::string_view name, const GlyphAtlas& atlas);
	std::shared_ptr<const render::Material> MaterialFor(std::string_view name,
	                                                    const std::shared_ptr<const render::Texture>& texture);

	std::map<std::string, std::shared_ptr<render::Material>, std::less<>> materials; // by texture name
	std::map<std::string, std::shared_ptr<const render::Texture>, std::less<>> textures;
	std::map<std::string, AtlasTexture, std::less<>> glyphTextures; // by "font:<family>"
	/// The glyph texture of the last glyph quad sampled this frame.
	struct
	{
		const GlyphAtlas* atlas = nullptr;
		std::uint64_t version = 0;
		std::shared_ptr<const render::Texture> texture;
	} lastGlyphs;
	std::shared_ptr<render::Mesh> mesh; // refilled every frame
	const SpriteDatabase* sprites = nullptr;
	render::RenderSystem* system = nullptr;
	std::uint64_t overlay = 0;
	int lastQuadCount = 0;
};

} // namespace platform::ui
