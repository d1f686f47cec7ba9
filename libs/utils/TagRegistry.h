#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace TavrikLib::Utils
{

class Tag;

/// Process-wide map from custom tag strings to the Tag components carrying them (in registration order). A tag
/// whose last carrier left stays mapped to an empty set. Main thread only.
class TagRegistry
{
public:
	/// Adds tag under each of its strings (once per string).
	static void AddObject(Tag& tag);
	/// Removes tag from the sets of its strings.
	static void RemoveObject(Tag& tag);
	/// The object of the first carrier of t; none (warning "Object with custom tag: <t> not found") when none.
	static platform::core::SceneObject* GetObjectByTag(std::string_view t);
	/// That object's component T; a tag never registered warns "Can't find object with custom tag = <t>".
	template <class T>
	static T* GetObjectByTag(std::string_view t)
	{
		const std::vector<Tag*>* carriers = Find(t);
		if (carriers == nullptr)
		{
			Warn("Can't find object with custom tag = " + std::string(t));
			return nullptr;
		}
		platform::core::SceneObject* object = FirstObject(*carriers, t);
		return object != nullptr ? object->GetComponent<T>() : nullptr;
	}
	/// The live set for t; none (warning "Objects with custom tag: <t> not found") when t was never registered.
	static const std::vector<Tag*>* GetObjectsByTag(std::string_view t);

private:
	static const std::vector<Tag*>* Find(std::string_view t);
	static platform::core::SceneObject* FirstObject(const std::vector<Tag*>& carriers, std::string_view t);
	static void Warn(const std::string& message);
};

/// Custom tag strings of a scene object, registered from wake until destruction.
class Tag : public platform::core::Component
{
public:
	std::vector<std::string> Tags;

	void Awake() override { TagRegistry::AddObject(*this); }
	void OnDestroy() override { TagRegistry::RemoveObject(*this); }
};

} // namespace TavrikLib::Utils
