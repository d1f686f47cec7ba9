#pragma once

#include "platform/core/FieldCodec.h"
#include "platform/core/FieldTraits.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::anim
{
struct AnimatorController;
}

namespace platform::core
{

/// An optional value: null leaves it unset, anything else is read as T.
template <class T>
struct FieldTraits<std::optional<T>>
{
	static bool Read(const DocumentValue& value, std::optional<T>& out, const FieldReadContext& context,
	                 std::string& error)
	{
		if (value.IsNull())
		{
			out.reset();
			return true;
		}
		T read{};
		if (!FieldTraits<T>::Read(value, read, context, error))
		{
			return false;
		}
		out = std::move(read);
		return true;
	}
};

/// An animator controller document: {"res": "Animators/Guard"} (null: none), loaded when the document is
/// instantiated; a controller that fails to load is an error naming the path.
template <>
struct FieldTraits<std::shared_ptr<const anim::AnimatorController>>
{
	static bool Read(const DocumentValue& value, std::shared_ptr<const anim::AnimatorController>& out,
	                 const FieldReadContext& context, std::string& error);
};

} // namespace platform::core
