#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"

namespace Zarnok::UI
{

/// The persistent back button: one instance across scene loads (a second one destroys its own object); a click
/// raises OnGoBack.
class BackButton final : public platform::core::Component
{
public:
	static BackButton* Instance() { return instance; }
	static Event<>& OnGoBack();

	void Show();
	void Hide();
	/// The click handler of its button.
	void OnClick() { OnGoBack().Raise(); }

protected:
	void Awake() override;
	void OnDestroy() override;

private:
	static inline BackButton* instance = nullptr;
};

/// A close button: a click (or InvokeClick) raises OnClose.
class CloseButton final : public platform::core::Component
{
public:
	static Event<>& OnClose();
	static void InvokeClick() { OnClose().Raise(); }
	/// The click handler of its button.
	void OnClick() { InvokeClick(); }
};

} // namespace Zarnok::UI
