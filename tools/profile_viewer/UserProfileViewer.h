#pragma once

#include "platform/runtime/OrderedMap.h"
#include "shared_logic/engine/UserProfile.h"
#include "tools/profile_viewer/ModuleQueries.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TavrikLib::SharedLogicBase
{
class ISharedLogic;
}

namespace Zarnok::Tools
{

/// A read-only view of a live logic core: its profile, the state of every module by module name and each module's
/// public query methods, which it can run. It never changes the core.
class UserProfileViewer
{
public:
	/// One module's state as compact JSON.
	struct ModuleState
	{
		std::string Module;
		std::string Json;
	};

	/// `sharedLogic` is borrowed and must outlive the viewer.
	explicit UserProfileViewer(TavrikLib::SharedLogicBase::ISharedLogic& sharedLogic);

	/// Reads the core again: the profile decoded from its serialised state, the module states in module order and
	/// the queries of every module of the core (an empty list for a module without queries).
	void Refresh();

	const S::UserProfile& ReadonlyUserProfile() const { return readonlyUserProfile; }
	std::span<const ModuleState> ModulesStates() const { return modulesStates; }
	/// Module name -> its queries, in module order.
	const platform::runtime::OrderedMap<std::string, std::vector<const ModuleQuery*>>& ModulesPublicMethods() const
	{
		return modulesPublicMethods;
	}
	/// The whole view as one indented JSON document: {"header": profile, "modules": {name: state}}.
	const std::string& ProfileJson() const { return profileJson; }

	/// The JSON result of the query `method` of `module` with `arguments`, run with a
	/// SharedCommandCallstack::ProfileViewerScope open. Throws std::invalid_argument for an unknown module or method
	/// or bad arguments, and what the query throws.
	std::string RunQuery(std::string_view module, std::string_view method,
	                     std::span<const std::string> arguments) const;

private:
	TavrikLib::SharedLogicBase::ISharedLogic& sharedLogic;
	S::UserProfile readonlyUserProfile;
	std::string profileJson;
	std::vector<ModuleState> modulesStates;
	platform::runtime::OrderedMap<std::string, std::vector<const ModuleQuery*>> modulesPublicMethods;
};

} // namespace Zarnok::Tools
