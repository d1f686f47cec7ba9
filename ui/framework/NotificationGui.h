#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "ui/framework/ScreenClass.h"

#include <deque>
#include <utility>
#include <vector>

namespace Zarnok::UI
{

class ZarnokGui;

/// Shows notification screens (rewards, announcements) strictly one at a time on the screen manager's pop-up
/// canvas, over its faded-in pop-up background. Each request makes a new screen from "Screens/<class name>",
/// hidden, queued under its class; closing the shown one shows the next of that class, then the first queued
/// class in the order the classes first queued. Closing a waiting one destroys it and takes it out of its queue.
/// Placed in a scene or template where wanted; it takes the manager from the root container when it wakes.
/// Main thread.
class NotificationGui final : public platform::core::Component
{
public:
	/// The manager it shows on. [Limit: outlives this component or is reset first]
	void SetGui(ZarnokGui* manager) { gui = manager; }

	/// The new screen's object, or null (logged "Cannot find screen <name>", nothing queued) when the template is
	/// missing or lacks the class.
	platform::core::SceneObject* Show(const ScreenClass& screenClass);
	template <class T>
	T* Show()
	{
		platform::core::SceneObject* object = Show(ScreenClass::Of<T>());
		return object != nullptr ? object->GetComponent<T>() : nullptr;
	}
	/// Closes a shown or waiting notification of class T; then shows what comes next.
	template <class T>
	void Close(T& screen)
	{
		Close(ScreenClass::Of<T>(), screen.Object());
	}
	void Close(const ScreenClass& screenClass, platform::core::SceneObject& screen);
	/// The T of every waiting notification of T that still exists, in queue order, then the shown one's when it
	/// is a T; empty when T has no queue.
	template <class T>
	std::vector<T*> GetQueued() const
	{
		std::vector<T*> found;
		for (platform::core::SceneObject* object : Queued(ScreenClass::Of<T>()))
		{
			if (T* screen = object->GetComponent<T>())
			{
				found.push_back(screen);
			}
		}
		return found;
	}
	/// Shows the next waiting notification (of screenClass first) when none is shown; fades the background out
	/// when screenClass's queue ran empty.
	void ShowNext(const ScreenClass& screenClass);

protected:
	void Awake() override;

private:
	using Queue = std::deque<platform::core::Handle<platform::core::SceneObject>>;

	Queue* QueueOf(const ScreenClass& screenClass);
	std::vector<platform::core::SceneObject*> Queued(const ScreenClass& screenClass) const;

	ZarnokGui* gui = nullptr;
	/// Queues by class, in the order the classes first queued.
	std::vector<std::pair<ScreenClass, Queue>> queues;
	platform::core::Handle<platform::core::SceneObject> activeScreen;
};

} // namespace Zarnok::UI
