/*
 * Gives the back and close buttons one shared event per kind, so listeners need no button object,
 * and keeps a single back button alive.
 */
#include "ui/meta/NavigationButtons.h"

#include "platform/core/EngineObject.h"
#include "platform/core/SceneObject.h"

namespace Zarnok::UI
{

Event<>& BackButton::OnGoBack()
{
	static Event<> event;
	return event;
}

void BackButton::Awake()
{
	if (instance != nullptr && instance != this)
	{
		platform::core::EngineObject::Destroy(Object());
		return;
	}
	instance = this;
	platform::core::EngineObject::KeepAcrossSceneLoads(Object());
}

void BackButton::OnDestroy()
{
	// A duplicate removed in Awake must not clear the surviving button's pointer.
	if (instance == this)
	{
		instance = nullptr;
	}
}

void BackButton::Show()
{
	Object().SetActive(true);
}

void BackButton::Hide()
{
	Object().SetActive(false);
}

Event<>& CloseButton::OnClose()
{
	static Event<> event;
	return event;
}

} // namespace Zarnok::UI
