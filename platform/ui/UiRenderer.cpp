/*
 * Draws the UI as one overlay pass per frame. The constructor hooks Render into the current render
 * system; each call fetches the draw list, lets Sample resolve every quad's texture and UVs, and
 * writes its corners in screen pixels into one vertex stream. Neighbouring quads that agree on
 * what they sample share a batch, which becomes one submesh and one draw with a material from
 * MaterialFor. Named textures, glyph textures, materials and the mesh outlive the frame, while the
 * batch lists are rebuilt each time. Draw list order is kept throughout, because later quads paint
 * over earlier ones.
 */
#include "platform/ui/UiRenderer.h"

#include "platform/core/Application.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/math/Color32.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderPass.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Font.h"
#include "platform/ui/SpriteDatabase.h"
#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::ui
{
namespace
{

// What follows the prefix is the key for the sprite database: "sprite:coin" is looked up as
// "coin".
constexpr std::string_view InlineSpritePrefix = "sprite:";

/// The mesh being filled: vertices of every quad, indices per batch.
struct MeshData
{
	// The three arrays run in parallel: entry i of each describes vertex i. Growing them only
	// through Add keeps them the same length.
	std::vector<math::Vector3> vertices;
	std::vector<math::Vector2> uvs;
	std::vector<math::Color32> colors;

	void Add(float x, float y, float u, float v, math::Color32 color)
	{
		vertices.push_back({x, y, 0.0f});
		uvs.push_back({u, v});
		colors.push_back(color);
	}
};

/// Adds a whole quad: two triangles over four corners.
void AddQuad(MeshData& mesh, const math::Rect& r, float u0, float v0, float u1, float v1, math::Color32 color,
             std::vector<std::uint32_t>& indices)
{
	// Read before the corners are added, so the indices point at this quad's own vertices. With 8
	// vertices already present the triangles are 8, 9, 10 and 8, 10, 11, sharing the diagonal from
	// (XMin, YMin) to (XMax, YMax).
	const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
	mesh.Add(r.XMin(), r.YMin(), u0, v0, color);
	mesh.Add(r.XMin(), r.YMax(), u0, v1, color);
	mesh.Add(r.XMax(), r.YMax(), u1, v1, color);
	mesh.Add(r.XMax(), r.YMin(), u1, v0, color);
	indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

/// Turns the vertices from first on by degrees counter-clockwise about centre.
void Turn(MeshData& mesh, std::size_t first, math::Vector2 centre, float degrees)
{
	// Works on everything from first to the end of the mesh, so it must run right after one quad
	// is added and before the next. At 90 degrees a point one pixel to the +x side of the centre
	// ends one pixel to its +y side.
	const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
	const float cos = std::cos(radians);
	const float sin = std::sin(radians);
	for (std::size_t index = first; index < mesh.vertices.size(); ++index)
	{
		math::Vector3& vertex = mesh.vertices[index];
		// Both offsets are taken before the vertex is overwritten, since each new coordinate needs
		// both old ones.
		const float x = vertex.x - centre.x;
		const float y = vertex.y - centre.y;
		vertex = {centre.x + x * cos - y * sin, centre.y + x * sin + y * cos, vertex.z};
	}
}

/// Pivot (in the rect's unit square) and the angle (degrees, counter-clockwise from +x) where a radial fill's
/// range begins when it runs counter-clockwise.
struct RadialStart
{
	float px = 0.5f;
	float py = 0.5f;
	float angle = -90.0f;
};

// Each table entry pairs a pivot with the angle from which the range, run counter-clockwise, stays
// inside the square. Quarter entry 0 covers 0 to 90 degrees from corner (0, 0); half entry 1
// covers -90 to 90 from the middle of the x = 0 edge. A range other than 90 or 180 takes the
// full-turn table.
RadialStart StartOf(int range, int origin)
{
	static constexpr RadialStart Full[] = {
		{0.5f, 0.5f, -90.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 90.0f}, {0.5f, 0.5f, 180.0f}};
	static constexpr RadialStart Half[] = {
		{0.5f, 0.0f, 0.0f}, {0.0f, 0.5f, -90.0f}, {0.5f, 1.0f, 180.0f}, {1.0f, 0.5f, 90.0f}};
	static constexpr RadialStart Quarter[] = {
		{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, -90.0f}, {1.0f, 1.0f, 180.0f}, {1.0f, 0.0f, 90.0f}};
	// The mask keeps the index within the four entries for whatever origin comes in: 5 gives 1,
	// and -1 gives 3.
	const auto index = static_cast<std::size_t>(origin & 3);
	return range == 90 ? Quarter[index] : range == 180 ? Half[index] : Full[index];
}

/// Where a ray from (px, py) at degrees leaves the unit square.
math::Vector2 SquareExit(float px, float py, float degrees)
{
	const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
	const float dx = std::cos(radians);
	const float dy = std::sin(radians);
	// Each axis gives the distance to the wall the ray heads for, and the nearer wall wins. From
	// (0.5, 0.5) at 45 degrees both distances are about 0.707, so the exit is the corner (1, 1).
	float reach = 1e9f;
	// A ray along an edge the pivot sits on has a tiny component of either sign: it must not count.
	if (std::abs(dx) > 1e-5f)
	{
		reach = std::min(reach, ((dx > 0.0f ? 1.0f : 0.0f) - px) / dx);
	}
	if (std::abs(dy) > 1e-5f)
	{
		reach = std::min(reach, ((dy > 0.0f ? 1.0f : 0.0f) - py) / dy);
	}
	// The clamp removes rounding overshoot, so neither the position nor the UV derived from it
	// leaves the quad.
	return {std::clamp(px + dx * reach, 0.0f, 1.0f), std::clamp(py + dy * reach, 0.0f, 1.0f)};
}

/// Adds the part of a quad a radial fill of amount (0..1) covers, in the rect's unit square (so a 360 fill passes
/// a corner every eighth of a turn whatever the aspect): a fan from the pivot of its range and origin, running
/// clockwise or not, with a point at every corner it passes.
void AddRadial(MeshData& mesh, const math::Rect& r, float u0, float v0, float u1, float v1, const UiQuad& quad,
               math::Color32 color, std::vector<std::uint32_t>& indices)
{
	const RadialStart start = StartOf(quad.RadialRange, quad.RadialOrigin);
	// The fill is a share of the range: 0.25 of a 360 range sweeps 90 degrees, 0.5 of a 90 range
	// sweeps 45.
	const float sweep = std::clamp(quad.RadialFill, 0.0f, 1.0f) * static_cast<float>(quad.RadialRange);
	// A clockwise fill starts at the far end of the range and runs back. For range 90 and origin 0
	// it goes from 90 down towards 0.
	const float from = quad.RadialClockwise ? start.angle + static_cast<float>(quad.RadialRange) : start.angle;
	const float direction = quad.RadialClockwise ? -1.0f : 1.0f;
	// Offsets are degrees travelled from the start, whichever way the fill runs. The two ends are
	// always there, so an amount of 0 still yields one triangle, of zero area.
	std::vector<float> offsets{0.0f, sweep};
	for (const auto& [cx, cy] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}})
	{
		// The pivot's own corner has no direction from the pivot. The exact comparison works
		// because the tables hold 0, 0.5 and 1, which floats represent exactly.
		if (cx == start.px && cy == start.py)
		{
			continue;
		}
		const float corner = std::atan2(cy - start.py, cx - start.px) * 180.0f / std::numbers::pi_v<float>;
		// fmod keeps the sign of its input, so a negative result is lifted by a full turn.
		// Starting at -90 counter-clockwise, corner (1, 1) at 45 degrees gets 135, and corner (0,
		// 0) at -135 gets -45, thus 315.
		float offset = std::fmod((corner - from) * direction, 360.0f);
		offset += offset < 0.0f ? 360.0f : 0.0f;
		// Corners beyond the sweep are left out, as are those practically on either end, which
		// would only repeat a point. A half fill from -90 keeps the corners at 45 and 135 and
		// drops 225 and 315.
		if (offset > 1e-3f && offset < sweep - 1e-3f)
		{
			offsets.push_back(offset);
		}
	}
	// The fan joins neighbouring points, so the corners appended after the two ends must be put in
	// sweep order.
	std::sort(offsets.begin(), offsets.end());
	// The same fraction places a point in the rect and in the UV range, so the image stays put
	// while the fill uncovers it.
	const auto add = [&](float fx, float fy)
	{ mesh.Add(r.x + r.width * fx, r.y + r.height * fy, u0 + (u1 - u0) * fx, v0 + (v1 - v0) * fy, color); };
	const auto pivot = static_cast<std::uint32_t>(mesh.vertices.size());
	add(start.px, start.py);
	for (const float offset : offsets)
	{
		const math::Vector2 exit = SquareExit(start.px, start.py, from + direction * offset);
		add(exit.x, exit.y);
	}
	const auto last = static_cast<std::uint32_t>(mesh.vertices.size());
	// Offsets 0, 45, 135 and 180 make four rim points and so three triangles, each starting at the
	// pivot.
	for (std::uint32_t i = pivot + 1; i + 1 < last; ++i)
	{
		indices.insert(indices.end(), {pivot, i, i + 1});
	}
}

} // namespace

