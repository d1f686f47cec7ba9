/*
 * Turns a window type into its template through a cache keyed by type name, loading from resources
 * on a miss. The cache holds the ownership behind the raw pointers it returns, and Awake empties
 * it.
 */
#include "ui/framework/widgets/WindowsManager.h"

#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"

namespace Zarnok::UI
{

const platform::core::ObjectTemplate* WindowsManager::GetWindowTemplate(const OlvernLib::UI::WindowType& type)
{
	if (const auto cached = windowTemplates.find(type.name); cached != windowTemplates.end())
	{
		return cached->second.get();
	}
	// An empty name skips the load and takes the error path.
	std::shared_ptr<const platform::core::ObjectTemplate> loaded =
		type.name.empty() ? nullptr
		                  : platform::core::Resources::Load<platform::core::ObjectTemplate>(
								std::string(WindowsFolder) + "/" + type.name);
	if (!loaded)
	{
		platform::core::Log::Error("WindowsManager: the template of window " + type.name + " was not found (" +
		                           WindowsFolder + "/" + type.name + ")");
		// Failures are not cached, so the next request tries the load again.
		return nullptr;
	}
	return windowTemplates.emplace(type.name, std::move(loaded)).first->second.get();
}

void WindowsManager::Awake()
{
	OlvernLib::UI::WindowsManager::Awake();
	windowTemplates.clear();
	windowTemplates.reserve(4);
}

} // namespace Zarnok::UI
