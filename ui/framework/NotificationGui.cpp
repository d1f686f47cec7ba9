/*
 * Queues notification screens by class and activates them in turn. Show creates a screen inactive
 * and queues it; ShowNext moves the front screen of a class into activeScreen; Close clears
 * activeScreen or removes the waiting entry, destroys the object and calls ShowNext again. A class
 * keeps its entry in queues, even an empty one, while its last screen is shown, and loses it once
 * ShowNext finds nothing left there.
 */
#include "ui/framework/NotificationGui.h"

#include "platform/core/EngineObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/CanvasGroupFader.h"
#include "ui/framework/ZarnokGui.h"

#include <algorithm>

namespace Zarnok::UI
{

void NotificationGui::Awake()
{
	// A manager given through SetGui before waking is kept.
	if (gui == nullptr)
	{
		gui = DependencyInjectionCore::ContainerHolder::Container().Resolve<ZarnokGui>().get();
	}
}

NotificationGui::Queue* NotificationGui::QueueOf(const ScreenClass& screenClass)
{
	for (auto& [queuedClass, queue] : queues)
	{
		if (queuedClass == screenClass)
		{
			return &queue;
		}
	}
	return nullptr;
}

std::vector<platform::core::SceneObject*> NotificationGui::Queued(const ScreenClass& screenClass) const
{
	std::vector<platform::core::SceneObject*> found;
	for (const auto& [queuedClass, queue] : queues)
	{
		if (!(queuedClass == screenClass))
		{
			continue;
		}
		for (const platform::core::Handle<platform::core::SceneObject>& waiting : queue)
		{
			if (platform::core::SceneObject* object = waiting.Get())
			{
				found.push_back(object);
			}
		}
		if (platform::core::SceneObject* shown = activeScreen.Get(); shown != nullptr && screenClass.FindOn(*shown))
		{
			found.push_back(shown);
		}
	}
	return found;
}

platform::core::SceneObject* NotificationGui::Show(const ScreenClass& screenClass)
{
	if (gui == nullptr)
	{
		platform::core::Log::Error("NotificationGui: no screen manager");
		return nullptr;
	}
	const auto source = platform::core::Resources::Load<platform::core::ObjectTemplate>(
		std::string(ZarnokGui::TemplateFolder) + screenClass.Name);
	if (!source)
	{
		platform::core::Log::Error("Cannot find screen " + screenClass.Name);
		return nullptr;
	}
	platform::core::SceneObject& screen =
		platform::core::Instantiate(*source, &gui->PopUpCanvas().GetTransform(), false);
	screen.SetName(screenClass.Name);
	if (screenClass.FindOn(screen) == nullptr)
	{
		platform::core::Log::Error("Screen " + screenClass.Name + " has no " + screenClass.Name + " component");
		platform::core::EngineObject::DestroyNow(screen);
		return nullptr;
	}
	screen.SetActive(false);
	// With an existing queue the new screen just joins the end and is reached by a later ShowNext.
	// A new queue calls ShowNext at once, which returns early while another screen is up.
	if (Queue* queue = QueueOf(screenClass))
	{
		queue->push_back(&screen);
	}
	else
	{
		queues.emplace_back(screenClass, Queue{&screen});
		ShowNext(screenClass);
	}
	return &screen;
}

void NotificationGui::ShowNext(const ScreenClass& screenClass)
{
	// One at a time: a queue left empty by closing waiting screens goes once the shown one closes.
	if (activeScreen)
	{
		return;
	}
	Queue* queue = QueueOf(screenClass);
	if (queue != nullptr && !queue->empty())
	{
		// Waiting screens destroyed elsewhere are skipped.
		while (!queue->empty() && !queue->front())
		{
			queue->pop_front();
		}
		if (!queue->empty())
		{
			// The reference is to the screen object, so it stays good after pop_front removes the
			// handle.
			platform::core::SceneObject& next = *queue->front();
			queue->pop_front();
			activeScreen = &next;
			next.SetActive(true);
			next.GetTransform().SetAsLastSibling();
			CanvasGroupFader& background = gui->PopUpBackgroundInstance();
			background.SetActive(true);
			background.GetTransform().SetAsLastSibling();
			return;
		}
	}
	if (queue != nullptr)
	{
		// This destroys the element that queue points to, so queue must not be dereferenced from
		// here on.
		std::erase_if(queues, [&screenClass](const auto& entry) { return entry.first == screenClass; });
		CanvasGroupFader& background = gui->PopUpBackgroundInstance();
		background.SetTargetAlpha(0.0f);
		background.GetTransform().SetSiblingIndex(0);
	}
	if (!queues.empty())
	{
		// Copied, because the nested call may erase this entry while still using its class. Each
		// nested call either shows a screen or removes one class, so the recursion ends. If A's
		// last screen closes while B waits, A's entry goes first and then B's front screen is
		// shown.
		const ScreenClass first = queues.front().first;
		ShowNext(first);
	}
}

void NotificationGui::Close(const ScreenClass& screenClass, platform::core::SceneObject& screen)
{
	// activeScreen must be empty before ShowNext runs, or nothing would follow. Closing a waiting
	// screen leaves the shown one up.
	if (activeScreen.Get() == &screen)
	{
		activeScreen = nullptr;
	}
	else if (Queue* queue = QueueOf(screenClass))
	{
		std::erase_if(*queue, [&screen](const auto& waiting) { return waiting.Get() == &screen; });
	}
	platform::core::EngineObject::DestroyNow(screen);
	ShowNext(screenClass);
}

} // namespace Zarnok::UI
