#pragma once

#include "platform/core/Component.h"

namespace platform::core
{
class SceneObject;
}

namespace platform::ui
{

/// Alpha, interactable and blocks-raycasts for a subtree. Effective alpha multiplies down the tree, interactable
/// and blocks-raycasts are ANDed down the tree; a group that ignores parent groups stops the walk. Disabled groups
/// count as absent.
class CanvasGroup final : public core::Component
{
public:
	float Alpha() const { return alpha; }
	/// Clamped to 0..1.
	void SetAlpha(float value);
	bool Interactable() const { return interactable; }
	void SetInteractable(bool value) { interactable = value; }
	bool BlocksRaycasts() const { return blocksRaycasts; }
	void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
	bool IgnoreParentGroups() const { return ignoreParentGroups; }
	void SetIgnoreParentGroups(bool value) { ignoreParentGroups = value; }

	/// Product of the alphas of the groups on object and its ancestors (1 with none).
	static float EffectiveAlpha(const core::SceneObject& object);
	/// False when a group on object or an ancestor is not interactable.
	static bool EffectiveInteractable(const core::SceneObject& object);
	/// False when a group on object or an ancestor does not block raycasts.
	static bool EffectiveBlocksRaycasts(const core::SceneObject& object);

private:
	friend struct UiTypeRegistration;

	float alpha = 1.0f;
	bool interactable = true;
	bool blocksRaycasts = true;
	bool ignoreParentGroups = false;
};

} // namespace platform::ui
