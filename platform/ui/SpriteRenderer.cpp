/*
 * Turns a sprite, its texture and a tint into a four-vertex quad mesh for the renderer. SetSprite
 * gets the texture from a cache keyed by path, binds it to the current material and then calls
 * Rebuild, which works out positions and texture coordinates. SetColor only rebuilds, because the
 * tint lives in the vertex colours. Bounds and Geometry read the finished mesh, and a null mesh
 * means there is no sprite to draw.
 */
#include "platform/ui/SpriteRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/core/TextureAsset.h"
#include "platform/math/Color32.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

#include <map>
#include <string>
#include <vector>

namespace platform::ui
{
namespace
{

/// Decoded sprite textures by resource path, shared by every sprite renderer while one holds them.
std::shared_ptr<const render::Texture> SharedTexture(const std::string& path)
{
	// Weak pointers let a texture go with its last holder; the path's entry stays in the map and
	// the next request loads again. A failed load leaves an empty pointer, so it is retried as
	// well.
	static std::map<std::string, std::weak_ptr<const render::Texture>> loaded;
	if (auto alive = loaded[path].lock())
	{
		return alive;
	}
	const auto asset = core::Resources::Load<core::TextureAsset>(path);
	std::shared_ptr<const render::Texture> texture = asset ? render::Texture2D::FromPng(asset->Bytes()) : nullptr;
	loaded[path] = texture;
	return texture;
}

} // namespace

SpriteRenderer::SpriteRenderer()
{
	if (const render::Shader* shader = render::Shader::Find("Sprites/Default"))
	{
		SetSharedMaterial(std::make_shared<render::Material>(*shader));
	}
}

SpriteRenderer::~SpriteRenderer() = default;

void SpriteRenderer::SetSprite(std::shared_ptr<const Sprite> value)
{
	sprite = std::move(value);
	texture = nullptr;
	if (sprite && !sprite->TextureName.empty())
	{
		texture = SharedTexture(sprite->TextureName);
		if (!texture)
		{
			core::Log::Error("SpriteRenderer: texture " + sprite->TextureName + " of sprite " + sprite->Name +
			                 " cannot be read");
		}
	}
	if (const std::shared_ptr<render::Material> material = GetMaterial())
	{
		material->SetTexture(render::ShaderNames::MainTex, texture);
	}
	// Must follow the texture choice above, because the texture coordinates are divided by that
	// texture's size.
	Rebuild();
}

void SpriteRenderer::SetColor(math::Color value)
{
	color = value;
	Rebuild();
}

void SpriteRenderer::Rebuild()
{
	if (!sprite)
	{
		mesh.reset();
		return;
	}
	// A rect 64 pixels wide at 32 pixels per unit becomes 2 units wide. Zero or negative values
	// fall back to 0.01, which also avoids a division by zero.
	const float unitsPerPixel = sprite->PixelsPerUnit > 0.0f ? 1.0f / sprite->PixelsPerUnit : 0.01f;
	const float width = sprite->PixelRect.width * unitsPerPixel;
	const float height = sprite->PixelRect.height * unitsPerPixel;
	// The pivot is a fraction of the size: 0.5 with a width of 2 puts the left edge at -1 and the
	// right edge at 1.
	const float x0 = -sprite->Pivot.x * width;
	const float y0 = -sprite->Pivot.y * height;
	float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
	if (texture && texture->Width() > 0 && texture->Height() > 0)
	{
		const auto textureWidth = static_cast<float>(texture->Width());
		const auto textureHeight = static_cast<float>(texture->Height());
		// A 32 pixel wide rect at x 64 in a 256 pixel wide texture spans u 0.25 to 0.375.
		u0 = sprite->PixelRect.x / textureWidth;
		v0 = sprite->PixelRect.y / textureHeight;
		u1 = sprite->PixelRect.XMax() / textureWidth;
		v1 = sprite->PixelRect.YMax() / textureHeight;
	}
	if (!mesh)
	{
		mesh = std::make_shared<render::Mesh>();
		mesh->SetName("Sprite");
	}
	mesh->Clear();
	// Positions and texture coordinates must list the corners in the same order, since the
	// triangles 0-1-2 and 0-2-3 index both.
	mesh->SetVertices(std::vector<math::Vector3>{
		{x0, y0, 0.0f}, {x0, y0 + height, 0.0f}, {x0 + width, y0 + height, 0.0f}, {x0 + width, y0, 0.0f}});
	mesh->SetUv(std::vector<math::Vector2>{{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
	const auto tint = static_cast<math::Color32>(color);
	mesh->SetColors(std::vector<math::Color32>(4, tint));
	mesh->SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}, 0);
}

math::Bounds SpriteRenderer::Bounds() const
{
	if (!mesh)
	{
		math::Bounds empty;
		empty.center = GetTransform().Position();
		return empty;
	}
	return render::TransformBounds(mesh->GetBounds(), GetTransform().LocalToWorldMatrix());
}

std::optional<render::RendererGeometry> SpriteRenderer::Geometry(const render::ViewInfo& /*view*/)
{
	if (!mesh)
	{
		return std::nullopt;
	}
	return render::RendererGeometry{mesh, GetTransform().LocalToWorldMatrix(), nullptr};
}

} // namespace platform::ui
