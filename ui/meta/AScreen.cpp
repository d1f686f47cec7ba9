/*
 * Resolves a screen's shared services once, fades its canvas group in on enable, and rebuilds its
 * content on language changes until it is disabled. Awake must run before OnEnable, since without
 * the resolved localization OnEnable has nothing to subscribe to. Both animations end in Fade,
 * which owns the one running sequence and replaces it when a new fade starts.
 */
#include "ui/meta/AScreen.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/IAppManager.h"
#include "ui/meta/Messages.h"

namespace Zarnok::UI
{

AScreen::AScreen() = default;
AScreen::~AScreen() = default;

void AScreen::Awake()
{
	if (canvasGroup.Get() == nullptr)
	{
		platform::ui::CanvasGroup* group = Object().GetComponent<platform::ui::CanvasGroup>();
		canvasGroup = group != nullptr ? group : &Object().AddComponent<platform::ui::CanvasGroup>();
	}
	Initialize();
}

void AScreen::Initialize()
{
	if (initialized)
	{
		return;
	}
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	if (const std::shared_ptr<ZarnokGui> gui = container.Resolve<ZarnokGui>())
	{
		// A plain pointer: the screen does not keep the database alive.
		spritesDatabase = gui->Sprites();
	}
	flow = container.Resolve<FlowController>();
	definitions = container.Resolve<DefinitionsContainer>();
	loc = container.Resolve<TavrikLib::Localization::ILocalization>();
	appManager = container.Resolve<IAppManager>();
	messages = container.Resolve<Messages>();
	// Set even when some services came back empty, so a later Build does not look them up again.
	initialized = true;
}

void AScreen::OnEnable()
{
	if (loc != nullptr)
	{
		buildHandler = loc->OnChangeLocale.AddCallable([this] { Build(); });
	}
	AnimateIn({});
}

void AScreen::OnDisable()
{
	if (loc != nullptr && buildHandler)
	{
		loc->OnChangeLocale.Remove(buildHandler);
	}
	// Cleared so that a second disable has no handler left to remove.
	buildHandler = {};
}

void AScreen::Build()
{
	Initialize();
}

std::shared_ptr<const platform::ui::Sprite> AScreen::GetSprite(std::string_view spriteName) const
{
	return spritesDatabase != nullptr ? spritesDatabase->GetSprite(spriteName) : nullptr;
}

void AScreen::AnimateIn(std::function<void()> onAnimationFinished)
{
	Fade(0.0f, 1.0f, duration, std::move(onAnimationFinished));
}

void AScreen::AnimateOut(std::function<void()> onAnimationFinished)
{
	platform::ui::CanvasGroup* group = canvasGroup.Get();
	// Starting from the current alpha avoids a jump when a fade-in is cut short: at alpha 0.6 with
	// duration 0.5, it runs from 0.6 to 0 in 0.25 seconds.
	Fade(group != nullptr ? group->Alpha() : 0.0f, 0.0f, duration * 0.5f, std::move(onAnimationFinished));
}

void AScreen::Fade(float from, float to, float seconds, std::function<void()> onAnimationFinished)
{
	if (sequence != nullptr)
	{
		// Two live sequences would both write the same alpha, so the old one goes first.
		sequence->Kill(false);
		sequence = nullptr;
	}
	platform::ui::CanvasGroup* group = canvasGroup.Get();
	platform::tween::TweenSystem* tweens = platform::tween::TweenSystem::Current();
	if (group == nullptr || tweens == nullptr)
	{
		if (group != nullptr)
		{
			// With no tween system the group jumps to its end value and the callback runs before
			// Fade returns, so a caller waiting on it still continues.
			group->SetAlpha(to);
		}
		if (onAnimationFinished)
		{
			onAnimationFinished();
		}
		return;
	}
	group->SetAlpha(from);
	sequence = tweens->NewSequence();
	sequence->Append(platform::tween::DOFade(*group, to, seconds));
	sequence->AppendCallback(
		[finished = std::move(onAnimationFinished)]
		{
			if (finished)
			{
				finished();
			}
		});
	sequence->Play();
}

} // namespace Zarnok::UI
