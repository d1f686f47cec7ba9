/*
 * Stores the player's nickname, generates a default one and checks new ones. SetNickname lets a
 * name into the state only after IsValidNickName has decoded it byte by byte as UTF-8, then
 * schedules onNicknameChanged. MakeDefaultState draws from the random module, so
 * OnDependenciesResolved must have run before it.
 */
#include "shared_logic/modules/UserIdentityModule.h"

#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/modules/ModuleLookup.h"
#include "shared_logic/modules/RandomModule.h"

namespace TavrikLib::SharedLogic::Modules
{

namespace
{
/// Length of the UTF-8 sequence led by `lead`; 0 for a byte that cannot lead one.
std::size_t SequenceLength(unsigned char lead)
{
	if (lead < 0x80)
	{
		return 1;
	}
	// 0x80..0xbf are continuation bytes, and 0xc0 and 0xc1 could only start overlong forms, so
	// two-byte leads begin at 0xc2.
	if (lead >= 0xc2 && lead <= 0xdf)
	{
		return 2;
	}
	if (lead >= 0xe0 && lead <= 0xef)
	{
		return 3;
	}
	if (lead >= 0xf0 && lead <= 0xf4)
	{
		return 4;
	}
	return 0;
}

/// True for a well-formed UTF-8 text without C0 controls, DEL or C1 controls.
bool IsPrintableUtf8(std::string_view text)
{
	std::size_t index = 0;
	while (index < text.size())
	{
		const auto lead = static_cast<unsigned char>(text[index]);
		const std::size_t length = SequenceLength(lead);
		// The length test must precede the loop below, which reads up to length - 1 bytes past the
		// lead.
		if (length == 0 || index + length > text.size())
		{
			return false;
		}
		// Keeps the payload bits of the lead: the mask is 0x1f, 0x0f or 0x07 for lengths 2, 3 and
		// 4. For c3 a9 the lead gives 3, and (3 << 6) | 0x29 is 0xe9.
		uint32_t codePoint = length == 1 ? lead : lead & (0x7fu >> length);
		for (std::size_t next = 1; next < length; ++next)
		{
			const auto continuation = static_cast<unsigned char>(text[index + next]);
			if ((continuation & 0xc0) != 0x80)
			{
				return false;
			}
			codePoint = (codePoint << 6) | (continuation & 0x3fu);
		}
		// Two-byte forms need no test here because SequenceLength already refuses their overlong
		// leads.
		const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
		const bool surrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
		const bool control = codePoint < 0x20 || (codePoint >= 0x7f && codePoint <= 0x9f);
		if (overlong || surrogate || control || codePoint > 0x10ffff)
		{
			return false;
		}
		index += length;
	}
	return true;
}
} // namespace

UserIdentityModule::UserIdentityModule(SharedLogicBase::ModuleContext& context)
	: SharedLogicModule(context)
	, onNicknameChanged(context.ScheduledActionCaller)
{
}

void UserIdentityModule::OnDependenciesResolved()
{
	randomModule = &RequireModule<RandomModule>(SharedLogic());
}

void UserIdentityModule::MakeDefaultState()
{
	SharedLogicModule::MakeDefaultState();
	State.NickName = "Player" + std::to_string(randomModule->RandomInt(8999) + 1000);
}

void UserIdentityModule::SetNickname(const std::optional<std::string>& nickName)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	// There is no comparison with the stored name, so setting the same name again raises the event
	// again.
	if (!nickName || !IsValidNickName(*nickName))
	{
		return;
	}
	State.NickName = nickName;
	onNicknameChanged.Schedule(*nickName);
}

bool UserIdentityModule::IsValidNickName(std::string_view nickName)
{
	// The limit counts bytes, not characters: 32 bytes hold 32 ASCII letters but only 8 four-byte
	// characters.
	return !nickName.empty() && nickName.size() <= MaxNickNameBytes && IsPrintableUtf8(nickName);
}

} // namespace TavrikLib::SharedLogic::Modules
