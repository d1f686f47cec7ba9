#pragma once

#include "ui/framework/ScreenClass.h"
#include "ui/meta/AScreen.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace Zarnok::UI
{


/// A screen's template name as a template argument: Show<"MainMenuScreen">().
template <std::size_t N>
struct ScreenName
{
	// NOLINTNEXTLINE(google-explicit-constructor): written as a string literal
	constexpr ScreenName(const char (&text)[N]) { std::copy_n(text, N, value); }
	constexpr std::string_view View() const { return {value, N - 1}; }

	char value[N]{};
};

/// The screen class of the named screen: its own identity (so two named screens never count as the same screen)
/// and its AScreen component.
template <ScreenName Name>
struct NamedScreen
{
	static ScreenClass Class()
	{
		return {platform::runtime::TypeId::Of<NamedScreen>(), std::string(Name.View()),
		        [](const platform::core::SceneObject& object) -> platform::core::Component*
		        { return object.GetComponent<AScreen>(); }};
	}
};

} // namespace Zarnok::UI
