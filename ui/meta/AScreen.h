#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "ui/framework/IGui.h"

#include <functional>
#include <memory>
#include <string_view>

namespace platform::tween
{
class Sequence;
}

namespace platform::ui
{
class CanvasGroup;
class Sprite;
} // namespace platform::ui

namespace TavrikLib::Localization
{
class ILocalization;
}

namespace Zarnok
{
class DefinitionsContainer;
}

namespace Zarnok::UI
{

class FlowController;
class IAppManager;
class Messages;
class SpritesDatabase;

/// The base of the game's screens and overlays: the services they share (resolved once from the root container),
/// a fade-in of the whole screen each time it is shown, and a rebuild whenever the language changes while the
/// screen is active. Subclasses that override a hook call the base first. Main thread only.
class AScreen : public platform::core::Component, public IScreen
{
public:
	AScreen();
	~AScreen() override;

	/// Fade-in time in seconds; the fade-out takes half of it.
	float duration = 0.5f;

	bool Initialized() const { return initialized; }
	/// The canvas group whose alpha is faded (the template's, else one added on wake).
	platform::ui::CanvasGroup* Group() const { return canvasGroup.Get(); }

	/// Fills the screen from the current game state; runs on every language change while active, so it must be
	/// repeatable. The base resolves the services.
	virtual void Build();
	/// Resolves the services once; a service the container lacks stays empty.
	virtual void Initialize();
	/// The named sprite of the screen manager's database; null without one.
	virtual std::shared_ptr<const platform::ui::Sprite> GetSprite(std::string_view spriteName) const;
	virtual void RenderParticles(bool /*isRendering*/) {}
	/// Restarts the fade from alpha 0 to 1 over `duration`; onAnimationFinished (may be empty) runs at its end.
	virtual void AnimateIn(std::function<void()> onAnimationFinished);
	/// Fades from the current alpha to 0 over half of `duration`.
	void AnimateOut(std::function<void()> onAnimationFinished);

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

	const SpritesDatabase* spritesDatabase = nullptr;
	std::shared_ptr<DefinitionsContainer> definitions;
	std::shared_ptr<FlowController> flow;
	std::shared_ptr<TavrikLib::Localization::ILocalization> loc;
	std::shared_ptr<IAppManager> appManager;
	std::shared_ptr<Messages> messages;

private:
	void Fade(float from, float to, float seconds, std::function<void()> onAnimationFinished);

	platform::core::Handle<platform::ui::CanvasGroup> canvasGroup;
	bool initialized = false;
	std::shared_ptr<platform::tween::Sequence> sequence;
	Event<>::Handler buildHandler;
};

} // namespace Zarnok::UI
