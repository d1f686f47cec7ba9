// zarnok-definition-ids: writes the id tables (DefinitionsIds.h) of chosen catalogue collections from the design
// data, or lists the collections that can be chosen.
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "tools/definition_ids/DefinitionsIdGenerator.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
	CLI::App app{"Generates the header of design-data id tables: one group per chosen catalogue collection holding "
	             "the ids of its rows in design-data order."};
	std::filesystem::path designData = ZARNOK_DEFAULT_DATA_DIR;
	std::filesystem::path output;
	bool list = false;
	Zarnok::DefinitionsIdGenerator generator;
	// The existence check applies to a path given on the command line; the default is shown in the
	// help text.
	app.add_option("--design-data", designData, "design data whose Definitions/ are read")
		->capture_default_str()
		->check(CLI::ExistingDirectory);
	app.add_option("--namespace", generator.Namespace, "namespace of the generated code")->capture_default_str();
	app.add_option("--type", generator.Types, "a collection to generate, by field name (repeatable)");
	app.add_option("--output", output, "the header file to write; standard output when not given");
	app.add_flag("--list", list, "list the collections that can be generated");
	// Returns from main with CLI11's own exit code on a parse error or --help, so the code below
	// sees only parsed options.
	CLI11_PARSE(app, argc, argv);

	try
	{
		// Loaded before --list is looked at, because the collection names come from the loaded
		// tables; listing therefore needs readable design data too.
		const Zarnok::Definitions definitions =
			TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(designData / "Definitions");
		if (list)
		{
			for (const std::string& name : Zarnok::DefinitionsIdGenerator::CollecionsNamesGetter(definitions))
			{
				std::cout << name << "\n";
			}
			return 0;
		}
		// Without this, an empty Types would produce a header with an empty DefinitionsIds. Status
		// 2 sets this apart from failures, which return 1.
		if (generator.Types.empty())
		{
			std::cerr << "zarnok-definition-ids: name at least one collection with --type (see --list)\n";
			return 2;
		}
		// Generated in full before the output is opened: opening truncates the file, so an unknown
		// collection or a bad id leaves an existing header as it was.
		const std::string text = generator.Generate(definitions);
		if (output.empty())
		{
			std::cout << text;
			return 0;
		}
		// Binary mode keeps each "\n" as one byte on Windows as well.
		std::ofstream file(output, std::ios::binary | std::ios::trunc);
		file << text;
		// Closing flushes the buffer, so a late write error shows in the stream state tested next,
		// as does a failed open.
		file.close();
		if (!file)
		{
			std::cerr << "zarnok-definition-ids: cannot write " << output << "\n";
			return 1;
		}
		std::cout << "wrote " << output.string() << "\n";
		return 0;
	}
	catch (const std::exception& error)
	{
		std::cerr << "zarnok-definition-ids: " << error.what() << "\n";
		return 1;
	}
}
