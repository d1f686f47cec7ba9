// Feeds arbitrary bytes to the scene document reader: parse, template expansion (no templates resolve here),
// reference resolution and validation of field values against a small registered component type.
#include "platform/core/DocumentTypes.h"
#include "platform/core/DocumentValidator.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectDocumentLoader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using namespace platform::core;

// Nested record that FuzzComponent holds once by itself and once as list elements, so the same
// reader is reached through both shapes.
struct FuzzRecord
{
	int count = 0;
	std::vector<float> weights;
};

// Gives document values a range of targets to be checked against: scalars, text, math types, a
// curve, a gradient, records, and handles. The handles point to an object, to a component of this
// same type and, in a list, to transforms.
class FuzzComponent : public Component
{
public:
	int number = 0;
	float scale = 1.0f;
	std::string text;
	platform::math::Vector3 offset;
	platform::math::Quaternion turn;
	platform::math::Color tint;
	AnimationCurve curve;
	Gradient gradient;
	FuzzRecord record;
	std::vector<FuzzRecord> records;
	Handle<SceneObject> target;
	Handle<FuzzComponent> peer;
	std::vector<Handle<Transform>> points;
};

// Returns a value only so that the call can initialise a function-local static. The record is
// registered ahead of the component whose fields use it.
bool RegisterOnce()
{
	Log::SetConsoleEnabled(false);
	DocumentTypes::RegisterRecord<FuzzRecord>("FuzzRecord", "Fuzz.FuzzRecord")
		.Field("count", &FuzzRecord::count)
		.Field("weights", &FuzzRecord::weights);
	DocumentTypes::RegisterComponent<FuzzComponent>("FuzzComponent", "Fuzz.FuzzComponent")
		.Field("number", &FuzzComponent::number)
		.Field("scale", &FuzzComponent::scale)
		.Field("text", &FuzzComponent::text)
		.Field("offset", &FuzzComponent::offset)
		.Field("turn", &FuzzComponent::turn)
		.Field("tint", &FuzzComponent::tint)
		.Field("curve", &FuzzComponent::curve)
		.Field("gradient", &FuzzComponent::gradient)
		.Field("record", &FuzzComponent::record)
		.Field("records", &FuzzComponent::records)
		.Field("target", &FuzzComponent::target)
		.Field("peer", &FuzzComponent::peer)
		.Field("points", &FuzzComponent::points);
	return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// The static's initialiser runs on the first input only; later inputs in the same process
	// reuse the registered types.
	static const bool registered = RegisterOnce();
	(void)registered;
	// The view covers exactly size bytes of the fuzzer's buffer, with no terminator, and may hold
	// zero bytes.
	std::string_view text(reinterpret_cast<const char*>(data), size);
	DocumentDiagnostics diagnostics;
	// Returns null and fills in the error for whatever name is asked, so a document that refers to
	// a template takes the lookup-failure path.
	ObjectDocumentLoader::TemplateLookup noTemplates = [](std::string_view, std::string& error)
	{
		error = "no templates while fuzzing";
		return std::shared_ptr<const ObjectTemplate>();
	};
	std::optional<ObjectDocument> document =
		ObjectDocumentLoader::Load(text, "fuzz.json", DocumentKind::Scene, noTemplates, diagnostics);
	// Text that yields no document is a normal outcome. Diagnostics gather messages from both
	// steps and are not inspected, since only a crash or sanitizer report counts.
	if (document)
	{
		DocumentValidator::Validate(*document, diagnostics);
	}
	return 0;
}
