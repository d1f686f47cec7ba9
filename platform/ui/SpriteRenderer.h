#pragma once

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Sprite.h"

#include <memory>

namespace platform::render
{
class Mesh;
class Texture;
} // namespace platform::render

namespace platform::ui
{

/// Draws a sprite in the world: a quad in the object's local xy plane, sprite pixels / pixels per unit large,
/// placed by the sprite's pivot, sampling the sprite's part of its texture (the PNG resource named by the
/// sprite's texture name, loaded once per process and kept while some sprite renderer uses it), tinted by a
/// colour, with the "Sprites/Default" shader unless another material is set. Main thread.
class SpriteRenderer final : public render::Renderer
{
public:
	SpriteRenderer();
	~SpriteRenderer() override;

	const std::shared_ptr<const Sprite>& GetSprite() const { return sprite; }
	/// Null draws nothing. A texture that cannot be loaded draws the colour alone (logged once per sprite set).
	void SetSprite(std::shared_ptr<const Sprite> value);
	math::Color GetColor() const { return color; }
	void SetColor(math::Color value);

	/// The quad's box in world space; empty at the object's position without a sprite.
	math::Bounds Bounds() const override;
	std::optional<render::RendererGeometry> Geometry(const render::ViewInfo& view) override;

private:
	void Rebuild();

	std::shared_ptr<const Sprite> sprite;
	std::shared_ptr<const render::Texture> texture;
	std::shared_ptr<render::Mesh> mesh;
	math::Color color = math::Color::White();
};

} // namespace platform::ui
