/*
 * Builds a unit's ground shadow as a small object tree, with the component on the root and the
 * disc on a child, and fades it by scaling the disc's alpha.
 */
#include "match/world/UnitShadow.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Disc.h"

namespace Zarnok
{

UnitShadow& UnitShadow::Create(platform::core::Transform& parent)
{
	platform::core::SceneObject& shadow = platform::core::SceneObject::Create("UnitShadow", &parent.Object());
	// The disc lies on the ground (its local xy plane turned onto xz), just above it.
	platform::core::SceneObject& blob = platform::core::SceneObject::Create("Blob", &shadow);
	blob.GetTransform().SetLocalPositionAndRotation({0.0f, 0.02f, 0.0f},
	                                                platform::math::Quaternion::Euler({90.0f, 0.0f, 0.0f}));
	platform::render::Disc& disc = blob.AddComponent<platform::render::Disc>();
	disc.SetColor(MaxColor);
	// Added after the disc is in place and coloured, because Awake looks the disc up and keeps its
	// colour as the full one.
	return shadow.AddComponent<UnitShadow>();
}

void UnitShadow::Awake()
{
	renderer = Object().GetComponentInChildren<platform::render::Disc>(true);
	maxColor = renderer->Color();
}

void UnitShadow::SetAlpha(float a)
{
	// Starts from the stored full colour, so repeated calls do not compound: 0.5 gives 0.55 * 0.5
	// = 0.275 every time.
	platform::math::Color color = maxColor;
	color.a *= a;
	renderer->SetColor(color);
	renderer->Object().SetActive(a != 0.0f);
}

} // namespace Zarnok
