#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector4.h"
#include "platform/render/PropertySheet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::render
{

class Shader;
class Texture;

/// A shader with property values and keywords. Renderers share materials through std::shared_ptr; a per-renderer
/// instance is a copy (see Renderer::GetMaterial). Properties are named (or addressed by Shader::PropertyToID); a
/// property read that was never written gives the type's zero value (for colours: clear black). A new material
/// starts with "_Color" white. Main thread only.
class Material
{
public:
	/// A material of shader. [Limit: shader from Shader::Find, never null]
	explicit Material(const Shader& shader);
	/// A copy of source (values, keywords, render queue, name) with shader (nullptr keeps source's shader).
	Material(const Material& source, const Shader* shader);
	/// A copy with a new Id.
	Material(const Material& source);
	Material& operator=(const Material&) = delete;

	const Shader& GetShader() const { return *shader; }
	/// Changes the shader, keeping the property values; the render queue follows the new shader.
	void SetShader(const Shader& value);
	const std::string& Name() const { return name; }
	void SetName(std::string_view value) { name = value; }
	/// Below RenderQueueTransparent draws as opaque. Starts at the shader's queue.
	int RenderQueue() const { return renderQueue; }
	void SetRenderQueue(int value) { renderQueue = value; }

	void SetColor(int id, math::Color value);
	void SetColor(std::string_view name, math::Color value);
	/// "_Color".
	math::Color GetColor() const;
	math::Color GetColor(std::string_view name) const;
	void SetFloat(std::string_view name, float value);
	void SetFloat(int id, float value);
	float GetFloat(std::string_view name) const;
	void SetInt(std::string_view name, int value);
	void SetInt(int id, int value);
	int GetInt(std::string_view name) const;
	void SetVector(std::string_view name, math::Vector4 value);
	void SetVector(int id, math::Vector4 value);
	math::Vector4 GetVector(std::string_view name) const;
	/// nullptr clears the slot.
	void SetTexture(std::string_view name, std::shared_ptr<const Texture> texture);
	void SetTexture(int id, std::shared_ptr<const Texture> texture);
	std::shared_ptr<const Texture> GetTexture(std::string_view name) const;
	bool HasProperty(std::string_view name) const;

	void EnableKeyword(std::string_view keyword) { keywords.Enable(keyword); }
	void DisableKeyword(std::string_view keyword) { keywords.Disable(keyword); }
	bool IsKeywordEnabled(std::string_view keyword) const { return keywords.IsEnabled(keyword); }

	const PropertySheet& Properties() const { return properties; }
	const KeywordSet& Keywords() const { return keywords; }

	/// Process-unique id of this material object (copies get new ones).
	std::uint64_t Id() const { return id; }

private:
	const Shader* shader;
	std::string name;
	PropertySheet properties;
	KeywordSet keywords;
	int renderQueue = 0;
	std::uint64_t id;
};

} // namespace platform::render