UiRenderer::UiRenderer() : system(render::RenderSystem::Current())
{
	core::Assert(system != nullptr, "UiRenderer: no render system is current");
	// The callback holds this, so the registration must not outlive the object; the destructor
	// removes it by the stored handle.
	overlay = system->AddOverlayRenderer([this](render::ScriptableRenderContext& context) { Render(context); });
}

// The stored system pointer is only compared, and is used only if it is still the current one;
// otherwise the system may already be gone.
UiRenderer::~UiRenderer()
{
	if (render::RenderSystem::Current() == system)
	{
		system->RemoveOverlayRenderer(overlay);
	}
}

// A change shows in the next Render: Sample looks the name up afresh, and MaterialFor swaps the
// texture in the cached material.
void UiRenderer::SetTexture(const std::string& name, std::shared_ptr<const render::Texture> texture)
{
	if (texture)
	{
		textures[name] = std::move(texture);
	}
	else
	{
		textures.erase(name);
	}
}

bool UiRenderer::LoadTexture(const std::string& name, std::span<const std::uint8_t> pngBytes)
{
	std::shared_ptr<render::Texture2D> texture = render::Texture2D::FromPng(pngBytes);
	if (!texture)
	{
		// An earlier texture of the same name stays registered when decoding fails.
		core::Log::Error("UiRenderer: texture " + name + " is not a readable PNG");
		return false;
	}
	SetTexture(name, std::move(texture));
	return true;
}

