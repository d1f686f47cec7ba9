#pragma once

#include <functional>
#include <string_view>
#include <utility>

namespace platform::core
{

class Scene;

/// Where scene content comes from (JSON scene documents in the game, code in tests). Set on the scene manager.
class ISceneSource
{
public:
	virtual ~ISceneSource() = default;
	/// Builds the objects of sceneName into scene (Scene::CreateObject, SceneObject::Create and anything that
	/// creates roots put them there while this runs). The objects wake only when the load activates. Returns false
	/// when there is no such scene; an exception counts as a failure. On failure whatever was built is discarded.
	virtual bool Populate(std::string_view sceneName, Scene& scene) = 0;
};

/// A scene source made of one function (tests, tools).
class FunctionSceneSource final : public ISceneSource
{
public:
	using Function = std::function<bool(std::string_view sceneName, Scene& scene)>;

	explicit FunctionSceneSource(Function populate) : function(std::move(populate)) {}
	bool Populate(std::string_view sceneName, Scene& scene) override { return function && function(sceneName, scene); }

private:
	Function function;
};

} // namespace platform::core
