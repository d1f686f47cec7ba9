#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace Zarnok::UI
{

/// Draws a plain text on another canvas (under a given rect, or the one registered under a tag) while following
/// the source: the copy takes the source's position and text once per frame after all updates, and only the copy
/// draws.
class TextClone final : public platform::core::Component
{
public:
	/// Registers the component type, so that templates can carry it. Idempotent.
	static void RegisterType();

	void SetText(platform::ui::Text* value) { text = value; }
	void SetTextCanvas(platform::ui::RectTransform* value) { textCanvas = value; }
	void SetTextCanvasCustomTag(std::string value) { textCanvasCustomTag = std::move(value); }
	/// The copy's text; nullptr before start.
	platform::ui::Text* Clone() const { return textClone.Get(); }

protected:
	void Start() override;
	void LateUpdate() override;
	void OnEnable() override { SetCloneActive(true); }
	void OnDisable() override { SetCloneActive(false); }
	void OnDestroy() override;

private:
	void SetCloneActive(bool active);

	platform::core::Handle<platform::ui::Text> text;
	platform::core::Handle<platform::ui::RectTransform> textCanvas;
	std::string textCanvasCustomTag;
	platform::core::Handle<platform::core::SceneObject> clone;
	platform::core::Handle<platform::ui::Text> textClone;
};

} // namespace Zarnok::UI