// Returns the cached texture while both the atlas address and its version match; otherwise the
// whole atlas is copied again.
std::shared_ptr<const render::Texture> UiRenderer::GlyphTexture(std::string_view name, const GlyphAtlas& atlas)
{
	auto found = glyphTextures.find(name);
	if (found == glyphTextures.end())
	{
		found = glyphTextures.emplace(std::string(name), AtlasTexture{}).first;
	}
	AtlasTexture& entry = found->second;
	if (entry.texture && entry.atlas == &atlas && entry.version == atlas.Version())
	{
		return entry.texture;
	}
	const int size = atlas.Size();
	if (!entry.texture || entry.texture->Width() != size)
	{
		// Only a changed size makes a new texture object. At the same size the old one is
		// refilled, so materials that already hold it stay valid.
		entry.texture = std::make_shared<render::Texture2D>(size, size);
	}
	// Coverage becomes alpha of white; the atlas rows run from the top, the texture's from the bottom.
	std::vector<math::Color32> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
	const std::vector<std::uint8_t>& coverage = atlas.Pixels();
	for (int row = 0; row < size; ++row)
	{
		// With size 4, texture row 0 reads from offset 12, the last atlas row.
		const std::size_t from = static_cast<std::size_t>(size - 1 - row) * static_cast<std::size_t>(size);
		const std::size_t to = static_cast<std::size_t>(row) * static_cast<std::size_t>(size);
		for (int x = 0; x < size; ++x)
		{
			pixels[to + static_cast<std::size_t>(x)] = {255, 255, 255, coverage[from + static_cast<std::size_t>(x)]};
		}
	}
	entry.texture->SetPixels(pixels);
	entry.texture->Apply();
	entry.atlas = &atlas;
	entry.version = atlas.Version();
	return entry.texture;
}

