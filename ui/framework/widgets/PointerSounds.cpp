/*
 * Clicks go straight to the current audio system; when there is none, the click passes without
 * sound.
 */
#include "ui/framework/widgets/PointerSounds.h"

#include "platform/audio/AudioSystem.h"

namespace Zarnok::UI
{

void PointerSounds::OnPointerClick(platform::ui::PointerEventData& /*eventData*/)
{
	if (!interactable)
	{
		return;
	}
	if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
	{
		audio->Play2D(soundId, 1.0f);
	}
}

} // namespace Zarnok::UI
