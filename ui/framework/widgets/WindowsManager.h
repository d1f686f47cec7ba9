#pragma once

#include "ui/framework/toolkit/WindowsManager.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Zarnok::UI
{

/// The game's windows manager: the template of a window type is the resource "Windows/" + the type's simple name,
/// loaded once and cached.
class WindowsManager final : public OlvernLib::UI::WindowsManager
{
public:
	static constexpr const char* WindowsFolder = "Windows";

protected:
	/// The cached template; a missing one logs an error naming the type every time it is asked for.
	const platform::core::ObjectTemplate* GetWindowTemplate(const OlvernLib::UI::WindowType& type) override;
	void Awake() override;

private:
	std::unordered_map<std::string, std::shared_ptr<const platform::core::ObjectTemplate>> windowTemplates;
};

} // namespace Zarnok::UI
