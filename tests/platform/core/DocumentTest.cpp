/*
 * Checks the path from a JSON object document to a validated, flattened ObjectDocument, for
 * templates loaded through Resources and for scenes loaded through internal::LoadObjectDocument.
 * Loading expands nested template instances, applies their overrides, and turns reference paths
 * into object and component indexes. These indexes point into the flat object list, so many
 * expectations depend on the exact order of that list. Error tests write small files into a
 * TemporaryRoot and look for the file name and a telling fragment in the log.
 */
#include "DocumentTestTypes.h"
#include "ResourceTestSupport.h"
#include "platform/core/LogCapture.h"
#include "platform/core/ObjectDocumentLoader.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/internal/DocumentLoading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::core
{
namespace
{

using resource_testing::FixtureRoot;
using resource_testing::TemporaryRoot;

// Registers the component types before each test; a document that names an unregistered type is
// refused.
class DocumentTest : public resource_testing::ResourceTest
{
protected:
	void SetUp() override
	{
		ResourceTest::SetUp();
		resource_testing::RegisterDocumentTestTypes();
	}

	// Searches by name, so tests do not depend on the order of fields. A missing field throws,
	// which fails the test with the field's name. The result refers into the component and must
	// not outlive it.
	static const DocumentField& FieldOf(const DocumentComponent& component, std::string_view name)
	{
		for (const DocumentField& field : component.fields)
		{
			if (field.name == name)
			{
				return field;
			}
		}
		throw std::out_of_range(std::string(name));
	}

	// Puts each error on its own line for use in a failure message.
	static std::string Joined(const std::vector<std::string>& lines)
	{
		std::string text;
		for (const std::string& line : lines)
		{
			text += line + "\n";
		}
		return text;
	}
};

// A template with one root holding a Door, wrapped around the given component fields and children.
std::string DoorTemplate(const std::string& doorFields, const std::string& children = "[]")
{
	// The comma is added only when there are fields, because a trailing comma would make the JSON
	// malformed. With the field "serial": 1.5 the component becomes {"type": "Door", "serial":
	// 1.5}.
	return R"({"objects": [{"name": "Root", "components": [{"type": "Door")" +
	       (doorFields.empty() ? std::string() : ", " + doorFields) + R"(}], "children": )" + children + "}]}";
}

TEST_F(DocumentTest, TemplateKeepsDocumentOrderAndResolvesReferences)
{
	Resources::SetRoot(FixtureRoot());
	std::shared_ptr<const ObjectTemplate> door = Resources::Load<ObjectTemplate>("Prefabs/Door");
	ASSERT_NE(door, nullptr);
	const ObjectDocument& document = door->Document();
	std::vector<std::string> paths;
	for (const DocumentObject& object : document.objects)
	{
		paths.push_back(object.path);
	}
	// Objects are stored depth first, with a parent before its children and siblings in file
	// order. The positions in this list, from Door = 0 to Lever = 5, are the indexes used below.
	EXPECT_EQ(paths, (std::vector<std::string>{"Door", "Door/Frame", "Door/Frame/Hinge", "Door/Frame/Panel A",
	                                           "Door/Frame/Panel B", "Door/Lever"}));
	const DocumentObject& root = door->Root();
	EXPECT_EQ(root.tag, "Interactable");
	EXPECT_EQ(root.layer, 5);
	EXPECT_EQ(root.transform.position, math::Vector3(1, 2, 3));
	EXPECT_EQ(root.transform.scale, math::Vector3(2, 2, 2));
	EXPECT_FALSE(document.objects[2].active);
	EXPECT_FALSE(document.objects[4].components[0].enabled);
	// Children are kept as indexes into the same list: the hinge and the two panels under
	// Door/Frame.
	EXPECT_EQ(document.objects[1].children, (std::vector<int>{2, 3, 4}));

	std::optional<ResolvedReference> hinge = ResolvedReference::Of(FieldOf(root.components[0], "hinge").value);
	ASSERT_TRUE(hinge);
	// The path in the file has become an index, here that of Door/Frame/Hinge.
	EXPECT_EQ(hinge->object, 2);
	const DocumentComponent& lever = document.objects[5].components[0];
	std::optional<ResolvedReference> back = ResolvedReference::Of(FieldOf(lever, "door").value);
	ASSERT_TRUE(back);
	// A reference to a component carries two indexes, the object and the component's place on it.
	// This one leads from the lever back to the door at the root.
	EXPECT_EQ(back->object, 0);
	EXPECT_EQ(back->component, 0);
	EXPECT_EQ(Resources::Load<ObjectTemplate>("Prefabs/Door"), door) << "cached by path";
}

TEST_F(DocumentTest, UnknownTypesAndFieldsNameFileObjectAndField)
{
	TemporaryRoot root;
	// The misspelled type sits on a child, so the message must give the full path "Root/Child" and
	// not just the file.
	root.Write("Prefabs/BadType.json", R"({"objects": [{"name": "Root", "children": [{"name": "Child",
		"components": [{"type": "Dor"}]}]}]})");
	root.Write(
		"Prefabs/BadField.json",
		DoorTemplate("", R"([{"name": "Child", "components": [{"type": "Door", "openAngel": 5, "label": "x"}]}])"));

	LogCapture log;
	EXPECT_EQ(Resources::Load<ObjectTemplate>("Prefabs/BadType"), nullptr);
	EXPECT_TRUE(
		log.Contains(LogLevel::Error, "Prefabs/BadType.json: object 'Root/Child': unknown component type 'Dor'"));
	EXPECT_EQ(Resources::Load<ObjectTemplate>("Prefabs/BadField"), nullptr);
	// Strict mode is still on here, so the misspelled field rejects the whole template.
	EXPECT_TRUE(log.Contains(LogLevel::Error,
	                         "Prefabs/BadField.json: object 'Root/Child': component 'Door': field 'openAngel'"));

	// Switches to the lenient mode, in which the same file must load. The log is cleared so that
	// the earlier error text is not mistaken for the new warning.
	DocumentValidator::SetStrictFields(false);
	log.Clear();
	std::shared_ptr<const ObjectTemplate> loaded = Resources::Load<ObjectTemplate>("Prefabs/BadField");
	ASSERT_NE(loaded, nullptr) << "the game only warns about unknown fields";
	EXPECT_TRUE(log.Contains(LogLevel::Warning, "field 'openAngel'"));
	const DocumentComponent& door = loaded->Document().objects[1].components[0];
	// The known field next to the unknown one must survive, so exactly "label" is left.
	ASSERT_EQ(door.fields.size(), 1u) << "the unknown field is dropped";
	EXPECT_EQ(door.fields[0].name, "label");
	// The lenient mode covers fields only; without a known type there is nothing to build the
	// component from.
	EXPECT_EQ(Resources::Load<ObjectTemplate>("Prefabs/BadType"), nullptr) << "unknown types stay errors";
}

