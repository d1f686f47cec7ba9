# Build rules shared by every target of the project.

# Exact float behaviour everywhere: the shared logic and the match protocol hash and send floats.
add_compile_options(-ffp-contract=off -fno-fast-math)

# Warnings and include root for our own targets (library headers come in as SYSTEM through their packages).
add_library(zarnok_options INTERFACE)
target_compile_options(zarnok_options INTERFACE
	-Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wsuggest-override)
target_include_directories(zarnok_options INTERFACE ${PROJECT_SOURCE_DIR})
if(ZARNOK_WERROR)
	target_compile_options(zarnok_options INTERFACE -Werror)
endif()

# zarnok_library(<target> [INTERFACE] SOURCES <files...> [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
# One library per folder; public DEPS are what the folder's headers include.
function(zarnok_library name)
	cmake_parse_arguments(ARG "INTERFACE" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
	if(ARG_INTERFACE)
		add_library(${name} INTERFACE ${ARG_SOURCES})
		target_link_libraries(${name} INTERFACE zarnok_options ${ARG_DEPS})
	else()
		add_library(${name} STATIC ${ARG_SOURCES})
		target_link_libraries(${name} PUBLIC zarnok_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
	endif()
endfunction()

# Under AddressSanitizer the tests keep the software GL driver loaded to the end of the process: unloaded at exit,
# it takes the only pointers to its per-process state with it, and the leak check then reports that state as leaked
# with stacks that name no library. Loaded ahead of the sanitizer runtime, so the preset sets
# verify_asan_link_order=0.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
	find_file(ZARNOK_SANITIZER_GL_DRIVER swrast_dri.so
		PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib/dri /usr/lib64/dri NO_DEFAULT_PATH)
endif()

# zarnok_tests(<folder> [DISPLAY] SOURCES <files...> LIBS <targets...>)
# One test executable per folder; every test is named "<folder>/<Suite>.<Case>" so that
# `ctest -R '^<folder>/'` runs one folder. Tests run from the repository root. DISPLAY marks tests that open
# windows on the (virtual) display: they run one at a time, as parallel GL contexts on one Xvfb are unreliable.
function(zarnok_tests folder)
	cmake_parse_arguments(ARG "DISPLAY" "" "SOURCES;LIBS" ${ARGN})
	string(REPLACE "/" "_" name "tests_${folder}")
	add_executable(${name} ${ARG_SOURCES})
	target_link_libraries(${name} PRIVATE zarnok_options ${ARG_LIBS} GTest::gmock GTest::gtest_main)
	set(properties ENVIRONMENT "ZARNOK_SOURCE_DIR=${PROJECT_SOURCE_DIR}" TIMEOUT 120)
	if(ARG_DISPLAY)
		list(APPEND properties RESOURCE_LOCK display)
	endif()
	if(ZARNOK_SANITIZER_GL_DRIVER)
		list(APPEND properties ENVIRONMENT_MODIFICATION "LD_PRELOAD=set:${ZARNOK_SANITIZER_GL_DRIVER}")
	endif()
	gtest_discover_tests(${name}
		TEST_PREFIX "${folder}/"
		DISCOVERY_MODE PRE_TEST
		WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
		PROPERTIES ${properties})
endfunction()

# zarnok_benchmark(<name> SOURCES <files...> LIBS <targets...>): built with the tests, never run by them.
function(zarnok_benchmark name)
	cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
	add_executable(bench_${name} ${ARG_SOURCES})
	target_link_libraries(bench_${name} PRIVATE zarnok_options ${ARG_LIBS} benchmark::benchmark_main)
endfunction()

# zarnok_fuzz(<name> SOURCES <files...> LIBS <targets...>)
# A decoder fuzz target defining LLVMFuzzerTestOneInput. With ZARNOK_FUZZ it links libFuzzer; otherwise it links
# a replay driver and the test "fuzz/<name>" replays tests/fuzz/corpus/<name>/.
function(zarnok_fuzz name)
	cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
	add_executable(fuzz_${name} ${ARG_SOURCES})
	target_link_libraries(fuzz_${name} PRIVATE zarnok_options ${ARG_LIBS})
	set(corpus ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${name})
	if(ZARNOK_FUZZ)
		target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
		target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
		add_dependencies(fuzzers fuzz_${name})
	else()
		target_link_libraries(fuzz_${name} PRIVATE zarnok_fuzz_replay)
		add_test(NAME fuzz/${name} COMMAND fuzz_${name} ${corpus})
	endif()
endfunction()

# zarnok_write_target_manifest(<file>): writes every target defined under the source tree (name, type, folder,
# sources, declared link libraries) as a JSON array, for tools/check_layers.py.
function(zarnok_collect_targets dir out)
	get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
	get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
	foreach(subdir IN LISTS subdirs)
		zarnok_collect_targets(${subdir} sub)
		list(APPEND targets ${sub})
	endforeach()
	set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(zarnok_write_target_manifest file)
	zarnok_collect_targets(${PROJECT_SOURCE_DIR} targets)
	set(objects "")
	foreach(target IN LISTS targets)
		get_target_property(type ${target} TYPE)
		if(type STREQUAL "UTILITY")
			continue()
		endif()
		get_target_property(dir ${target} SOURCE_DIR)
		get_target_property(sources ${target} SOURCES)
		get_target_property(links ${target} LINK_LIBRARIES)
		get_target_property(interfaceLinks ${target} INTERFACE_LINK_LIBRARIES)
		set(json "{}")
		string(JSON json SET "${json}" name "\"${target}\"")
		string(JSON json SET "${json}" type "\"${type}\"")
		string(JSON json SET "${json}" dir "\"${dir}\"")
		foreach(key sources links interfaceLinks)
			set(array "[]")
			if(${key})
				foreach(item IN LISTS ${key})
					string(REPLACE "\\" "\\\\" item "${item}")
					string(REPLACE "\"" "\\\"" item "${item}")
					string(JSON array SET "${array}" 9999 "\"${item}\"")
				endforeach()
			endif()
			string(JSON json SET "${json}" ${key} "${array}")
		endforeach()
		list(APPEND objects "${json}")
	endforeach()
	list(JOIN objects ",\n" body)
	file(WRITE ${file} "[\n${body}\n]\n")
endfunction()
