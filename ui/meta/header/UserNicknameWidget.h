#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <memory>
#include <string>

namespace platform::ui
{
class Text;
}

namespace TavrikLib::SharedLogic::Modules
{
class UserIdentityModule;
}

namespace Zarnok::UI
{

/// The player's nickname, kept up to date while enabled. The name is player text: shown literally, never as
/// markup.
class UserNicknameWidget final : public platform::core::Component
{
public:
	platform::core::Handle<platform::ui::Text> nameText;

	void OnNicknameChanged(std::string nickname);

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	std::shared_ptr<TavrikLib::SharedLogic::Modules::UserIdentityModule> identity;
};

} // namespace Zarnok::UI
