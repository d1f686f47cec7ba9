#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "ui/meta/bestiary/MonsterPreview.h"

#include <memory>

namespace platform::ui
{
class Image;
class RawImage;
class Text;
} // namespace platform::ui

namespace TavrikLib::SharedLogic::Modules
{
class BestiaryModule;
}

namespace TavrikLib::Localization
{
class ILocalization;
}

namespace Zarnok::UI
{

class NewButton;

/// One monster's card in the bestiary: a small 3D preview of the monster (a silhouette with a lock while it is
/// unexplored), its name, a mark while it is new and one once all its parts are collected. A tap raises
/// ClickEvent and hides the new mark. Main thread.
class MonsterWidget final : public platform::core::Component
{
public:
	/// The raw image the card's 3D preview draws into (the preview is made on its object when the card wakes).
	platform::core::Handle<platform::ui::RawImage> previewImage;
	platform::core::Handle<platform::ui::Text> nameText;
	platform::core::Handle<platform::core::SceneObject> selectionObject;
	platform::core::Handle<NewButton> button;
	platform::core::Handle<platform::ui::Image> backgroundImage;
	platform::core::Handle<platform::core::SceneObject> lockObject;
	platform::core::Handle<platform::core::SceneObject> allPartsObject;
	platform::core::Handle<platform::core::SceneObject> newObject;
	platform::math::Color exploredBackgroundColor = platform::math::Color::White();
	platform::math::Color unexploredBackgroundColor = platform::math::Color::White();
	/// The silhouette's flat colour.
	platform::math::Color unexploredFillColor = platform::math::Color::Black();

	Event<MonsterWidget*> ClickEvent;

	/// Shows the monster framed by cameraSettings, as explored or as a silhouette.
	void Setup(const Zarnok::UnitDef& unitDef, const PreviewSettings& cameraSettings, bool explored);
	void DisplaySelected(bool selected);
	/// Raises ClickEvent with this card and hides the new mark.
	void ThrowClickEvent();

	const Zarnok::UnitDef* UnitDef() const { return unitDef; }
	bool Explored() const { return explored; }
	UI3DImage* Preview() const { return preview.Get(); }
	/// The model the preview shows; nullptr before Setup or without a model.
	platform::core::SceneObject* Model() const { return model.Model(); }

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	/// Resolves the services and makes the preview, once: the screen sets cards up before they wake.
	void Inject();

	std::shared_ptr<TavrikLib::Localization::ILocalization> localization;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::BestiaryModule> bestiary;
	std::shared_ptr<const Zarnok::Definitions> definitions;
	std::shared_ptr<platform::render::Material> fill;
	platform::core::Handle<UI3DImage> preview;
	MonsterPreview model;
	const Zarnok::UnitDef* unitDef = nullptr;
	bool explored = false;
	bool dependenciesResolved = false;
};

} // namespace Zarnok::UI
