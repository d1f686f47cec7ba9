#pragma once

#include "platform/core/Handle.h"
#include "platform/math/Color32.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform::anim
{
class ParticleSystem;
}

namespace platform::render
{

/// Draws the live particles of the ParticleSystem on its object as quads that face the view: one quad per particle
/// at its world position, as wide and high as its current size, tinted by its current colour and turned by its 3D
/// rotation (Euler degrees about the view's right, up and forward axes; zero faces the viewer squarely). All
/// particles of the system form one mesh, so each material is one draw per view. Starts with its own material on
/// the "Zarnok/Particles" shader. Rebuilding the quads reuses the renderer's buffers: no allocation per frame once
/// the particle count has been reached before. Main thread only.
class ParticleSystemRenderer : public Renderer
{
public:
	/// Shader of the material a new renderer starts with.
	static constexpr std::string_view DefaultShaderName = "Zarnok/Particles";

	ParticleSystemRenderer();

	/// Box around every live particle quad in world space; an empty box at the object's position without particles.
	math::Bounds Bounds() const override;
	/// The quads for view; none without a particle system on the object or without live particles.
	std::optional<RendererGeometry> Geometry(const ViewInfo& view) override;

private:
	anim::ParticleSystem* System() const;

	mutable core::Handle<anim::ParticleSystem> system;
	std::shared_ptr<Mesh> quads;
	std::vector<math::Vector3> vertices;
	std::vector<math::Color32> colors;
	std::vector<math::Vector2> uv;
	std::vector<std::uint32_t> indices;
};

} // namespace platform::render
