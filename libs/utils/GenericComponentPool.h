#pragma once

#include "libs/utils/ComponentPool.h"
#include "libs/utils/D.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Instantiate.h"
#include "platform/core/ObjectTemplate.h"

#include <memory>
#include <utility>

namespace OlvernLib::Pools
{

/// A pool whose new instances are copies of an object template with a T on its root (the copy is a root at the
/// template's own pose). The game's pools derive from it and add nothing but their element type.
template <class T>
class GenericComponentPool : public ComponentPool<T>
{
public:
	/// The template new instances are copied from; needed before the pool first runs empty.
	void SetObjectTemplate(std::shared_ptr<const platform::core::ObjectTemplate> value)
	{
		objectTemplate = std::move(value);
	}

	/// Registers the pool's fields and "objectTemplate" on the document type of pool class C.
	template <class C>
	static platform::core::DocumentTypeBuilder<C>& DeclareFields(platform::core::DocumentTypeBuilder<C>& builder)
	{
		return ComponentPool<T>::DeclareFields(builder).Field("objectTemplate", &GenericComponentPool::objectTemplate);
	}

protected:
	/// A copy of the template. Asserts when no template is set or the copy's root has no T (the copy then stays).
	T& Instantiate() override
	{
		D::Assert(objectTemplate != nullptr, "GenericComponentPool: no object template to make an instance from");
		T* instance = platform::core::Instantiate(*objectTemplate).template GetComponent<T>();
		D::Assert(instance != nullptr, "GenericComponentPool: the object template '" + objectTemplate->Path() +
		                                   "' has no component of the pooled type on its root");
		return *instance;
	}

	std::shared_ptr<const platform::core::ObjectTemplate> objectTemplate;
};

} // namespace OlvernLib::Pools
