// zarnok-profile: prints a stored shared-logic profile as readable JSON, for developers.
#include "platform/runtime/Files.h"
#include "tools/profile_viewer/ProfileDump.h"

#include <exception>
#include <iostream>
#include <string_view>

namespace
{
constexpr std::string_view Usage = "usage: zarnok-profile [PROFILE_FILE]\n"
								   "Prints the profile stored in PROFILE_FILE (MessagePack) as indented JSON;\n"
								   "without a file, prints a fresh empty profile.\n";
}

int main(int argc, char** argv)
{
	if (argc > 2 || (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")))
	{
		(argc == 2 ? std::cout : std::cerr) << Usage;
		return argc == 2 ? 0 : 2;
	}
	try
	{
		if (argc == 1)
		{
			std::cout << Zarnok::Tools::DumpProfileJson(S::UserProfile{});
			return 0;
		}
		const auto bytes = platform::runtime::ReadAllBytes(argv[1]);
		if (!bytes)
		{
			std::cerr << "zarnok-profile: cannot read " << argv[1] << "\n";
			return 1;
		}
		std::cout << Zarnok::Tools::DumpProfileJson(*bytes);
		return 0;
	}
	catch (const std::exception& error)
	{
		std::cerr << "zarnok-profile: " << argv[1] << ": " << error.what() << "\n";
		return 1;
	}
}
