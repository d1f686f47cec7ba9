#pragma once

#include "libs/utils/GenericComponentPool.h"

namespace platform::core
{
class SceneObject;
}

namespace Zarnok::UI
{

/// Prepares the texts of a widget copied from a template outside any screen as the screen manager prepares a
/// screen's own (see ZarnokGui::PrepareTexts); nothing without a screen manager in the root container.
void PrepareWidgetTexts(platform::core::SceneObject& widget);

/// A pool of a screen's widgets copied from a template of their own: each copy's texts get the default font.
template <class T>
class ScreenWidgetPool : public OlvernLib::Pools::GenericComponentPool<T>
{
protected:
	T& Instantiate() override
	{
		T& made = OlvernLib::Pools::GenericComponentPool<T>::Instantiate();
		PrepareWidgetTexts(made.Object());
		return made;
	}
};

} // namespace Zarnok::UI
