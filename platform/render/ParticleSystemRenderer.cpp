/*
 * Turns a particle system's live particles into one world-space mesh of quads facing the view.
 * Geometry refills the vertex, colour, uv and index buffers for the given view, uploads them to
 * quads and returns that mesh. Bounds has no view to work with, so it computes a box from the
 * particles that holds for any direction. Both treat a missing system and an empty one alike.
 * Since every view shares quads, a later Geometry call replaces the contents an earlier one
 * returned.
 */
#include "platform/render/ParticleSystemRenderer.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"

#include <algorithm>
#include <array>
#include <numbers>

namespace platform::render
{

using math::Vector3;

namespace
{

/// Quad corners in the view's frame (x right, y up), counter-clockwise from the lower left, with their UVs.
constexpr std::array<Vector3, 4> Corners = {
	{{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}}};
constexpr std::array<math::Vector2, 4> CornerUv = {{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}};

} // namespace

ParticleSystemRenderer::ParticleSystemRenderer() : quads(std::make_shared<Mesh>("ParticleSystemRenderer"))
{
	if (const Shader* shader = Shader::Find(DefaultShaderName))
	{
		SetSharedMaterial(std::make_shared<Material>(*shader));
	}
}

anim::ParticleSystem* ParticleSystemRenderer::System() const
{
	anim::ParticleSystem* found = system.Get();
	if (found == nullptr)
	{
		found = GetComponent<anim::ParticleSystem>();
		system = found;
	}
	return found;
}

math::Bounds ParticleSystemRenderer::Bounds() const
{
	math::Bounds box;
	const anim::ParticleSystem* particles = System();
	if (particles == nullptr || particles->ParticleCount() == 0)
	{
		box.center = GetTransform().Position();
		return box;
	}
	// A turned square reaches half its diagonal from its centre in any direction.
	const float reach = 0.5f * std::numbers::sqrt2_v<float>;
	bool first = true;
	for (const anim::Particle& particle : particles->GetParticles())
	{
		// Size 2 gives a half extent of about 1.414, enough for any turn and view direction; abs
		// keeps the box valid if the size is negative.
		const float half = reach * std::abs(particles->CurrentSize(particle));
		const Vector3 extent(half, half, half);
		math::Bounds quad;
		quad.center = particle.Position;
		quad.extents = extent;
		// The first quad replaces the default box, so that box's own position is not merged into
		// the result.
		if (first)
		{
			box = quad;
			first = false;
		}
		else
		{
			box.Encapsulate(quad);
		}
	}
	return box;
}

std::optional<RendererGeometry> ParticleSystemRenderer::Geometry(const ViewInfo& view)
{
	const anim::ParticleSystem* particles = System();
	if (particles == nullptr || particles->ParticleCount() == 0)
	{
		return std::nullopt;
	}
	const Vector3 forward = view.forward.Normalized();
	// For forward (0, 0, 1) this gives right (1, 0, 0), and up below becomes (0, 1, 0).
	Vector3 right = Vector3::Cross(Vector3::Up(), forward).Normalized();
	// With forward parallel to the up axis the cross product vanishes; without another axis, right
	// and up would both be zero and the quads would collapse.
	if (Vector3::IsApproximatelyZero(right))
	{
		right = Vector3::Right(); // looking straight up or down
	}
	const Vector3 up = Vector3::Cross(forward, right);

	vertices.clear();
	colors.clear();
	uv.clear();
	indices.clear();
	for (const anim::Particle& particle : particles->GetParticles())
	{
		const math::Quaternion turn = math::Quaternion::Euler(particle.Rotation3D);
		const float size = particles->CurrentSize(particle);
		const math::Color32 color = static_cast<math::Color32>(particles->CurrentColor(particle));
		// Taken before the four corners are added, so the second particle has base 4 and indices
		// 4, 5, 6, 4, 6, 7.
		const std::uint32_t base = static_cast<std::uint32_t>(vertices.size());
		for (std::size_t corner = 0; corner < Corners.size(); ++corner)
		{
			// The corner is scaled and turned in the quad's own frame, then laid along the view's
			// axes. A turn about x or y gives it depth, hence the forward term.
			const Vector3 offset = turn * (Corners[corner] * size);
			vertices.push_back(particle.Position + right * offset.x + up * offset.y + forward * offset.z);
			colors.push_back(color);
			uv.push_back(CornerUv[corner]);
		}
		indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
	}
	// The index format must allow the vertex count at every step.
	if (vertices.size() > Mesh::MaxVertices16)
	{
		quads->SetIndexFormat(IndexFormat::UInt32);
		quads->SetVertices(vertices);
	}
	else
	{
		// Here the order is reversed: the vertex count drops to what 16 bits can address before
		// the format narrows.
		quads->SetVertices(vertices);
		quads->SetIndexFormat(IndexFormat::UInt16);
	}
	quads->SetColors(colors);
	quads->SetUv(uv);
	quads->SetNormals({});
	quads->SetTriangles(indices, 0);
	// The vertices are already in world space, so the object's matrix would move them a second
	// time.
	return RendererGeometry{quads, math::Matrix4x4::Identity(), nullptr};
}

} // namespace platform::render
