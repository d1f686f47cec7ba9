/*
 * Turns a placement into a live zone by drawing its values from the caller's generator, and holds
 * the handle of its in-progress sound. The generator is consumed in a fixed order, so equal seeds
 * and placements give equal zones.
 */
#include "match/world/ExtractionZone.h"

#include "libs/utils/FloatExtensions.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace Zarnok
{

namespace
{

float SnappedDraw(platform::core::Random& random, platform::math::Vector2 span)
{
	// Snapping follows the draw, so a time can leave its span: 61 to 62 gives 60.
	return OlvernLib::Extensions::FloatExtensions::Snap(random.Range(span.x, span.y), ExtractionZone::TimeSnap);
}

int32_t InclusiveDraw(platform::core::Random& random, platform::math::Vector2Int span)
{
	// The integer Range excludes its upper end, hence the + 1: {1, 2} gives 1 or 2.
	return random.Range(span.x, span.y + 1);
}

} // namespace

void ExtractionZone::Initialize(const ExtractionZoneGenref& genref, platform::core::Random& random)
{
	Object().SetName(genref.Object().Name());
	ExtractionZoneGenConfig config;
	const int32_t configCount = static_cast<int32_t>(genref.configs.size());
	// Drawn even without configurations, so the later draws keep their place in the sequence.
	const int32_t index = random.Range(0, configCount);
	if (configCount > 0)
	{
		config = genref.configs[static_cast<size_t>(index)];
	}
	flags = config.flags;
	expirationType = config.expirationType;
	activationDelay = SnappedDraw(random, config.activationDelaySpan);
	activationLimit = InclusiveDraw(random, config.activationLimitSpan);
	activationTimeout = SnappedDraw(random, config.activationTimeoutSpan);
	captureTime = SnappedDraw(random, genref.captureTimeSpan);
}

void ExtractionZone::PlayExtractionSound()
{
	platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current();
	if (audio == nullptr || extractionSound.IsPlaying())
	{
		return;
	}
	extractionSound = audio->Play3D(ExtractionSoundId, GetTransform().Position(), 1.0f);
}

void ExtractionZone::StopExtractionSound()
{
	if (extractionSound.IsPlaying())
	{
		extractionSound.FadeOut(0.3f);
	}
	// Dropping the handle lets a new sound start while the old one fades.
	extractionSound = {};
}

void ExtractionZone::OnDestroy()
{
	StopExtractionSound();
	Objective::OnDestroy();
}

} // namespace Zarnok
