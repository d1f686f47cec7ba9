#include "ui/meta/Messages.h"

#include "shared_logic/engine/ILocalization.h"
#include "ui/framework/IGui.h"

#include <string>

namespace Zarnok::UI
{

Messages::Messages(std::shared_ptr<IGui> screens, std::shared_ptr<TavrikLib::Localization::ILocalization> texts)
	: gui(std::move(screens)), loc(std::move(texts))
{
}

IGenericMessageBoxScreen* Messages::QuitRaid(std::function<void()> yes)
{
	return Confirm("LeaveRaid_Caption", "LeaveRaid_Warning", "LeaveRaid_ButtonLabel", std::move(yes));
}

IGenericMessageBoxScreen* Messages::QuitApp(std::function<void()> yes)
{
	return Confirm("LeaveApp_Caption", "LeaveApp_Warning", "EndGame/Leave", std::move(yes));
}

IGenericMessageBoxScreen* Messages::Confirm(const char* caption, const char* warning, const char* confirm,
                                            std::function<void()> yes)
{
	if (gui == nullptr)
	{
		return nullptr;
	}
	const auto text = [this](const char* key) { return loc != nullptr ? loc->Get(key) : std::string(key); };
	GenericMessageBoxDef def;
	def.Caption = text(caption);
	def.Description = text(warning);
	def.ButtonALabel = text(confirm);
	def.ButtonAAction = std::move(yes);
	def.ButtonBLabel = text("Return");
	return gui->Show(def);
}

} // namespace Zarnok::UI