// Picks the source in a fixed order: glyph atlas, the quad's own texture object, then a registered
// name. A name that resolves to nothing leaves the texture null and the UVs as the quad gave them.
UiRenderer::Sampled UiRenderer::Sample(const UiQuad& quad)
{
	Sampled sampled;
	sampled.name = quad.Texture;
	math::Rect spriteRect = quad.SpriteRect;
	if (quad.Glyphs != nullptr)
	{
		// Glyph quads come in runs of one font: the last atlas's texture serves the run.
		if (quad.Glyphs != lastGlyphs.atlas || quad.Glyphs->Version() != lastGlyphs.version)
		{
			lastGlyphs = {quad.Glyphs, quad.Glyphs->Version(), GlyphTexture(quad.Texture, *quad.Glyphs)};
		}
		sampled.texture = lastGlyphs.texture;
	}
	else if (quad.TextureObject)
	{
		sampled.texture = quad.TextureObject;
		sampled.ownTexture = true;
	}
	else
	{
		if (sprites != nullptr && quad.Texture.starts_with(InlineSpritePrefix))
		{
			if (const auto sprite = sprites->Find(std::string_view(quad.Texture).substr(InlineSpritePrefix.size())))
			{
				// The sprite gives way to the texture that holds it, so the lookup below and the
				// batch key both use that texture's name.
				sampled.name = sprite->TextureName;
				spriteRect = sprite->PixelRect;
			}
		}
		if (const auto found = textures.find(sampled.name); found != textures.end())
		{
			sampled.texture = found->second;
		}
	}
	math::Rect uv = quad.Uv;
	if (sampled.texture && spriteRect.width > 0.0f && spriteRect.height > 0.0f)
	{
		const auto width = static_cast<float>(sampled.texture->Width());
		const auto height = static_cast<float>(sampled.texture->Height());
		// Maps UVs relative to the sprite onto the whole texture. A sprite at (64, 0) sized 32 by
		// 32 in a 128 by 64 texture turns the full range into x 0.5, y 0, width 0.25, height 0.5.
		uv = {(spriteRect.x + uv.x * spriteRect.width) / width, (spriteRect.y + uv.y * spriteRect.height) / height,
		      uv.width * spriteRect.width / width, uv.height * spriteRect.height / height};
	}
	sampled.u0 = uv.XMin();
	sampled.v0 = uv.YMin();
	sampled.u1 = uv.XMax();
	sampled.v1 = uv.YMax();
	return sampled;
}

// A material is made on the first use of its key and kept for later frames; the texture and effect
// values are brought up to date on each call.
std::shared_ptr<const render::Material> UiRenderer::MaterialFor(const Batch& batch)
{
	const Sampled& sampled = batch.sampled;
	auto found = materials.find(batch.materialKey);
	if (found == materials.end())
	{
		const char* shaderName = sampled.HasEffects() ? "UI/Effects" : "UI/Default";
		const render::Shader* shader = render::Shader::Find(shaderName);
		core::Assert(shader != nullptr, std::string("UiRenderer: the ") + shaderName + " shader is missing");
		auto material = std::make_shared<render::Material>(*shader);
		material->SetName(batch.materialKey.empty() ? "UI" : "UI " + batch.materialKey);
		found = materials.emplace(batch.materialKey, std::move(material)).first;
	}
	render::Material& material = *found->second;
	if (material.GetTexture(render::ShaderNames::MainTex) != sampled.texture)
	{
		material.SetTexture(render::ShaderNames::MainTex, sampled.texture);
	}
	if (sampled.HasEffects())
	{
		material.SetFloat("_Grayscale", sampled.grayscale);
		// A negative shine means off: -1 sends factor 0 with the switch at 0, whereas 0 sends
		// factor 0 with the switch at 1.
		material.SetFloat("_ShineFactor", std::max(sampled.shine, 0.0f));
		material.SetFloat("_ShineOn", sampled.shine >= 0.0f ? 1.0f : 0.0f);
	}
	return found->second;
}

