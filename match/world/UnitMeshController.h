#pragma once

#include "platform/core/Component.h"

#include <memory>
#include <vector>

namespace platform::render
{
class Material;
class Renderer;
} // namespace platform::render

namespace Zarnok
{

class Unit;
class UnitShadow;
struct DamageInfoValidated;

/// Fades a unit's model in and out. Each renderer has its own opaque material and a transparent copy; a partly
/// faded model draws the copies, a fully hidden one moves to the hidden render layer the cameras skip. The first
/// hide snaps to invisible, later hides fade at 1 per second, shows are instant. The blob shadow follows.
class UnitMeshController : public platform::core::Component
{
public:
	/// The shader of the transparent copies.
	static constexpr const char* TransparentShaderName = "Shader Graphs/CharacterShaderTransparent";

	bool IsRendered() const { return isRendered; }
	/// Shown fades in at once; hidden fades out, or snaps when the model was never hidden before.
	void SetIsRendered(bool value);
	float Alpha() const { return alpha; }
	bool IsFading() const { return alpha > 0.0f && alpha < 1.0f; }
	bool IsHiddenOrFading() const { return alpha < 1.0f; }
	bool IsHidden() const { return alpha == 0.0f; }

	/// Shows the model at display alpha a without changing the fade (bushes use 0.5 and 1 on the own unit).
	void SetAlpha(float a);
	/// Adds a renderer (a held weapon's) with a transparent copy of its material; a listed one is ignored.
	void RegisterRenderer(platform::render::Renderer& renderer);
	/// Takes out a renderer this controller lists, enabling it first when resetEnabled.
	void UnregisterRenderer(platform::render::Renderer& renderer, bool resetEnabled);
	const std::vector<platform::render::Renderer*>& Renderers() const { return renderers; }

	/// The navigation-agent radius of a unit model that sets none.
	static constexpr float DefaultAgentRadius = 0.5f;

	/// Sizes the shadow to the unit's agent radius and hides it for good when the unit dies (the model lives under
	/// the unit, so the subscription goes with both).
	void OnAttached(Unit& unit, float agentRadius = DefaultAgentRadius);

	/// The shadow, once attached; nullptr before.
	UnitShadow* Shadow() const { return shadow; }

protected:
	/// Takes every renderer under the model and prepares its two materials.
	void Awake() override;
	void Update() override;

private:
	void AddMaterials(platform::render::Renderer& renderer);
	void OnDied(const DamageInfoValidated& info);

	std::vector<platform::render::Renderer*> renderers;
	std::vector<std::shared_ptr<platform::render::Material>> opaqueMaterials;
	std::vector<std::shared_ptr<platform::render::Material>> transparentMaterials;
	float targetAlpha = 1.0f;
	bool isRendered = true;
	bool initialized = false;
	float alpha = 1.0f;
	UnitShadow* shadow = nullptr;
};

} // namespace Zarnok
