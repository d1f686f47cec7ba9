/*
 * Keeps a sorted list of screen records and turns it into what the player sees. Showing a screen
 * picks a reusable record or builds an instance from a template, sends its event and sorts; hiding
 * and closing also end in a sort. The sort is the central step: it drops dead records, orders the
 * rest, sets sibling positions and spreads dialogs over the two canvases. Searches for the top
 * screen walk the list backwards and so rely on that order. Records hold handles, which read as
 * null once their object is destroyed, so they are tested before use.
 */
#include "ui/framework/ZarnokGui.h"

#include "platform/core/EngineObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "ui/framework/CanvasGroupFader.h"
#include "ui/framework/GenericRichMessageBoxScreen.h"
#include "ui/framework/GenericStatusMessage.h"
#include "ui/framework/IMessageBoxView.h"
#include "ui/framework/SpritesDatabase.h"

#include <algorithm>
#include <exception>

namespace Zarnok::UI
{
namespace
{

using platform::core::Component;
using platform::core::Log;
using platform::core::SceneObject;

bool IsFullScreenLayer(const GuiScreenType& layer)
{
	return layer.IsFullScreen();
}

bool IsDialogLayer(const GuiScreenType& layer)
{
	return layer == GuiScreenType::Dialog;
}

platform::core::Transform& TransformOf(platform::ui::Canvas& canvas)
{
	return canvas.GetTransform();
}

} // namespace

ZarnokGui::ZarnokGui() = default;
ZarnokGui::~ZarnokGui() = default;

CanvasGroupFader& ZarnokGui::MakeBackground() const
{
	if (!popUpBackgroundTemplate.empty())
	{
		if (const auto source =
		        platform::core::Resources::Load<platform::core::ObjectTemplate>(popUpBackgroundTemplate))
		{
			platform::core::SceneObject& made = platform::core::Instantiate(*source);
			if (auto* fader = made.GetComponent<CanvasGroupFader>())
			{
				return *fader;
			}
			// The instance has no fader, so it is destroyed before the built background replaces
			// it; otherwise it would stay behind as a stray object.
			platform::core::EngineObject::DestroyNow(made);
		}
		Log::Error("ZarnokGui: " + popUpBackgroundTemplate + " is no pop-up background; the built one is used");
	}
	return MakePopUpBackground(optionalPopUpBackgroundSetup);
}

void ZarnokGui::Awake()
{
	CanvasGroupFader& background = MakeBackground();
	// PopUpBackgroundInstance dereferences this handle without a test, so it may be called only
	// after this point.
	popUpBackground = &background;
	background.Object().GetTransform().SetParent(&TransformOf(MainCanvas()), false);
	SortScreens();
	// Target and current alpha are both zeroed so that the background starts out invisible rather
	// than fading from its initial alpha.
	background.SetTargetAlpha(0.0f);
	background.SetCurrentAlpha(0.0f);
}

void ZarnokGui::OnDestroy()
{
	// The canvases hold every screen and the background; they belong to this manager.
	for (platform::ui::Canvas* owned : {canvas.Get(), popUpCanvas.Get()})
	{
		// The pop-up canvas is null if no dialog ever needed it, and either canvas may already
		// have been destroyed.
		if (owned != nullptr)
		{
			platform::core::EngineObject::Destroy(owned->Object());
		}
	}
	screens.clear();
}

platform::ui::Canvas& ZarnokGui::MainCanvas()
{
	if (!canvas)
	{
		platform::ui::Canvas& made = CreateCanvas(canvasSetup);
		made.Object().SetName("ZarnokGui.Canvas");
		platform::core::EngineObject::KeepAcrossSceneLoads(made.Object());
		canvas = &made;
	}
	return *canvas;
}

platform::ui::Canvas& ZarnokGui::PopUpCanvas()
{
	if (!popUpCanvas)
	{
		CanvasSetup setup = canvasSetup;
		if (overrideSortingOrder)
		{
			// With a SortOrder of 100 the main canvas keeps 100 and this one gets 110; the change
			// is made on a copy, so canvasSetup is untouched.
			setup.SortOrder += 10;
		}
		platform::ui::Canvas& made = CreateCanvas(setup);
		made.Object().SetName("ZarnokGui.PopUpCanvas");
		platform::core::EngineObject::KeepAcrossSceneLoads(made.Object());
		popUpCanvas = &made;
	}
	return *popUpCanvas;
}

IGenericMessageBoxScreen* ZarnokGui::Show(const GenericMessageBoxDef& def)
{
	return GenericRichMessageBoxScreen::Show(*this, def);
}

IGenericStatusMessage* ZarnokGui::ShowStatusMessage(const GuiScreenType& layer)
{
	return Show<GenericStatusMessage>(layer, false);
}

void ZarnokGui::Close(IScreen* screen)
{
	// IScreen is a separate interface, so the cast crosses over to the component that implements
	// it. A null screen, or one that is no component, is ignored.
	if (auto* component = dynamic_cast<Component*>(screen))
	{
		Close(component->Object());
	}
}

ZarnokGui::GuiScreenData* ZarnokGui::ReusableRecord(std::string_view name, const GuiScreenType& layer)
{
	for (GuiScreenData& record : screens)
	{
		const SceneObject* object = record.ScreenObject.Get();
		// A layer without duplicates reuses its instance even while that is active. A layer with
		// duplicates reuses only a hidden one, so a second show during the first makes a new
		// instance. The record's present layer is not compared, so a reused screen can move to
		// another layer.
		if (object != nullptr && object->Name() == name && (!layer.AllowDuplicates() || !object->ActiveSelf()))
		{
			return &record;
		}
	}
	return nullptr;
}

SceneObject* ZarnokGui::ShowScreen(std::string_view templateName, const ScreenClass& screenClass,
                                   const GuiScreenType& layer, bool preload)
{
	Component* previous = TopScreen();
	// If the top full screen already has the requested class, it is returned as it is: no event,
	// no new serial number, no sort. The class decides here, not the template name.
	if (layer == GuiScreenType::Screen && previous != nullptr)
	{
		const GuiScreenData* top = FindRecord(previous->Object());
		if (top != nullptr && top->Class == screenClass)
		{
			return &previous->Object();
		}
	}
	// The template is checked before anything changes, so a missing one leaves the current screen shown.
	const GuiScreenData* candidate = ReusableRecord(templateName, layer);
	// On a layer that allows duplicates, ReusableRecord skips the previous screen while it is
	// active. It is about to be hidden and will match then, so no template is needed for it.
	const bool previousWillBeReused =
		previous != nullptr && layer.IsFullScreen() && previous->Object().Name() == templateName;
	std::shared_ptr<const platform::core::ObjectTemplate> source;
	if (candidate == nullptr && !previousWillBeReused)
	{
		source = platform::core::Resources::Load<platform::core::ObjectTemplate>(std::string(TemplateFolder) +
		                                                                         std::string(templateName));
		if (!source)
		{
			Log::Error("Cannot find screen " + std::string(templateName));
			return nullptr;
		}
	}
	if (layer.IsFullScreen() && previous != nullptr)
	{
		Hide(previous->Object(), preload);
	}
	SceneObject* shown = nullptr;
	// Searched again because the hide above changes which instances are active and sorts the
	// vector, so the earlier candidate pointer may now point at another record.
	if (GuiScreenData* reused = ReusableRecord(templateName, layer))
	{
		// The record keeps the layer's address, not a copy, so callers must pass a layer object
		// that outlives the record.
		reused->Type = &layer;
		// The new number makes a reused screen the newest of its layer: with records 3 and 7 and
		// the counter at 7, reusing 3 turns it into 8.
		reused->SerialNumber = ++serialNumberCounter;
		shown = reused->ScreenObject.Get();
		shown->SetActive(true);
	}
	else
	{
		shown = MakeScreen(templateName, screenClass, layer);
		if (shown == nullptr)
		{
			SortScreens();
			return nullptr;
		}
	}
	Send(*shown, preload ? ScreenEvent::ShowPreload : ScreenEvent::Show);
	// A reused dialog may still hang under the pop-up canvas from its last showing. It returns to
	// the main canvas first, and the sort then moves it again if it is the top dialog.
	shown->GetTransform().SetParent(&TransformOf(MainCanvas()), false);
	SortScreens();
	if (layer.IsFullScreen())
	{
		OnChangeScreen.Raise(previous, screenClass.FindOn(*shown));
		// Listeners of the event may have shown, hidden or closed screens, so the order is
		// established once more after them.
		SortScreens();
	}
	return shown;
}

SceneObject* ZarnokGui::MakeScreen(std::string_view templateName, const ScreenClass& screenClass,
                                   const GuiScreenType& layer)
{
	const std::string path = std::string(TemplateFolder) + std::string(templateName);
	const auto source = platform::core::Resources::Load<platform::core::ObjectTemplate>(path);
	if (!source)
	{
		Log::Error("Cannot find screen " + std::string(templateName));
		return nullptr;
	}
	SceneObject& made = platform::core::Instantiate(*source, &TransformOf(MainCanvas()), false);
	// ReusableRecord compares object names with template names, so an instance renamed later would
	// no longer be found for reuse.
	made.SetName(templateName);
	Component* screen = screenClass.FindOn(made);
	if (screen == nullptr)
	{
		Log::Error("Screen " + std::string(templateName) + " has no " + screenClass.Name + " component");
		platform::core::EngineObject::DestroyNow(made);
		return nullptr;
	}
	PrepareTexts(made);
	// The record goes to the end regardless of its layer; the list is out of order until the
	// caller sorts.
	screens.push_back({std::string(templateName), &layer, screenClass, &made, screen, ++serialNumberCounter});
	return &made;
}

void ZarnokGui::PrepareTexts(SceneObject& object) const
{
	for (platform::ui::Text* text : object.GetComponentsInChildren<platform::ui::Text>(true))
	{
		if (!text->GetFont())
		{
			text->SetFont(defaultFont);
		}
		if (sprites != nullptr)
		{
			// The callback captures the database pointer itself, so a later SetSprites does not
			// reach texts already prepared; they keep the old database until they are prepared
			// again.
			text->SetSpriteAspect([database = sprites](std::string_view name)
			                      { return database->Lookup().Aspect(name); });
		}
	}
}

Component* ZarnokGui::Find(std::string_view name) const
{
	for (const GuiScreenData& record : screens)
	{
		// Hidden screens match too, and among several instances the first in sorted order wins,
		// not the newest.
		if (record.Name == name)
		{
			return record.Screen.Get();
		}
	}
	return nullptr;
}

void ZarnokGui::Hide(SceneObject& screen, bool preload)
{
	Send(screen, preload ? ScreenEvent::HidePreload : ScreenEvent::Hide);
	screen.SetActive(false);
	SortScreens();
}

void ZarnokGui::Close(SceneObject& screen)
{
	const auto found =
		std::find_if(screens.begin(), screens.end(),
	                 [&screen](const GuiScreenData& record) { return record.ScreenObject.Get() == &screen; });
	if (found != screens.end())
	{
		// The record goes before the event is sent, so a hook that closes the same screen again
		// finds nothing and cannot recurse. An object without a record is neither notified nor
		// destroyed.
		screens.erase(found);
		Send(screen, ScreenEvent::Close);
		platform::core::EngineObject::DestroyNow(screen);
	}
	SortScreens();
}

void ZarnokGui::CloseAllWindows()
{
	// Close erases from screens and sorts it, which would invalidate a loop over the vector
	// itself. Handles are copied instead of pointers because closing one screen can destroy
	// another, whose handle then reads as null.
	std::vector<platform::core::Handle<SceneObject>> objects;
	for (const GuiScreenData& record : screens)
	{
		objects.push_back(record.ScreenObject);
	}
	for (const platform::core::Handle<SceneObject>& handle : objects)
	{
		SceneObject* object = handle.Get();
		if (object == nullptr)
		{
			continue;
		}
		if (const IMessageBoxView* view = object->GetComponent<IMessageBoxView>(); view != nullptr && view->CantClose())
		{
			Log::Warning("ZarnokGui: " + object->Name() + " cannot be closed and stays open");
			continue;
		}
		Close(*object);
	}
}

const ZarnokGui::GuiScreenData* ZarnokGui::TopRecord(bool (*onLayer)(const GuiScreenType&)) const
{
	// The list is sorted upwards, so the first match from the back is the topmost record, with a
	// focused one ahead of the rest.
	for (auto record = screens.rbegin(); record != screens.rend(); ++record)
	{
		const SceneObject* object = record->ScreenObject.Get();
		if (object != nullptr && onLayer(*record->Type) && object->ActiveSelf())
		{
			return &*record;
		}
	}
	return nullptr;
}

Component* ZarnokGui::TopScreen() const
{
	const GuiScreenData* record = TopRecord(IsFullScreenLayer);
	return record != nullptr ? record->Screen.Get() : nullptr;
}

Component* ZarnokGui::TopDialog() const
{
	for (auto record = screens.rbegin(); record != screens.rend(); ++record)
	{
		const SceneObject* object = record->ScreenObject.Get();
		// This asks for activity in the whole hierarchy, while AnyVisibleDialog asks only about
		// the object itself. A dialog under an inactive parent therefore counts there but is not
		// returned here.
		if (object != nullptr && *record->Type == GuiScreenType::Dialog && object->ActiveInHierarchy())
		{
			return record->Screen.Get();
		}
	}
	return nullptr;
}

Component* ZarnokGui::TopScreenOfType(const GuiScreenType& layer) const
{
	for (auto record = screens.rbegin(); record != screens.rend(); ++record)
	{
		const SceneObject* object = record->ScreenObject.Get();
		if (object != nullptr && *record->Type == layer && object->ActiveSelf())
		{
			return record->Screen.Get();
		}
	}
	return nullptr;
}

bool ZarnokGui::AnyVisibleDialog() const
{
	return TopRecord(IsDialogLayer) != nullptr;
}

bool ZarnokGui::IsLoading() const
{
	return TopScreenOfType(GuiScreenType::Loading) != nullptr;
}

void ZarnokGui::Focus(SceneObject& screen)
{
	focusedScreen = &screen;
	SortScreens();
}

void ZarnokGui::ResetFocusScreen(bool sort)
{
	focusedScreen = nullptr;
	if (sort)
	{
		SortScreens();
	}
}

ZarnokGui::GuiScreenData* ZarnokGui::FindRecord(const SceneObject& screen)
{
	for (GuiScreenData& record : screens)
	{
		if (record.ScreenObject.Get() == &screen)
		{
			return &record;
		}
	}
	return nullptr;
}

void ZarnokGui::Send(SceneObject& screen, ScreenEvent screenEvent)
{
	// The hook is optional; screens without an IScreen component still raise the manager's event.
	if (IScreen* hook = screen.GetComponent<IScreen>())
	{
		hook->OnScreenEvent(screenEvent);
	}
	OnScreenEvent.Raise(screen, screenEvent);
}

void ZarnokGui::SortScreens()
{
	try
	{
		SortScreensUnguarded();
	}
	catch (const std::exception& error)
	{
		// A standard exception ends the sort at that point but goes no further, so the show, hide
		// or close that asked for it still completes.
		Log::Error(std::string("Unable to sort screens: ") + error.what());
	}
}

void ZarnokGui::SortScreensUnguarded()
{
	// Screens destroyed by others leave no record behind.
	std::erase_if(screens, [](const GuiScreenData& record) { return !record.ScreenObject; });
	// A strict weak ordering: the focused record after every other one, then by layer, then by serial number.
	const SceneObject* focused = focusedScreen.Get();
	std::stable_sort(screens.begin(), screens.end(),
	                 [focused](const GuiScreenData& a, const GuiScreenData& b)
	                 {
						 // Take A on layer order 1 with serial 9, B on order 5 with serial 2, and
						 // a focused C on order 1 with serial 3. The result is A, B, C: B follows
						 // A by layer despite its lower serial, and focus puts C last.
						 const bool aFocused = focused != nullptr && a.ScreenObject.Get() == focused;
						 const bool bFocused = focused != nullptr && b.ScreenObject.Get() == focused;
						 if (aFocused != bFocused)
						 {
							 return bFocused;
						 }
						 if (a.Type != b.Type)
						 {
							 return a.Type->Order() < b.Type->Order();
						 }
						 return a.SerialNumber < b.SerialNumber;
					 });
	for (std::size_t i = 0; i < screens.size(); ++i)
	{
		SceneObject* object = screens[i].ScreenObject.Get();
		if (object != nullptr && object->ActiveSelf() && object->Parent() != nullptr)
		{
			// The index is the position among all records, hidden ones included, so with the
			// middle of three hidden the others get 0 and 2.
			object->GetTransform().SetSiblingIndex(static_cast<int>(i));
		}
	}
	CanvasGroupFader* background = popUpBackground.Get();
	std::vector<SceneObject*> dialogs;
	for (const GuiScreenData& record : screens)
	{
		SceneObject* object = record.ScreenObject.Get();
		if (object != nullptr && *record.Type == GuiScreenType::Dialog && object->ActiveSelf())
		{
			dialogs.push_back(object);
		}
	}
	if (dialogs.empty())
	{
		if (background != nullptr)
		{
			// Without dialogs the background moves behind its siblings and fades out. Returning
			// here also means the pop-up canvas is not made by a sort until a dialog is active.
			background->GetTransform().SetSiblingIndex(0);
			background->SetTargetAlpha(0.0f);
		}
		return;
	}
	platform::core::Transform& main = TransformOf(MainCanvas());
	platform::core::Transform& popUp = TransformOf(PopUpCanvas());
	// All dialogs but the last go to the main canvas: of D1, D2 and D3, the first two move there
	// and D3 is left for the pop-up canvas. This also brings back a dialog that was on top before
	// a newer one opened.
	for (std::size_t i = 0; i + 1 < dialogs.size(); ++i)
	{
		dialogs[i]->GetTransform().SetParent(&main, false);
	}
	if (Component* top = TopDialog())
	{
		top->GetTransform().SetParent(&popUp, false);
		top->GetTransform().SetAsLastSibling();
	}
	// Placed after the dialog, so that a tooltip becomes the last sibling and lies above it.
	if (Component* tooltip = TopScreenOfType(GuiScreenType::Tooltip))
	{
		tooltip->GetTransform().SetParent(&popUp, false);
		tooltip->GetTransform().SetAsLastSibling();
	}
	if (background != nullptr)
	{
		// Last on the main canvas, the background covers the screens and older dialogs there but
		// not the top dialog, which is on the other canvas.
		background->GetTransform().SetAsLastSibling();
		background->SetActive(true);
	}
}

} // namespace Zarnok::UI
