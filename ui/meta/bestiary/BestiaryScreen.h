#pragma once

#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "ui/framework/toolkit/ChildComponentPool.h"
#include "ui/meta/AScreen.h"
#include "ui/meta/bestiary/MonsterPreview.h"

#include <memory>
#include <span>
#include <vector>

namespace platform::ui
{
class RawImage;
class Text;
} // namespace platform::ui

namespace TavrikLib::SharedLogic::Modules
{
class BestiaryModule;
class ItemsRoutingModule;
struct ItemAddResult;
} // namespace TavrikLib::SharedLogic::Modules

namespace Zarnok::UI
{

class MonsterPartWidget;
class MonsterPreviewSettingsConfig;
class MonsterWidget;
class NewButton;
class UI3DImageRotator;

/// The monsters of the game: a card per monster shown in the bestiary, in definition order, and the selected one
/// large in a view the player can turn, with its name, description, the maps it lives on and its parts (owned /
/// required). Monsters without any owned part are silhouettes with a lock. Selecting a new monster marks it seen;
/// a looted part of the selected monster updates it at once. Main thread.
class BestiaryScreen final : public AScreen
{
public:
	platform::core::Handle<MonsterWidget> monsterWidgetTemplate;
	platform::core::Handle<platform::core::SceneObject> monsterWidgetsHost;
	platform::core::Handle<platform::ui::Text> monsterNameText;
	platform::core::Handle<platform::ui::Text> descriptionText;
	platform::core::Handle<platform::ui::Text> habitatsText;
	/// The raw image of the large view (its 3D preview and rotator are made on its object on wake).
	platform::core::Handle<platform::ui::RawImage> previewImage;
	platform::core::Handle<platform::core::SceneObject> lockObject;
	platform::core::Handle<platform::core::SceneObject> exploredDescriptionState;
	platform::core::Handle<platform::core::SceneObject> unexploredDescriptionState;
	platform::core::Handle<MonsterPartWidget> partWidgetTemplate;
	platform::core::Handle<platform::core::SceneObject> partWidgetsHost;
	platform::core::Handle<platform::core::SceneObject> allPartsCollectedState;
	platform::core::Handle<platform::core::SceneObject> infoState;
	platform::core::Handle<NewButton> closeButton;
	/// The silhouette's flat colour in the large view.
	platform::math::Color unexploredFillColor = platform::math::Color::Black();
	/// Animate and turn unexplored monsters too.
	bool unexploredAnimation = false;
	bool unexploredRotation = false;
	/// Passive turning of the large view: degrees per second after the delay (seconds) without touch.
	float passiveRotateSpeed = 20.0f;
	float passiveRotationDelay = 3.0f;

	/// Rebuilds the cards and selects the first.
	void Refresh();
	/// Refresh (the texts follow a change of language).
	void Build() override;
	void SelectWidget(MonsterWidget* monsterWidget);

	std::span<MonsterWidget* const> Widgets() const { return widgets; }
	std::span<MonsterPartWidget* const> PartWidgets() const { return partWidgets; }
	MonsterWidget* SelectedWidget() const { return selectedWidget; }
	UI3DImage* LargeView() const { return largeView.Get(); }
	UI3DImageRotator* Rotator() const { return rotator.Get(); }
	/// The model of the large view; nullptr without one.
	platform::core::SceneObject* LargeModel() const { return largeModel.Model(); }
	bool AllExplored() const { return allExplored; }

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;
	void Update() override;

private:
	void SetupMonsterWidgets();
	void ReleaseMonsterWidgets();
	void Update3DPreview();
	void UpdatePartWidgets();
	void UpdateDescription();
	bool IsExplored(const Zarnok::UnitDef& unit) const;
	void OnItemAdded(TavrikLib::SharedLogic::Modules::ItemAddResult result);
	void OnClose();

	std::shared_ptr<TavrikLib::SharedLogic::Modules::BestiaryModule> bestiary;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::ItemsRoutingModule> items;
	std::shared_ptr<const Zarnok::Definitions> catalogue;
	std::shared_ptr<const MonsterPreviewSettingsConfig> widgetsPreviewsConfig;
	std::shared_ptr<const MonsterPreviewSettingsConfig> mainPreviewsConfig;
	std::shared_ptr<platform::render::Material> fill;
	std::unique_ptr<OlvernLib::UI::ChildComponentPool<MonsterWidget>> widgetsPool;
	std::unique_ptr<OlvernLib::UI::ChildComponentPool<MonsterPartWidget>> partWidgetsPool;
	std::vector<MonsterWidget*> widgets;
	std::vector<MonsterPartWidget*> partWidgets;
	platform::core::Handle<UI3DImage> largeView;
	platform::core::Handle<UI3DImageRotator> rotator;
	MonsterPreview largeModel;
	MonsterWidget* selectedWidget = nullptr;
	const Zarnok::UnitDef* selectedUnitDef = nullptr;
	bool allExplored = false;
};

} // namespace Zarnok::UI