TEST_F(DocumentTest, RefusesBrokenDocumentsWithAClearError)
{
	// The name serves as file name and failure label, and the fragment is the part of the error
	// that explains the cause.
	struct Case
	{
		std::string name;
		std::string text;
		std::string fragment;
	};
	// A child that holds a Lever. It gives the reference cases a valid target, so that just the
	// tested detail is wrong.
	const std::string lever = R"([{"name": "Lever", "components": [{"type": "Lever"}]}])";
	// The entries run from the document's shape through references and field values to template
	// instances. References start at the object that holds the component: from Root, ".." reaches
	// the top of the document, which is no object, and "../.." goes above it. "Frame/Nope" already
	// fails at its first segment, so the message names 'Frame'. The number 3000000000 is whole but
	// exceeds the 32-bit maximum of 2147483647. The nine alpha keys are one more than a gradient
	// may have.
	const Case cases[] = {
		{"NotArray", R"({"objects": 5})", "a document is an object with an \"objects\" array"},
		{"ExtraTop", R"({"objects": [{"name": "A"}], "extra": 1})", "unknown key 'extra'"},
		{"TwoRoots", R"({"objects": [{"name": "A"}, {"name": "B"}]})", "exactly one top-level object, found 2"},
		{"NoRoot", R"({"objects": []})", "exactly one top-level object, found 0"},
		{"NoName", R"({"objects": [{"tag": "x"}]})", "\"name\": expected a string, found null"},
		{"Layer", R"({"objects": [{"name": "A", "layer": 32}]})", "\"layer\": expected an integer 0..31"},
		{"BothPoses", R"({"objects": [{"name": "A", "transform": {}, "rect": {}}]})", "not both"},
		{"ShortVector", R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
	     "\"transform.position\": expected an array of 3 numbers, found an array of 2 items"},
		{"TransformKey", R"({"objects": [{"name": "A", "transform": {"rotation": [0, 0, 0]}}]})",
	     "unknown key 'rotation'"},
		{"ObjectKey", R"({"objects": [{"name": "A", "colour": 1}]})", "object 'A': unknown key 'colour'"},
		{"NoType", R"({"objects": [{"name": "A", "components": [{"enabled": true}]}]})",
	     "\"type\": expected a type name"},
		{"Enabled", R"({"objects": [{"name": "A", "components": [{"type": "Door", "enabled": 1}]}]})",
	     "\"enabled\": expected true or false"},
		{"MissingChild", DoorTemplate(R"("hinge": {"ref": "Frame/Nope"})"),
	     "field 'hinge': reference 'Frame/Nope' names no object (no 'Frame')"},
		{"AboveTop", DoorTemplate(R"("hinge": {"ref": "../.."})"), "reference '../..' goes above the document"},
		{"TopItself", DoorTemplate(R"("hinge": {"ref": ".."})"), "names the top of the document, not an object"},
		{"EmptySegment", DoorTemplate(R"("hinge": {"ref": "Lever/"})", lever), "has an empty segment"},
		{"RefKey", DoorTemplate(R"("hinge": {"ref": "Lever", "extra": 1})", lever), "a reference is {\"ref\": path}"},
		{"UnsafeRes", DoorTemplate(R"("debris": {"res": "../Secrets"})"), "resource path '../Secrets' has a '..'"},
		{"WrongComponent", DoorTemplate(R"("lever": {"ref": "Lever", "component": "Door"})", lever),
	     "object 'Root/Lever' has no component 'Door'"},
		{"NoSuchComponent", DoorTemplate(R"("lever": {"ref": ""})"), "object 'Root' has no Lever component"},
		{"ObjectWithComponent", DoorTemplate(R"("hinge": {"ref": "Lever", "component": "Lever"})", lever),
	     "a reference to an object takes no \"component\""},
		{"FieldKind", DoorTemplate(R"("openAngle": "wide")"), "field 'openAngle': expected a number"},
		{"Whole", DoorTemplate(R"("serial": 1.5)"), "field 'serial': expected a whole number"},
		{"Colour", DoorTemplate(R"("tint": "#GG0000")"), "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
		{"ColourHash", DoorTemplate(R"("tint": "FF0000")"), "expected a colour"},
		{"GradientKeys", DoorTemplate(R"("glow": {"alphaKeys": [{}, {}, {}, {}, {}, {}, {}, {}, {}]})"),
	     "at most 8 keys"},
		{"GradientTime", DoorTemplate(R"("glow": {"colorKeys": [{"color": "#FFFFFF", "time": 2}]})"),
	     "\"time\" must be within 0..1"},
		{"CurveKey", DoorTemplate(R"("swing": [{"time": 0, "slope": 1}])"), "curve key 0: unknown key 'slope'"},
		{"RecordField", DoorTemplate(R"("stats": {"strenght": 1})"), "Stats has no field 'strenght'"},
		{"ListItem", DoorTemplate(R"("tags": ["a", 2])"), "field 'tags': item 1: expected a string"},
		{"EnumRange", DoorTemplate(R"("kind": 3000000000)"), "field 'kind': expected a whole number"},
		{"EnumName", DoorTemplate(R"("kind": "Steel")"), "field 'kind': 'Steel' is no value of the enumeration"},
		{"EnumUndescribed", DoorTemplate(R"("hinges": "Two")"), "field 'hinges': expected a whole number in -128..127"},
		{"AssetShape", DoorTemplate(R"("config": {"res": "Configs/DoorConfig"})"),
	     "expected {\"asset\": resource path}"},
		{"MissingTemplate", R"({"objects": [{"template": "Prefabs/Nowhere"}]})",
	     "template 'Prefabs/Nowhere' did not load: no such template"},
		{"Itself", R"({"objects": [{"name": "A", "children": [{"template": "Prefabs/Itself"}]}]})",
	     "the template contains an instance of itself"},
		{"InstanceKey", R"({"objects": [{"template": "Prefabs/Plain", "name": "X"}]})",
	     "a template instance holds only \"template\" and \"overrides\""},
		{"OverrideChild", R"({"objects": [{"template": "Prefabs/Plain", "overrides": {"children": {"Nope": {}}}}]})",
	     "no child 'Nope' to override"},
		{"OverrideComponent",
	     R"({"objects": [{"template": "Prefabs/Plain", "overrides": {"components": {"Lever": {}}}}]})",
	     "no component 'Lever' to override"},
		{"OverrideType",
	     R"({"objects": [{"template": "Prefabs/Plain", "overrides": {"components": {"Door": {"type": "Lever"}}}}]})",
	     "an override cannot change \"type\""},
		{"OverrideValue",
	     R"({"objects": [{"template": "Prefabs/Plain", "overrides": {"components": {"Door": {"openAngle": []}}}}]})",
	     "object 'Plain': component 'Door': field 'openAngle': expected a number"},
		{"Malformed", R"({"objects": [{"name": "A",)", "malformed JSON at byte"},
	};
	TemporaryRoot root;
	// The valid template that the instance and override cases refer to. It must exist before the
	// loop, or those cases would fail for a missing template instead.
	root.Write("Prefabs/Plain.json", R"({"objects": [{"name": "Plain", "components": [{"type": "Door"}]}]})");
	for (const Case& entry : cases)
	{
		// The file name matters for "Itself", whose text refers to "Prefabs/Itself".
		root.Write("Prefabs/" + entry.name + ".json", entry.text);
		// A new capture for each case keeps an earlier error from matching this case's fragment.
		LogCapture log;
		EXPECT_EQ(Resources::Load<ObjectTemplate>("Prefabs/" + entry.name), nullptr) << entry.name;
		bool named = log.Contains(LogLevel::Error, "Prefabs/" + entry.name + ".json: ");
		bool explained = log.Contains(LogLevel::Error, entry.fragment);
		// The lambda collects the captured log for the failure message. It runs only when the
		// expectation fails, since the streamed operands are not evaluated otherwise.
		EXPECT_TRUE(named && explained) << entry.name << " expected '" << entry.fragment << "', logged:\n"
										<< [&]
		{
			std::string text;
			for (const LogMessage& line : log.Messages())
			{
				text += line.Message + "\n";
			}
			return text;
		}();
	}
}

TEST_F(DocumentTest, TemplateInstancesInScenesApplyOverrides)
{
	Resources::SetRoot(FixtureRoot());
	DocumentDiagnostics diagnostics;
	// Loads the scene directly, so the errors arrive in the diagnostics object and can be shown if
	// the load fails.
	std::optional<ObjectDocument> scene =
		internal::LoadObjectDocument("Scenes/Courtyard", DocumentKind::Scene, diagnostics);
	ASSERT_TRUE(scene) << Joined(diagnostics.errors);
	std::vector<std::string> paths;
	for (const DocumentObject& object : scene->objects)
	{
		paths.push_back(object.path);
	}
	// The template instance is expanded in place. Its six objects take the indexes 1 to 6 and
	// their paths begin with the instance's new name, "Gate Door". An index n in the template is
	// therefore n + 1 here, and Tower follows at 7.
	EXPECT_EQ(paths,
	          (std::vector<std::string>{"Gate", "Gate/Gate Door", "Gate/Gate Door/Frame", "Gate/Gate Door/Frame/Hinge",
	                                    "Gate/Gate Door/Frame/Panel A", "Gate/Gate Door/Frame/Panel B",
	                                    "Gate/Gate Door/Lever", "Tower", "Tower/Top"}));
	// A scene may have several top-level objects, while a template must have exactly one.
	EXPECT_EQ(scene->roots, (std::vector<int>{0, 7}));
	const DocumentObject& instance = scene->objects[1];
	EXPECT_EQ(instance.parent, 0);
	EXPECT_EQ(instance.transform.position, math::Vector3(10, 0, 0)) << "overridden";
	// Overrides are merged value by value: replacing the position leaves the scale beside it as
	// the template set it.
	EXPECT_EQ(instance.transform.scale, math::Vector3(2, 2, 2)) << "kept from the template";
	EXPECT_EQ(instance.tag, "Interactable");
	const DocumentComponent& door = instance.components[0];
	EXPECT_EQ(FieldOf(door, "label").value.AsString(), "Gate");
	EXPECT_EQ(FieldOf(door, "openAngle").value.AsNumber(), 75.5);
	// An override is resolved in the scene, so it can point outside the instance, here to Tower.
	EXPECT_EQ(ResolvedReference::Of(FieldOf(door, "hinge").value)->object, 7) << "scene reference from the instance";
	// This reference was not overridden. In the template it meant Door/Frame at index 1, and after
	// the shift by one it means the same object at index 2.
	EXPECT_EQ(ResolvedReference::Of(FieldOf(door, "pivot").value)->object, 2) << "template reference moved along";
	// The lever is object 5 in the template and 6 in the scene, and it mixes both kinds of
	// reference: "outside" leads to Tower, while "door" moved from 0 to 1 with the instance.
	const DocumentComponent& lever = scene->objects[6].components[0];
	EXPECT_FALSE(FieldOf(lever, "pulled").value.AsBool());
	EXPECT_EQ(ResolvedReference::Of(FieldOf(lever, "outside").value)->object, 7);
	EXPECT_EQ(ResolvedReference::Of(FieldOf(lever, "door").value)->object, 1);

	// Expanding an instance must work on a copy. If the overrides were written into the template,
	// its name, label and position would now be those of the scene.
	std::shared_ptr<const ObjectTemplate> original = Resources::Load<ObjectTemplate>("Prefabs/Door");
	ASSERT_NE(original, nullptr);
	EXPECT_EQ(original->Root().name, "Door");
	EXPECT_EQ(FieldOf(original->Root().components[0], "label").value.AsString(), "Front door")
		<< "the template is unchanged";
	EXPECT_EQ(original->Root().transform.position, math::Vector3(1, 2, 3));
}

TEST_F(DocumentTest, NestedTemplatesExpandInsideTemplates)
{
	TemporaryRoot root;
	// The inner lever refers to its own child Knob, which has index 1 in this file.
	root.Write("Prefabs/Inner.json", R"({"objects": [{"name": "Inner", "components": [{"type": "Lever",
		"outside": {"ref": "Knob"}}], "children": [{"name": "Knob"}]}]})");
	// Spacer comes before the instance, so the inner objects shift by two: Inner goes from 0 to 2
	// and Knob from 1 to 3. The outer door also refers to Inner, an object that exists only once
	// the instance is expanded.
	root.Write("Prefabs/Outer.json", R"({"objects": [{"name": "Outer", "components": [{"type": "Door",
		"lever": {"ref": "Inner"}}], "children": [{"name": "Spacer"}, {"template": "Prefabs/Inner"}]}]})");
	// The path ".." leads from the template's root to the top of its document, where there is no
	// object to find.
	root.Write("Prefabs/Reaching.json", R"({"objects": [{"name": "Reaching", "components": [{"type": "Lever",
		"door": {"ref": "..", "component": "Door"}}]}]})");
	LogCapture log;
	std::shared_ptr<const ObjectTemplate> outer = Resources::Load<ObjectTemplate>("Prefabs/Outer");
	ASSERT_NE(outer, nullptr) << (log.Messages().empty() ? "" : log.Messages().front().Message);
	const ObjectDocument& document = outer->Document();
	// Guards the indexes used below, which go up to 3.
	ASSERT_EQ(document.objects.size(), 4u);
	EXPECT_EQ(document.objects[3].path, "Outer/Inner/Knob");
	EXPECT_EQ(ResolvedReference::Of(FieldOf(document.objects[0].components[0], "lever").value)->object, 2);
	EXPECT_EQ(ResolvedReference::Of(FieldOf(document.objects[2].components[0], "outside").value)->object, 3)
		<< "the inner template's reference follows it into the outer document";
	// A template is resolved on its own, so it cannot count on the object it might later be placed
	// under.
	EXPECT_EQ(Resources::Load<ObjectTemplate>("Prefabs/Reaching"), nullptr) << "a template cannot reach outside itself";
}

} // namespace
} // namespace platform::core
