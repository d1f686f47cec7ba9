/*
 * Carries out one viewer run, from options to exit status. It picks the profile source, decodes
 * the bytes and builds a logic core from the profile and the design data; a UserProfileViewer on
 * that core then supplies the output. Loading failures are labelled with the source and query
 * failures with the query. ListQueries wins over Query, and the profile is printed when neither is
 * set.
 */
#include "tools/profile_viewer/ProfileViewerCommand.h"

#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/modules/game/GameLogicCore.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "tools/profile_viewer/ProfileSource.h"
#include "tools/profile_viewer/UserProfileViewer.h"

#include <exception>
#include <memory>
#include <ostream>

namespace Zarnok::Tools
{
namespace
{

std::vector<uint8_t> ProfileBytes(const ProfileViewerOptions& options)
{
	if (options.StoreDirectory)
	{
		return ReadStoredProfile(*options.StoreDirectory);
	}
	if (options.ProfileFile)
	{
		return ReadProfileFile(*options.ProfileFile);
	}
	// The empty profile is encoded so that it passes through DecodeProfile like a stored one.
	return Wire::Encode(S::UserProfile{});
}

// Tests the options in the same order as ProfileBytes; otherwise an error could name a source that
// was not read.
std::string SourceName(const ProfileViewerOptions& options)
{
	return options.StoreDirectory ? options.StoreDirectory->string()
	       : options.ProfileFile  ? options.ProfileFile->string()
	                              : std::string("new profile");
}

// The text before the parenthesis is what the Query option accepts. A module with an empty list
// prints nothing.
void PrintQueries(const UserProfileViewer& viewer, std::ostream& out)
{
	for (const auto& [module, queries] : viewer.ModulesPublicMethods())
	{
		for (const ModuleQuery* query : queries)
		{
			out << module << "." << query->Method << "(" << query->Parameters << ")\n";
		}
	}
}

} // namespace

int RunProfileViewer(const ProfileViewerOptions& options, std::ostream& out, std::ostream& error)
{
	const std::string source = SourceName(options);
	// Declared outside the try because the viewer below borrows the core, which must live until
	// the function returns.
	std::unique_ptr<TavrikLib::SharedLogicBase::ISharedLogic> core;
	try
	{
		S::UserProfile profile = DecodeProfile(ProfileBytes(options));
		Zarnok::Definitions definitions =
			TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(options.DesignData / "Definitions");
		try
		{
			core = TavrikLib::SharedLogic::CreateSharedLogicCore(std::move(profile), std::move(definitions),
			                                                     TavrikLib::SharedLogicBase::EngineOptions{false});
		}
		catch (const std::exception& loadError)
		{
			// Caught by the outer handler, which puts the source in front, so the user sees one
			// line with both.
			throw ProfileSourceError(std::string("the profile does not load on the logic core: ") + loadError.what());
		}
	}
	catch (const std::exception& readError)
	{
		error << "zarnok-profile: " << source << ": " << readError.what() << "\n";
		return 1;
	}

	UserProfileViewer viewer(*core);
	// The viewer holds nothing until this call: without it the profile text would be empty and
	// every module unknown.
	viewer.Refresh();
	if (options.ListQueries)
	{
		PrintQueries(viewer, out);
		return 0;
	}
	if (!options.Query)
	{
		out << viewer.ProfileJson() << "\n";
		return 0;
	}
	// Splits at the first dot: "CurrencyModule.GetCurrencyCount" has it at 14, giving the names
	// before 14 and from 15. A second dot stays in the method name.
	const std::size_t dot = options.Query->find('.');
	if (dot == std::string::npos)
	{
		error << "zarnok-profile: a query is named Module.Method, not '" << *options.Query << "'\n";
		return 1;
	}
	try
	{
		// The query finishes before its result is written, so one that throws leaves no partial
		// output.
		out << viewer.RunQuery(options.Query->substr(0, dot), options.Query->substr(dot + 1), options.QueryArguments)
			<< "\n";
		return 0;
	}
	catch (const std::exception& queryError)
	{
		error << "zarnok-profile: " << *options.Query << ": " << queryError.what() << "\n";
		return 1;
	}
}

} // namespace Zarnok::Tools
