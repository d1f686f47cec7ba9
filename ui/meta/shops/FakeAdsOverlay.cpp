#include "ui/meta/shops/FakeAdsOverlay.h"

#include "platform/core/Gradient.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "ui/meta/NavigationButtons.h"

namespace Zarnok::UI
{
namespace
{

/// Yellow, red, blue, green and yellow again, opaque.
platform::core::Gradient AdvertColours()
{
	const platform::math::Color yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
	return platform::core::Gradient({{yellow, 0.0f},
	                                 {{1.0f, 0.0f, 0.0f, 1.0f}, 0.25f},
	                                 {{0.0f, 0.0f, 1.0f, 1.0f}, 0.5f},
	                                 {{0.0f, 1.0f, 0.0f, 1.0f}, 0.75f},
	                                 {yellow, 1.0f}},
	                                {{1.0f, 0.0f}, {1.0f, 1.0f}}, platform::core::GradientMode::Blend);
}

} // namespace

void FakeAdsOverlay::OnEnable()
{
	AScreen::OnEnable();
	StartAdvert();
}

void FakeAdsOverlay::OnDisable()
{
	AScreen::OnDisable();
	if (_seq != nullptr)
	{
		_seq->Kill(false);
		_seq = nullptr;
	}
}

void FakeAdsOverlay::StartAdvert()
{
	platform::tween::TweenSystem* tweens = platform::tween::TweenSystem::Current();
	// With any of these missing nothing plays, and no closing click is sent either.
	if (!target || !startPos || !endPos || tweens == nullptr)
	{
		return;
	}
	platform::core::Transform& moved = target->GetTransform();
	moved.SetLocalPosition(startPos->GetTransform().LocalPosition());
	if (_seq != nullptr)
	{
		_seq->Kill(false);
	}
	_seq = tweens->NewSequence();
	// The two joined tweens start together with this one, so all three share the same five
	// seconds.
	_seq->Append(platform::tween::DOGradientColor(*target, AdvertColours(), DurationSeconds));
	// Just x is animated; y and z stay those of startPos.
	_seq->Join(platform::tween::DOLocalMoveX(moved, endPos->GetTransform().LocalPosition().x, DurationSeconds));
	_seq->Join(platform::tween::DOLocalRotate(moved, {0.0f, 0.0f, -360.0f}, DurationSeconds,
	                                          platform::tween::RotateMode::LocalAxisAdd));
	// Appended rather than joined, so it runs after the tweens have ended.
	_seq->AppendCallback([] { CloseButton::InvokeClick(); });
	_seq->Play();
}

} // namespace Zarnok::UI
