/*
 * Enabled listeners are kept in enable order and the last is in use, so disabling it hands over to
 * the one enabled before it.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <vector>

namespace platform::audio
{
namespace
{

std::vector<AudioListener*>& EnabledListeners()
{
	static std::vector<AudioListener*> listeners;
	return listeners;
}

} // namespace

AudioListener* AudioListener::Current()
{
	return EnabledListeners().empty() ? nullptr : EnabledListeners().back();
}

void AudioListener::OnEnable()
{
	EnabledListeners().push_back(this);
}

void AudioListener::OnDisable()
{
	std::erase(EnabledListeners(), this);
}

} // namespace platform::audio
