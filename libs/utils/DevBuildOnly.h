#pragma once

#include "platform/core/Component.h"

/// Keeps its object only in debug builds: when it wakes, the object is set active in a development build
/// (platform::core::Application::IsDevelopmentBuild) and inactive otherwise.
class DevBuildOnly final : public platform::core::Component
{
protected:
	void Awake() override;
};
