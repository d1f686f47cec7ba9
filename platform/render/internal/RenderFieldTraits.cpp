/*
 * Turns document values into meshes and materials. Each Read accepts null, a plain name or an
 * object. Names are resolved at once, against the built-in meshes or through MaterialAsset::Make,
 * while asset paths go through ReadAsset. In a check-only pass ReadAsset stops after the path, so
 * Read can succeed and leave its output untouched. Built-in meshes come from one cache and are
 * shared by the fields that name them, whereas a shader name or inline description calls Make on
 * each read.
 */
#include "platform/render/internal/RenderFieldTraits.h"

#include "platform/core/ConfigAssets.h"
#include "platform/core/ReferenceFieldTraits.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshAsset.h"
#include "platform/render/MeshPrimitives.h"

#include <map>
#include <optional>

namespace platform::render::internal
{

namespace
{

constexpr float PrimitiveRadius = 0.5f;
constexpr float CapsuleHeight = 2.0f;
constexpr int CapsuleSegments = 16;
constexpr int DiscSegments = 32;

// Names match exactly, including case, so "cube" falls through to nullptr. A name added here also
// belongs in the error text of the mesh Read, which lists the names by hand.
std::shared_ptr<Mesh> MakePrimitive(std::string_view name)
{
	if (name == "Cube")
	{
		return MeshPrimitives::Box();
	}
	if (name == "Quad")
	{
		return MeshPrimitives::Quad();
	}
	if (name == "Capsule")
	{
		return MeshPrimitives::Capsule(PrimitiveRadius, CapsuleHeight, CapsuleSegments);
	}
	if (name == "Disc")
	{
		return MeshPrimitives::Disc(PrimitiveRadius, DiscSegments);
	}
	return nullptr;
}

/// A loaded configuration asset of type A named by {"asset": path}, checked for shape only while checking.
template <class A>
bool ReadAsset(const core::DocumentValue& value, const core::FieldReadContext& context, std::shared_ptr<const A>& asset,
               std::string& error)
{
	std::string path;
	if (!core::ReadResourcePath(value, "asset", path, error))
	{
		return false;
	}
	// A check-only pass leaves asset null and still returns true, so callers have to treat null
	// with success as "not loaded" and not as a failure.
	if (!context.IsCheckOnly())
	{
		asset = core::ConfigAssets::Load<A>(path);
		if (asset == nullptr)
		{
			error = "the asset '" + path + "' did not load";
			return false;
		}
	}
	return true;
}

/// {"shader": name, "color": "#RRGGBB", "renderQueue": n}, every member checked.
bool ReadInlineMaterial(const core::DocumentValue& value, std::shared_ptr<Material>& out, std::string& error)
{
	std::string shader;
	// An empty color and a render queue of -1 stand for members that were left out; both go to
	// MaterialAsset::Make as they are.
	std::optional<math::Color> color;
	int renderQueue = -1;
	for (const core::DocumentMember& member : value.Members())
	{
		// Stays false for an unknown key, so that case takes the same error path as a value that
		// fails to read.
		bool read = false;
		if (member.key == "shader")
		{
			read = core::ReadPlainField(member.value, shader, error);
		}
		else if (member.key == "color")
		{
			color.emplace();
			read = core::ReadPlainField(member.value, *color, error);
		}
		else if (member.key == "renderQueue")
		{
			read = core::ReadPlainField(member.value, renderQueue, error);
		}
		else
		{
			error = "unknown material member '" + member.key + "'";
		}
		if (!read)
		{
			error = "material: " + error;
			return false;
		}
	}
	if (value.Find("shader") == nullptr)
	{
		error = "material: no \"shader\"";
		return false;
	}
	out = MaterialAsset::Make(shader, color, renderQueue, error);
	return out != nullptr;
}

} // namespace

std::shared_ptr<Mesh> PrimitiveMesh(std::string_view name)
{
	// std::less<> lets find compare a string_view directly, without building a std::string for
	// each lookup. Unknown names are not stored, so an entry is never null.
	static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> made;
	const auto found = made.find(name);
	if (found != made.end())
	{
		return found->second;
	}
	std::shared_ptr<Mesh> mesh = MakePrimitive(name);
	if (mesh != nullptr)
	{
		mesh->SetName(name);
		made.emplace(std::string(name), mesh);
	}
	return mesh;
}

} // namespace platform::render::internal

namespace platform::core
{

bool FieldTraits<std::shared_ptr<render::Mesh>>::Read(const DocumentValue& value, std::shared_ptr<render::Mesh>& out,
                                                      const FieldReadContext& context, std::string& error)
{
	if (value.IsNull())
	{
		out = nullptr;
		return true;
	}
	if (value.IsString())
	{
		std::shared_ptr<render::Mesh> mesh = render::internal::PrimitiveMesh(value.AsString());
		if (mesh == nullptr)
		{
			error = "unknown built-in mesh '" + value.AsString() + "' (Cube, Quad, Capsule, Disc)";
			return false;
		}
		out = std::move(mesh);
		return true;
	}
	std::shared_ptr<const render::MeshAsset> asset;
	if (!render::internal::ReadAsset(value, context, asset, error))
	{
		error = "expected a built-in mesh name or {\"asset\": path}: " + error;
		return false;
	}
	// Null here means a check-only pass: out keeps its old value and the field counts as valid.
	if (asset != nullptr)
	{
		out = asset->SharedMesh();
		if (out == nullptr)
		{
			error = "the mesh asset '" + asset->Name() + "' is invalid";
			return false;
		}
	}
	return true;
}

bool FieldTraits<std::shared_ptr<render::Material>>::Read(const DocumentValue& value,
                                                          std::shared_ptr<render::Material>& out,
                                                          const FieldReadContext& context, std::string& error)
{
	if (value.IsNull())
	{
		out = nullptr;
		return true;
	}
	if (value.IsString())
	{
		// The material is made even in a check-only pass, which is how a name that Make turns down
		// is reported before instantiation.
		std::shared_ptr<render::Material> material = render::MaterialAsset::Make(value.AsString(), {}, -1, error);
		if (material == nullptr)
		{
			return false;
		}
		out = std::move(material);
		return true;
	}
	if (!value.IsObject())
	{
		error = std::string("expected a shader name or a material object, found ") + std::string(value.KindName());
		return false;
	}
	if (value.Find("asset") == nullptr)
	{
		return render::internal::ReadInlineMaterial(value, out, error);
	}
	std::shared_ptr<const render::MaterialAsset> asset;
	if (!render::internal::ReadAsset(value, context, asset, error))
	{
		return false;
	}
	if (asset != nullptr)
	{
		out = asset->SharedMaterial();
		if (out == nullptr)
		{
			error = "the material asset '" + asset->Name() + "' is invalid";
			return false;
		}
	}
	return true;
}

} // namespace platform::core
