#pragma once

#include "platform/core/FieldCodec.h"
#include "platform/core/FieldTraits.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::render
{
class Material;
class Mesh;
} // namespace platform::render

namespace platform::render::internal
{

/// The built-in meshes documents name: "Cube", "Quad", "Capsule" (radius 0.5, height 2) and "Disc" (radius 0.5).
/// nullptr for any other name. One shared mesh per name.
std::shared_ptr<Mesh> PrimitiveMesh(std::string_view name);

} // namespace platform::render::internal

namespace platform::core
{

/// A mesh field: a built-in mesh by name ("Cube") or a mesh asset ({"asset": "Meshes/Rock"}); null: none. Unknown
/// names are refused when the document is checked; an asset is loaded when the document is instantiated.
template <>
struct FieldTraits<std::shared_ptr<render::Mesh>>
{
	static bool Read(const DocumentValue& value, std::shared_ptr<render::Mesh>& out, const FieldReadContext& context,
	                 std::string& error);
};

/// A material field: a new material of a shader by name ("Zarnok/SimpleLit"), one described in place
/// ({"shader": ..., "color": "#RRGGBB", "renderQueue": n}, shader required) or a material asset ({"asset":
/// "Materials/Lit"}, shared by its users); null: none. Unknown shaders and members are refused when the document
/// is checked.
template <>
struct FieldTraits<std::shared_ptr<render::Material>>
{
	static bool Read(const DocumentValue& value, std::shared_ptr<render::Material>& out,
	                 const FieldReadContext& context, std::string& error);
};

} // namespace platform::core
