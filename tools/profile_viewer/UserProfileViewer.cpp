/*
 * Keeps a snapshot of a logic core and runs queries against the core itself. Refresh fills every
 * cached member, including the map in which RunQuery looks up its method, so RunQuery knows no
 * module before the first Refresh. The snapshot stays as it was until the next Refresh, while a
 * query reads the core as it is now.
 */
#include "tools/profile_viewer/UserProfileViewer.h"

#include "shared_logic/engine/ISharedLogic.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/modules/records/JsonValue.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <stdexcept>

namespace Zarnok::Tools
{

UserProfileViewer::UserProfileViewer(TavrikLib::SharedLogicBase::ISharedLogic& logic) : sharedLogic(logic) {}

void UserProfileViewer::Refresh()
{
	readonlyUserProfile = Wire::DecodeOrThrow<S::UserProfile>(sharedLogic.SerializedState());
	profileJson = sharedLogic.StateInJson();
	const Wire::JsonDocument document = Wire::JsonDocument::Parse(profileJson);
	const std::optional<Wire::JsonView> states = document.View().Find("modules");
	// Emptied first, so that a repeated Refresh does not list modules twice.
	modulesStates.clear();
	modulesPublicMethods.Clear();
	for (const TavrikLib::SharedLogicBase::ModuleType& type : sharedLogic.SerializableModules())
	{
		const std::string name(type.Name);
		// A module without an entry under "modules" gets no state but still gets its query list
		// below.
		if (const std::optional<Wire::JsonView> state = states ? states->Find(name) : std::nullopt)
		{
			modulesStates.push_back({name, state->DumpCompact()});
		}
		std::vector<const ModuleQuery*> queries;
		for (const ModuleQuery& query : ModuleQueries())
		{
			if (query.Module == name)
			{
				queries.push_back(&query);
			}
		}
		// Stored even when empty, which lets RunQuery tell a module without that query from an
		// unknown module.
		modulesPublicMethods.Set(name, std::move(queries));
	}
}

std::string UserProfileViewer::RunQuery(std::string_view module, std::string_view method,
                                        std::span<const std::string> arguments) const
{
	const std::vector<const ModuleQuery*>* queries = modulesPublicMethods.Find(std::string(module));
	if (queries == nullptr)
	{
		throw std::invalid_argument("no module " + std::string(module) + " in this profile");
	}
	for (const ModuleQuery* query : *queries)
	{
		if (query->Method == method)
		{
			// Needs a name: an unnamed temporary would end at the semicolon, before the query
			// runs.
			const TavrikLib::SharedLogicBase::SharedCommandCallstack::ProfileViewerScope inViewer;
			return query->Run(sharedLogic, arguments);
		}
	}
	throw std::invalid_argument(std::string(module) + " has no query " + std::string(method));
}

} // namespace Zarnok::Tools
