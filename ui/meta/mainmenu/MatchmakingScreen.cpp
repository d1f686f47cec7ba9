/*
 * Lets the player choose a map and start or cancel matchmaking for it. The shared state is
 * selectedMapId, taken from the remembered preference on enable and then changed by the map
 * widgets. The map's texts and picture depend on that id alone and are redrawn when it changes.
 * The controls also depend on the network, the map lock and radiation, so events from the network
 * and radiation modules redraw them as well. StateOf reduces these inputs to a single state, from
 * which UpdateControlsDisplay decides what is visible.
 */
#include "ui/meta/mainmenu/MatchmakingScreen.h"

#include "match/net/NetworkManager.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/modules/ProgressionModule.h"
#include "shared_logic/modules/RadiationModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/toolkit/RichTextUtils.h"
#include "ui/framework/widgets/LocalizeRichText.h"
#include "ui/meta/MapsDesignsContainer.h"
#include "ui/meta/NavigationButtons.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/TextColorsDesignsContainer.h"
#include "ui/meta/mainmenu/MatchmakingMapWidget.h"

#include <string_view>

namespace Zarnok::UI
{
namespace
{

using platform::runtime::BindMethod;

// The order must follow the numeric values of the difficulty enum, because NameOf uses the value
// as an index: 1 gives "Challenging". The names also end up in localisation keys, so they are not
// free text.
constexpr std::string_view DifficultyNames[] = {"Casual", "Challenging", "Extreme"};
// Indexed by the bounty value in the same way, so 2 gives "Plentiful".
constexpr std::string_view BountyNames[] = {"Minimal", "Worthy", "Plentiful"};

void SetShown(const platform::core::Handle<platform::core::SceneObject>& object, bool shown)
{
	if (object)
	{
		object->SetActive(shown);
	}
}

// A template because the buttons are handles to components, whose scene object has to be reached
// before it can be hidden.
template <class Handle>
void SetShownObjectOf(const Handle& component, bool shown)
{
	if (component)
	{
		component->Object().SetActive(shown);
	}
}

void SetKey(const platform::core::Handle<LocalizeRichText>& localizer, std::string key)
{
	if (localizer)
	{
		localizer->SetKey(std::move(key));
	}
}

void SetColor(const platform::core::Handle<platform::ui::Text>& text, const platform::math::Color& color)
{
	if (text)
	{
		text->SetColor(color);
	}
}

template <class Names, class Enum>
std::string_view NameOf(const Names& names, Enum value)
{
	// A negative value becomes a very large index, so one comparison rejects both ends. With three
	// names, index 3 gives an empty view.
	const auto index = static_cast<std::size_t>(value);
	return index < std::size(names) ? names[index] : std::string_view();
}

} // namespace

// The order of the checks is the priority. Running matchmaking comes first, so the cancel button
// stays visible even if radiation or the lock changes meanwhile. A missing progression module
// counts as a locked map and a missing radiation module as high radiation, so neither case offers
// deployment.
MatchmakingScreen::ControlsDisplayState MatchmakingScreen::StateOf(const std::string& mapId) const
{
	if (network != nullptr && network->MatchmakingIsRunning())
	{
		return ControlsDisplayState::MatchmakingIsRunning;
	}
	if (progression == nullptr || progression->GetMapLockState(mapId))
	{
		return ControlsDisplayState::AccessRestricted;
	}
	return radiation != nullptr && radiation->CanDeploy(mapId) ? ControlsDisplayState::CanDeploy
	                                                           : ControlsDisplayState::HighRadiation;
}

void MatchmakingScreen::OnClickDeploy()
{
	if (network != nullptr)
	{
		network->RunDefaultMatchmaking(selectedMapId);
	}
}

// Bound to the cancel button and also to the back button, so going back cancels matchmaking too.
void MatchmakingScreen::OnClickCancel()
{
	if (network != nullptr)
	{
		network->CancelDefaultMatchmaking();
	}
}

void MatchmakingScreen::OnMapWidgetSelected(MatchmakingMapWidget* widget)
{
	std::string mapId;
	// The widget reports only itself, so its map id is looked up in the config list.
	for (const WidgetConfig& config : widgetsConfigs)
	{
		if (config.Widget() == widget)
		{
			mapId = config.mapId;
			break;
		}
	}
	// Only an unlocked map that differs from the remembered one is stored. Looking at a locked map
	// keeps the old preference, and choosing the same map again sends no command.
	if (progression != nullptr && !progression->GetMapLockState(mapId) &&
	    mapId != progression->PrefferedMapId().value_or(""))
	{
		SharedLogicCommand::ProgressionModule::RememberMapSelection(std::optional<std::string>(mapId));
	}
	// A locked map still becomes the selection: its description is shown, and the controls switch
	// to the access warning.
	selectedMapId = mapId;
	UpdateContentDisplay(selectedMapId);
	UpdateControlsDisplay(selectedMapId);
}

void MatchmakingScreen::OnMatchmakingRunStatusChanged(bool isRunning)
{
	UpdateControlsDisplay(selectedMapId);
	// The back button is hidden while matchmaking runs, leaving the cancel button on this screen,
	// and returns when it stops.
	if (BackButton* back = BackButton::Instance())
	{
		if (isRunning)
		{
			back->Hide();
		}
		else
		{
			back->Show();
		}
	}
}

// The passed value is not needed, as StateOf asks the radiation module about the selected map
// again.
void MatchmakingScreen::OnRadiationChanged(int32_t /*radiationValue*/)
{
	UpdateControlsDisplay(selectedMapId);
}

void MatchmakingScreen::UpdateWidgetsDisplay()
{
	for (const WidgetConfig& config : widgetsConfigs)
	{
		if (MatchmakingMapWidget* widget = config.Widget())
		{
			// Without the progression module every map is marked as locked, which agrees with
			// StateOf.
			widget->SetLockerState(progression == nullptr || progression->GetMapLockState(config.mapId));
		}
	}
}

void MatchmakingScreen::UpdateContentDisplay(const std::string& mapId)
{
	if (mapsDesigns == nullptr)
	{
		return;
	}
	const MapDesign& design = mapsDesigns->GetDesign(mapId);
	SetKey(nameLocalizer, design.nameLocKey);
	SetKey(descriptionLocalizer, design.descriptionLocKey);
	if (previewImage)
	{
		previewImage->SetSprite(GetSprite(design.previewSprite));
	}
	// A difficulty value of 2 gives the key "Difficulty/Extreme", which the localizer turns into
	// text.
	SetKey(difficultyValueLocalizer, "Difficulty/" + std::string(NameOf(DifficultyNames, design.difficulty)));
	SetKey(bountyValueLocalizer, "Bounty/" + std::string(NameOf(BountyNames, design.bounty)));
	if (textDesigns != nullptr)
	{
		SetColor(difficultyValueText, textDesigns->GetTextColor(design.difficulty));
		SetColor(bountyValueText, textDesigns->GetTextColor(design.bounty));
	}
}

void MatchmakingScreen::UpdateControlsDisplay(const std::string& mapId)
{
	using State = ControlsDisplayState;
	// Worked out once, so all the groups below are set from the same state and cannot contradict
	// each other.
	const State state = StateOf(mapId);
	SetShownObjectOf(deployButton, state == State::CanDeploy);
	SetShownObjectOf(cancelButton, state == State::MatchmakingIsRunning);
	SetShown(radiationWarningObject, state == State::HighRadiation);
	// Hidden only for a locked map; it stays visible while matchmaking runs and when radiation is
	// too high.
	SetShown(radiationMeterObject, state != State::AccessRestricted);
	SetShown(accessWarningObject, state == State::AccessRestricted);
	SetShown(matchmakingInfoGroup, state == State::MatchmakingIsRunning);
	// Hiding the map list during matchmaking keeps the player from choosing another map there.
	SetShown(widgetsGroup, state != State::MatchmakingIsRunning);
	SetShown(backgroupTintObject, state == State::MatchmakingIsRunning);
	if (state == State::CanDeploy && deployButtonText)
	{
		// The definition is looked up only in the CanDeploy state, after the map has passed the
		// lock and radiation checks. A rise of 15 without localisation gives "Deploy 15" followed
		// by the radiation sprite.
		const int32_t rise = mapDefs != nullptr ? mapDefs->MapDefDict.At(mapId)->RadiationRise : 0;
		const std::string deploy = loc != nullptr ? loc->Get("Deploy") : std::string("Deploy");
		deployButtonText->SetText(deploy + " " + std::to_string(rise) +
		                          OlvernLib::UI::RichTextUtils::WrapInlineSprite("radiation"));
	}
}

void MatchmakingScreen::Awake()
{
	AScreen::Awake();
	namespace M = TavrikLib::SharedLogic::Modules;
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	progression = container.Resolve<M::ProgressionModule>();
	radiation = container.Resolve<M::RadiationModule>();
	mapDefs = container.Resolve<Zarnok::Definitions>();
	network = container.Resolve<Networking::NetworkManager>();
	mapsDesigns = container.Resolve<MapsDesignsContainer>();
	textDesigns = container.Resolve<TextColorsDesignsContainer>();
	// The map toggles are one group, held by the map list.
	if (auto* group = widgetsGroup ? widgetsGroup->GetComponent<platform::ui::ToggleGroup>() : nullptr)
	{
		// Grouping is done in Awake so that it is in place before OnEnable switches on the
		// remembered map's toggle.
		for (const WidgetConfig& config : widgetsConfigs)
		{
			if (config.Widget() != nullptr && config.Widget()->Toggle() != nullptr)
			{
				config.Widget()->Toggle()->SetGroup(group);
			}
		}
	}
}

void MatchmakingScreen::OnEnable()
{
	AScreen::OnEnable();
	Listen(true);
	selectedMapId = progression != nullptr ? progression->PrefferedMapId().value_or("") : std::string();
	for (const WidgetConfig& config : widgetsConfigs)
	{
		MatchmakingMapWidget* widget = config.Widget();
		if (widget == nullptr)
		{
			continue;
		}
		if (config.mapId == selectedMapId && widget->Toggle() != nullptr)
		{
			// Set before this widget's handler is added, so restoring the selection does not come
			// back through OnMapWidgetSelected as a new choice. The updates after the loop draw
			// the result.
			widget->Toggle()->SetIsOn(true);
		}
		widget->onSelected.Add(BindMethod<&MatchmakingScreen::OnMapWidgetSelected>(this));
	}
	UpdateWidgetsDisplay();
	UpdateContentDisplay(selectedMapId);
	UpdateControlsDisplay(selectedMapId);
	// This event is reached through the class, not through an object the screen owns. OnDisable
	// must remove the handler, or going back elsewhere would still call this screen.
	BackButton::OnGoBack().Add(BindMethod<&MatchmakingScreen::OnClickCancel>(this));
}

void MatchmakingScreen::OnDisable()
{
	AScreen::OnDisable();
	Listen(false);
	for (const WidgetConfig& config : widgetsConfigs)
	{
		if (MatchmakingMapWidget* widget = config.Widget())
		{
			widget->onSelected.Remove(BindMethod<&MatchmakingScreen::OnMapWidgetSelected>(this));
		}
	}
	BackButton::OnGoBack().Remove(BindMethod<&MatchmakingScreen::OnClickCancel>(this));
}

// Adds or removes the button, network and radiation handlers in one place, so the two directions
// stay paired. Map widgets and the back button are handled in OnEnable and OnDisable.
void MatchmakingScreen::Listen(bool listen)
{
	const auto deploy = BindMethod<&MatchmakingScreen::OnClickDeploy>(this);
	const auto cancel = BindMethod<&MatchmakingScreen::OnClickCancel>(this);
	const auto runStatus = BindMethod<&MatchmakingScreen::OnMatchmakingRunStatusChanged>(this);
	const auto radiationChanged = BindMethod<&MatchmakingScreen::OnRadiationChanged>(this);
	for (const platform::core::Handle<NewButton>* button : {&deployButton, &cancelButton})
	{
		if (*button)
		{
			// The loop holds the addresses of the members themselves, so comparing addresses tells
			// which button it is at.
			const auto& handler = button == &deployButton ? deploy : cancel;
			listen ? (*button)->OnClick().AddListener(handler) : (void)(*button)->OnClick().RemoveListener(handler);
		}
	}
	if (network != nullptr)
	{
		listen ? network->onMatchmakingRunStatusChanged.Add(runStatus)
			   : (void)network->onMatchmakingRunStatusChanged.Remove(runStatus);
	}
	if (radiation != nullptr)
	{
		listen ? radiation->OnRadiationChanged.Subscribe(radiationChanged)
			   : radiation->OnRadiationChanged.Unsubscribe(radiationChanged);
	}
}

} // namespace Zarnok::UI
