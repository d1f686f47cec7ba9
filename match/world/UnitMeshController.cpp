/*
 * Keeps three parallel lists in which one index stands for one renderer, its opaque material and
 * its transparent copy; adding or removing must touch all three. SetIsRendered only chooses a
 * target, apart from the first hide, and Update moves the alpha towards it frame by frame.
 * SetAlpha is the single place where a value reaches materials, layers and the shadow.
 */
#include "match/world/UnitMeshController.h"

#include "libs/utils/LayerInfo.h"
#include "match/world/Unit.h"
#include "match/world/UnitShadow.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/runtime/Delegate.h"

#include <algorithm>
#include <cmath>

namespace Zarnok
{

namespace
{

const platform::render::Shader& TransparentShader()
{
	// Looked up on the first call and reused for every later material copy.
	static const platform::render::Shader* const shader =
		platform::render::Shader::Find(UnitMeshController::TransparentShaderName);
	return *shader;
}

// Ends a fade as soon as the remainder is too small to see.
constexpr float SnapDistance = 0.001f;

} // namespace

void UnitMeshController::Awake()
{
	for (platform::render::Renderer* renderer : Object().GetComponentsInChildren<platform::render::Renderer>(true))
	{
		renderers.push_back(renderer);
		AddMaterials(*renderer);
	}
}

void UnitMeshController::AddMaterials(platform::render::Renderer& renderer)
{
	std::shared_ptr<platform::render::Material> opaque = renderer.SharedMaterial();
	transparentMaterials.push_back(std::make_shared<platform::render::Material>(*opaque, &TransparentShader()));
	opaqueMaterials.push_back(std::move(opaque));
}

void UnitMeshController::SetIsRendered(bool value)
{
	isRendered = value;
	targetAlpha = value ? 1.0f : 0.0f;
	// Update then finds alpha already at its target and leaves the model alone.
	if (!value && !initialized)
	{
		alpha = 0.0f;
		SetAlpha(alpha);
		initialized = true;
	}
}

void UnitMeshController::Update()
{
	// Exact comparison works because Update assigns the target itself when it arrives. It also
	// means a display alpha set from outside survives while no fade is running.
	if (alpha == targetAlpha)
	{
		return;
	}
	if (targetAlpha == 1.0f)
	{
		alpha = 1.0f;
	}
	else
	{
		const float step = platform::core::Time::DeltaTime();
		// The clamp stops a long frame from overshooting: at alpha 0.2, a step of 0.5 gives 0, not
		// -0.3.
		alpha = alpha > targetAlpha ? std::max(targetAlpha, alpha - step) : std::min(targetAlpha, alpha + step);
		if (std::abs(alpha - targetAlpha) < SnapDistance)
		{
			alpha = targetAlpha;
		}
	}
	SetAlpha(alpha);
}

void UnitMeshController::SetAlpha(float a)
{
	// Partial alpha leaves the layer as it was, so a model fading out from full view stays on the
	// visible layer until it reaches 0.
	const bool partial = a > 0.0f && a < 1.0f;
	const int layer = a == 1.0f ? LayerInfo::Default().index : LayerInfo::HiddenRenderer().index;
	for (std::size_t i = 0; i < renderers.size(); ++i)
	{
		if (partial)
		{
			platform::math::Color color = transparentMaterials[i]->GetColor();
			color.a = a;
			transparentMaterials[i]->SetColor("_Color", color);
			renderers[i]->SetSharedMaterial(transparentMaterials[i]);
		}
		else
		{
			renderers[i]->SetSharedMaterial(opaqueMaterials[i]);
			renderers[i]->Object().SetLayer(layer);
		}
	}
	if (shadow != nullptr)
	{
		shadow->SetAlpha(a);
	}
}

void UnitMeshController::RegisterRenderer(platform::render::Renderer& renderer)
{
	if (std::ranges::find(renderers, &renderer) != renderers.end())
	{
		return;
	}
	renderers.push_back(&renderer);
	AddMaterials(renderer);
	// Brings the newcomer in line with the current fade, so a weapon registered on a hidden unit
	// is hidden at once.
	SetAlpha(alpha);
}

void UnitMeshController::UnregisterRenderer(platform::render::Renderer& renderer, bool resetEnabled)
{
	const auto found = std::ranges::find(renderers, &renderer);
	if (found == renderers.end())
	{
		return;
	}
	if (resetEnabled)
	{
		renderer.SetEnabled(true);
	}
	// The position must be taken before the erase, which invalidates the iterator.
	const auto index = found - renderers.begin();
	renderers.erase(found);
	opaqueMaterials.erase(opaqueMaterials.begin() + index);
	transparentMaterials.erase(transparentMaterials.begin() + index);
}

void UnitMeshController::OnAttached(Unit& unit, float agentRadius)
{
	// A repeated attach reuses the shadow and only resizes and recentres it.
	if (shadow == nullptr)
	{
		shadow = &UnitShadow::Create(GetTransform());
	}
	platform::core::Transform& place = shadow->GetTransform();
	place.SetLocalScale({agentRadius, agentRadius, agentRadius});
	place.SetLocalPositionAndRotation({0.0f, 0.0f, 0.0f}, platform::math::Quaternion::Identity());
	shadow->SetAlpha(alpha);
	if (unit.Vitality() != nullptr)
	{
		unit.Vitality()->OnDied_Validated.Add(platform::runtime::BindMethod<&UnitMeshController::OnDied>(this));
	}
}

void UnitMeshController::OnDied(const DamageInfoValidated& /*info*/)
{
	// The subscription is made only after OnAttached has created the shadow, so it is set here.
	shadow->Object().SetActive(false);
}

} // namespace Zarnok
