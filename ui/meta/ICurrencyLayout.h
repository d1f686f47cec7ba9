#pragma once

namespace Zarnok::UI
{

/// The top currency bar's two layouts, as the navigation switches them: with its optional controls (main menu) or
/// without (matchmaking).
class ICurrencyLayout
{
public:
	virtual ~ICurrencyLayout() = default;
	virtual void SetLayout(bool interactable) = 0;
};

} // namespace Zarnok::UI