void UiRenderer::Render(render::ScriptableRenderContext& context)
{
	// The list must stay alive until the draws are recorded, because the batches hold names that
	// view into its quads.
	const std::vector<UiQuad> quads = BuildUiDrawList();
	// Set ahead of the early return, so an empty frame reports 0 instead of the previous count.
	lastQuadCount = static_cast<int>(quads.size());
	lastGlyphs = {}; // fonts live through a frame, not necessarily longer
	if (quads.empty())
	{
		return;
	}
	MeshData data;
	// Four per quad is an estimate: a radial fill can need up to seven, namely the pivot, two ends
	// and four corners.
	data.vertices.reserve(quads.size() * 4);
	data.uvs.reserve(quads.size() * 4);
	data.colors.reserve(quads.size() * 4);
	// Entry i here and entry i of batchTextures describe the same batch, and i is also its submesh
	// number.
	std::vector<std::vector<std::uint32_t>> batches;
	std::vector<Batch> batchTextures;
	std::map<std::string, int> ownMaterialBatches; // per texture name this frame
	for (const UiQuad& quad : quads)
	{
		Sampled sampled = Sample(quad);
		sampled.grayscale = quad.Grayscale;
		sampled.shine = quad.Shine;
		// Only the latest batch is considered. Textures A, A, B, A give three batches, since
		// merging the last A into the first would draw it beneath B.
		if (batchTextures.empty() || !batchTextures.back().sampled.SameBatch(sampled))
		{
			batches.emplace_back();
			std::string key(sampled.name);
			if (sampled.NeedsOwnMaterial())
			{
				// The draws execute only after all are recorded, so batches with differing
				// settings cannot share a material. Two such batches named "icon" get "icon#0" and
				// "icon#1"; the count restarts each frame, which reuses those materials.
				key += "#" + std::to_string(ownMaterialBatches[key]++);
			}
			batchTextures.push_back({sampled, std::move(key)});
		}
		const auto color = static_cast<math::Color32>(quad.Color);
		const std::size_t first = data.vertices.size();
		if (quad.RadialFill < 1.0f)
		{
			AddRadial(data, quad.Screen, sampled.u0, sampled.v0, sampled.u1, sampled.v1, quad, color, batches.back());
		}
		else
		{
			AddQuad(data, quad.Screen, sampled.u0, sampled.v0, sampled.u1, sampled.v1, color, batches.back());
		}
		// Turning comes after the fill is cut, so the start of a radial fill turns with its quad.
		if (quad.Rotation != 0.0f)
		{
			Turn(data, first, quad.RotationCentre, quad.Rotation);
		}
	}
	// One mesh for every frame, so the GPU copy is refilled rather than made anew.
	if (!mesh)
	{
		mesh = std::make_shared<render::Mesh>();
		mesh->SetName("UI");
	}
	mesh->Clear();
	// 16-bit indices cannot go past 65535, so a large UI needs 32-bit ones. The choice is made
	// anew each frame.
	mesh->SetIndexFormat(data.vertices.size() > render::Mesh::MaxVertices16 ? render::IndexFormat::UInt32
	                                                                        : render::IndexFormat::UInt16);
	mesh->SetVertices(data.vertices);
	mesh->SetUv(data.uvs);
	mesh->SetColors(data.colors);
	mesh->SetSubMeshCount(static_cast<int>(batches.size()));
	for (std::size_t i = 0; i < batches.size(); ++i)
	{
		mesh->SetTriangles(batches[i], static_cast<int>(i));
	}
	const core::Application& application = core::Application::Current();
	render::CommandBuffer buffer;
	buffer.SetName("UI");
	// One unit is one pixel: (0, 0) and (width, height) land on opposite screen corners, and the
	// vertices' z of 0 lies between the planes at -1 and 1.
	buffer.SetViewProjectionMatrices(math::Matrix4x4::Identity(),
	                                 math::Matrix4x4::Ortho(0.0f, static_cast<float>(application.ScreenWidth()), 0.0f,
	                                                        static_cast<float>(application.ScreenHeight()), -1.0f,
	                                                        1.0f));
	// Recording order is painting order, so the batches must be drawn in the order they were
	// opened.
	for (std::size_t i = 0; i < batches.size(); ++i)
	{
		buffer.DrawMesh(mesh, math::Matrix4x4::Identity(), MaterialFor(batchTextures[i]), static_cast<int>(i), 0);
	}
	context.ExecuteCommandBuffer(buffer);
}

} // namespace platform::ui
