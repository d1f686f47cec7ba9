#pragma once

#include "ui/meta/AScreen.h"

namespace Zarnok::UI
{

/// The window over a wait inside a scene (a purchase, a claim): the screen base's behaviour only. The flow
/// controller shows and hides it on the Dialog layer.
class GenericLoadingWindow final : public AScreen
{
public:
	/// Registers the component for screen templates ("GenericLoadingWindow"). Once per process.
	static void RegisterTypes();
};

} // namespace Zarnok::UI
