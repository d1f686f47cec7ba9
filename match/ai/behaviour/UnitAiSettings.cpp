/*
 * Turns the "behaviour" part of a tree document into perception and memory settings and copies
 * them onto a unit's tree and its hearing. Load reads the text and hands it to Parse, which starts
 * from the defaults and overwrites what the document gives. One check after the last read decides
 * between full settings and none. Priority tables stay ids until ApplyTo looks them up, so
 * settings that parsed can still make ApplyTo throw.
 */
#include "match/ai/behaviour/UnitAiSettings.h"

#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Zarnok
{
namespace
{

using Json = nlohmann::json;

/// Reads the members of one object of the document, keeping the first problem.
class SettingsReader
{
public:
	/// A number of at least 0 under key, when given.
	void Read(const Json& object, const char* key, float& value)
	{
		// A key left out returns before value is touched, which is how the default survives. The
		// check must come first because operator[] on a const Json requires the key to exist.
		if (!object.contains(key))
		{
			return;
		}
		const Json& member = object[key];
		if (!member.is_number() || member.get<double>() < 0.0)
		{
			Fail(key, "a number of at least 0");
			return;
		}
		value = member.get<float>();
	}
	/// A whole number in [0, max] under key, when given.
	void Read(const Json& object, const char* key, int64_t max, int64_t& value)
	{
		if (!object.contains(key))
		{
			return;
		}
		const Json& member = object[key];
		// A number written as 12.0 is stored as a float and refused here. Both ends count: with
		// max 255, 0 and 255 pass and 256 fails.
		if (!member.is_number_integer() || member.get<int64_t>() < 0 || member.get<int64_t>() > max)
		{
			Fail(key, "a whole number from 0 to " + std::to_string(max));
			return;
		}
		value = member.get<int64_t>();
	}
	void Read(const Json& object, const char* key, std::string& value)
	{
		if (!object.contains(key))
		{
			return;
		}
		if (!object[key].is_string())
		{
			Fail(key, "a text");
			return;
		}
		value = object[key].get<std::string>();
	}
	/// The object under key, or an empty one when it is left out.
	const Json& Object(const Json& parent, const char* key)
	{
		// Static, so the returned reference stays valid after the call. Reads from it find no key,
		// so a missing or wrong section keeps its defaults and adds no further problems.
		static const Json empty = Json::object();
		if (!parent.contains(key))
		{
			return empty;
		}
		if (!parent[key].is_object())
		{
			Fail(key, "an object");
			return empty;
		}
		return parent[key];
	}

	std::string problem;

private:
	void Fail(const char* key, const std::string& expected)
	{
		// Later problems are dropped, so the log names the first one in reading order.
		if (problem.empty())
		{
			problem = std::string("\"") + key + "\" must be " + expected;
		}
	}
};

std::vector<int> TargetPrioritiesOf(const Definitions& defs, const std::string& id)
{
	if (id.empty())
	{
		return {};
	}
	for (const AITargetPriorityDef& table : defs.AITargetPriorityDefs)
	{
		if (table.Id == id)
		{
			return {table.Priorities.begin(), table.Priorities.end()};
		}
	}
	throw std::runtime_error("Missing def of type 'AITargetPriorityDef' matching id '" + id + "'!");
}

} // namespace

std::optional<UnitAiSettings> UnitAiSettings::Parse(std::string_view json, std::string_view origin)
{
	// The false turns parse exceptions off: bad JSON comes back as a discarded value, tested next.
	// The references taken below point into document, so it has to live until the last read.
	const Json document = Json::parse(json, nullptr, false);
	if (document.is_discarded() || !document.is_object())
	{
		platform::core::Log::Error("Behaviour tree '" + std::string(origin) + "': not a JSON object");
		return std::nullopt;
	}
	UnitAiSettings settings;
	SettingsReader reader;
	const Json& behaviour = reader.Object(document, "behaviour");
	const Json& vision = reader.Object(behaviour, "vision");
	reader.Read(vision, "Distance", settings.vision.Distance);
	reader.Read(vision, "Angle", settings.vision.Angle);
	reader.Read(vision, "RememberTime", settings.vision.RememberTime);
	const Json& hearing = reader.Object(behaviour, "hearing");
	reader.Read(hearing, "HearingDistance", settings.hearing.HearingDistance);
	reader.Read(hearing, "MinHearingDistance", settings.hearing.MinHearingDistance);
	reader.Read(hearing, "RememberTime", settings.hearing.RememberTime);
	reader.Read(reader.Object(behaviour, "findTarget"), "RememberTime", settings.findTarget.RememberTime);
	reader.Read(reader.Object(behaviour, "melee"), "MeleeStartDelay", settings.melee.MeleeStartDelay);
	// The reader fills whole numbers as int64_t, so the default mask goes in first and comes back
	// unchanged when the key is left out.
	int64_t noiseTypes = static_cast<int64_t>(settings.noiseTypes);
	reader.Read(behaviour, "noiseTypes", static_cast<int64_t>(NoiseType::Everything), noiseTypes);
	settings.noiseTypes = static_cast<NoiseType>(noiseTypes);
	int64_t factions = static_cast<int64_t>(settings.hostileFactions);
	reader.Read(behaviour, "hostileFactions", 255, factions);
	settings.hostileFactions = static_cast<ZarnokProtocol::FactionTags>(factions);
	reader.Read(behaviour, "damageRememberTime", settings.damageRememberTime);
	reader.Read(behaviour, "damagerPrioritiesId", settings.damagerPrioritiesId);
	reader.Read(behaviour, "targetPrioritiesId", settings.targetPrioritiesId);
	reader.Read(behaviour, "noisePrioritiesId", settings.noisePrioritiesId);
	if (!reader.problem.empty())
	{
		platform::core::Log::Error("Behaviour tree '" + std::string(origin) + "' behaviour: " + reader.problem);
		return std::nullopt;
	}
	return settings;
}

std::optional<UnitAiSettings> UnitAiSettings::Load(std::string_view resourcePath)
{
	const std::optional<std::string> text = platform::core::Resources::ReadText(resourcePath, ".json");
	if (!text)
	{
		platform::core::Log::Error("Behaviour tree '" + std::string(resourcePath) + "' could not be read");
		return std::nullopt;
	}
	return Parse(*text, resourcePath);
}

void UnitAiSettings::ApplyTo(UnitAiBehaviour& tree, UnitHearing* hearing, const Definitions& defs) const
{
	// All three tables are looked up before the first assignment, because each lookup can throw
	// and the tree must then keep its old settings. An unknown noise id throws even when hearing
	// is nullptr.
	std::vector<int> damagers = TargetPrioritiesOf(defs, damagerPrioritiesId);
	std::vector<int> targets = TargetPrioritiesOf(defs, targetPrioritiesId);
	std::vector<int> noises =
		noisePrioritiesId.empty() ? std::vector<int>() : UnitHearing::NoisePrioritiesOf(defs, noisePrioritiesId);
	tree.visionSettings = vision;
	tree.findTargetSettings = findTarget;
	tree.meleeParameters = melee;
	tree.hostileFactions = hostileFactions;
	tree.damageRememberTime = damageRememberTime;
	tree.damagerPriorities = std::move(damagers);
	tree.targetPriorities = std::move(targets);
	if (hearing != nullptr)
	{
		hearing->hearingSettings = this->hearing;
		hearing->noiseTypes = noiseTypes;
		hearing->noisePriorities = std::move(noises);
	}
}

} // namespace Zarnok
