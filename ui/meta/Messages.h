#pragma once

#include <functional>
#include <memory>

namespace TavrikLib::Localization
{
class ILocalization;
}

namespace Zarnok::UI
{

class IGenericMessageBoxScreen;
class IGui;

/// The game's standard confirmation dialogs, with localised texts, shown through the screen manager.
class Messages
{
public:
	Messages(std::shared_ptr<IGui> screens, std::shared_ptr<TavrikLib::Localization::ILocalization> texts);

	/// "Leave the raid?": the confirm button runs yes, "Return" only closes.
	IGenericMessageBoxScreen* QuitRaid(std::function<void()> yes);
	/// "Leave the game?": the confirm button runs yes, "Return" only closes.
	IGenericMessageBoxScreen* QuitApp(std::function<void()> yes);

private:
	IGenericMessageBoxScreen* Confirm(const char* caption, const char* warning, const char* confirm,
	                                  std::function<void()> yes);

	std::shared_ptr<IGui> gui;
	std::shared_ptr<TavrikLib::Localization::ILocalization> loc;
};

} // namespace Zarnok::UI
