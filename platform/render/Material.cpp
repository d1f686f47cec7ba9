/*
 * Holds a shader together with the property values, keywords and render queue used to draw with
 * it. Setters and getters that take a name turn it into a property id through Shader::PropertyToID
 * and then use the same property sheet as the id overloads, so both reach the same values. Each
 * constructed or copied material draws a new id, while its shader is held by address and must
 * outlive it.
 */
#include "platform/render/Material.h"

#include "platform/render/Shader.h"

namespace platform::render
{
namespace
{

std::uint64_t NextMaterialId()
{
	// Ids start at 1, so 0 is never handed out. The counter has no locking, which ties material
	// creation to one thread.
	static std::uint64_t last = 0;
	return ++last;
}

} // namespace

Material::Material(const Shader& shaderValue)
	: shader(&shaderValue)
	, name(shaderValue.Name())
	, renderQueue(shaderValue.RenderQueue())
	, id(NextMaterialId())
{
	// Without this entry GetColor would fall back to the clear colour on a new material.
	properties.SetColor(Shader::PropertyToID(ShaderNames::Color), math::Color::White());
}

// Written out because a default copy would repeat the source's id; everything else is carried
// over.
Material::Material(const Material& source)
	: shader(source.shader)
	, name(source.name)
	, properties(source.properties)
	, keywords(source.keywords)
	, renderQueue(source.renderQueue)
	, id(NextMaterialId())
{
}

// The full copy comes first, so a null shader simply keeps the source's. A given shader replaces
// the copied render queue too, through SetShader.
Material::Material(const Material& source, const Shader* shaderValue) : Material(source)
{
	if (shaderValue != nullptr)
	{
		SetShader(*shaderValue);
	}
}

void Material::SetShader(const Shader& value)
{
	shader = &value;
	// A queue set earlier on the material is lost here, while name, property values and keywords
	// stay.
	renderQueue = value.RenderQueue();
}

void Material::SetColor(int propertyId, math::Color value)
{
	properties.SetColor(propertyId, value);
}

void Material::SetColor(std::string_view propertyName, math::Color value)
{
	properties.SetColor(Shader::PropertyToID(propertyName), value);
}

math::Color Material::GetColor() const
{
	return GetColor(ShaderNames::Color);
}

math::Color Material::GetColor(std::string_view propertyName) const
{
	// A value that was never set reads as the clear colour; HasProperty tells that apart from a
	// stored one. The float, int and vector getters fall back to zero in the same way.
	return properties.Color(Shader::PropertyToID(propertyName)).value_or(math::Color::Clear());
}

void Material::SetFloat(std::string_view propertyName, float value)
{
	properties.SetFloat(Shader::PropertyToID(propertyName), value);
}

void Material::SetFloat(int propertyId, float value)
{
	properties.SetFloat(propertyId, value);
}

float Material::GetFloat(std::string_view propertyName) const
{
	return properties.Float(Shader::PropertyToID(propertyName)).value_or(0.0f);
}

void Material::SetInt(std::string_view propertyName, int value)
{
	properties.SetInt(Shader::PropertyToID(propertyName), value);
}

void Material::SetInt(int propertyId, int value)
{
	properties.SetInt(propertyId, value);
}

int Material::GetInt(std::string_view propertyName) const
{
	return properties.Int(Shader::PropertyToID(propertyName)).value_or(0);
}

void Material::SetVector(std::string_view propertyName, math::Vector4 value)
{
	properties.SetVector(Shader::PropertyToID(propertyName), value);
}

void Material::SetVector(int propertyId, math::Vector4 value)
{
	properties.SetVector(propertyId, value);
}

math::Vector4 Material::GetVector(std::string_view propertyName) const
{
	return properties.Vector(Shader::PropertyToID(propertyName)).value_or(math::Vector4::Zero());
}

void Material::SetTexture(std::string_view propertyName, std::shared_ptr<const Texture> texture)
{
	properties.SetTexture(Shader::PropertyToID(propertyName), std::move(texture));
}

void Material::SetTexture(int propertyId, std::shared_ptr<const Texture> texture)
{
	properties.SetTexture(propertyId, std::move(texture));
}

std::shared_ptr<const Texture> Material::GetTexture(std::string_view propertyName) const
{
	return properties.TextureValue(Shader::PropertyToID(propertyName));
}

bool Material::HasProperty(std::string_view propertyName) const
{
	// Looks only at values held by this material; the shader is not consulted.
	return properties.Has(Shader::PropertyToID(propertyName));
}

} // namespace platform::render
