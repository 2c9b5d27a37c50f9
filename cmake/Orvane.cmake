# Build helpers shared by every folder: one static library per source folder,
# one GoogleTest executable per test folder.

if(ORVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(ORVANE_FUZZ)
    # Every library is instrumented for coverage; only the fuzz targets link the fuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
# orvane_give_sanitizer_options(): every program of a sanitized configuration
# carries the project's sanitizer options (tools/sanitizers/Defaults.cpp), so
# they hold however the program is started. Called once every target exists.
function(orvane_give_sanitizer_options)
    if(NOT (ORVANE_SANITIZE OR ORVANE_FUZZ))
        return()
    endif()
    add_library(orvane_sanitizer_options OBJECT "${PROJECT_SOURCE_DIR}/tools/sanitizers/Defaults.cpp")
    target_compile_definitions(orvane_sanitizer_options PRIVATE ORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    set(folders "${PROJECT_SOURCE_DIR}")
    while(folders)
        list(POP_FRONT folders folder)
        get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target ${targets})
            get_target_property(type ${target} TYPE)
            if(type STREQUAL "EXECUTABLE")
                target_link_libraries(${target} PRIVATE orvane_sanitizer_options)
            endif()
        endforeach()
        get_property(below DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
        list(APPEND folders ${below})
    endwhile()
endfunction()

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-Wall -Wextra)
endif()

# orvane_add_library(<name> [LINKS <targets>...])
# Compiles every .cpp/.qrc of the calling folder into a static library that
# exports the folder as its include directory.
function(orvane_add_library name)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
        "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# orvane_add_measuring_program(<name> <sources>... [LINKS <targets>...])
# A benchmark or measuring tool: a program with ORVANE_BENCH, where it is
# run (the release configuration); with only ORVANE_BENCH_CHECK its sources
# are compiled and not linked, so the test configuration catches a benchmark
# that no longer builds without linking and never running it.
function(orvane_add_measuring_program name)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    if(ORVANE_BENCH)
        add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    else()
        add_library(${name} OBJECT ${ARG_UNPARSED_ARGUMENTS})
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
endfunction()

# orvane_program_dir(<var>): the folder the Orvane program is built into,
# where the files it reads beside itself go.
function(orvane_program_dir var)
    get_target_property(dir Orvane RUNTIME_OUTPUT_DIRECTORY)
    if(NOT dir)
        get_target_property(dir Orvane BINARY_DIR)
    endif()
    set(${var} "${dir}" PARENT_SCOPE)
endfunction()

# What each test case costs, measured by tools/case-seconds.sh: the entries
# of a program are cut by it (tests/support/CaseShares.h).
set(ORVANE_CASE_SECONDS "${PROJECT_SOURCE_DIR}/tests/case-seconds.txt")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ORVANE_CASE_SECONDS}")
# The seconds of cases one CTest entry runs, about, on a quiet machine: a
# program that takes longer runs as several entries in parallel, so that no
# single test program bounds the test phase nor comes near its time limit
# when the machine is busy.
set(ORVANE_SECONDS_PER_TEST_ENTRY 20 CACHE STRING "Seconds of test cases per CTest entry, about")
# Test cases per CTest entry, about, for a program the table has not measured.
set(ORVANE_CASES_PER_TEST_ENTRY 40 CACHE STRING "Test cases per CTest entry of an unmeasured program, about")
# A whole entry, however loaded the machine; a hung case ends here.
set(ORVANE_TEST_TIMEOUT 300 CACHE STRING "Seconds one CTest entry may run")

# orvane_add_tests(<folder> [LINKS <targets>...])
# One test executable for the calling test folder, run offscreen by CTest as a
# whole: each test process pays for the sanitizers and the toolkit to start,
# which costs more than most cases. A program whose cases take longer than an
# entry's seconds runs as several entries, "<folder>.<i>of<n>", each taking
# its share of the cases by their measured cost (GoogleTest's shard variables,
# read by the tests' main), so every case runs exactly once whatever the
# split; `ctest -R <folder>` selects them all. A failing or hanging case is
# named in the output of its entry (--output-on-failure shows the "[ RUN ]"
# and "[ FAILED ]" lines).
function(orvane_add_tests folder)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    string(REPLACE "/" "_" stem "${folder}")
    set(exe "test_${stem}")
    file(GLOB sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
        "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
    add_executable(${exe} ${sources})
    target_link_libraries(${exe} PRIVATE ${ARG_LINKS} orvane_testsupport)
    target_compile_definitions(${exe} PRIVATE
        ORVANE_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")

    # The program's measured seconds, whole; a case added since only shifts
    # the balance, never whether it runs.
    set(measured "")
    if(EXISTS "${ORVANE_CASE_SECONDS}")
        file(STRINGS "${ORVANE_CASE_SECONDS}" measured REGEX "^${exe}[ \t]+all[ \t]+[0-9]")
    endif()
    if(measured)
        string(REGEX REPLACE "^${exe}[ \t]+all[ \t]+([0-9]+).*" "\\1" seconds "${measured}")
        math(EXPR shards "(${seconds} + ${ORVANE_SECONDS_PER_TEST_ENTRY} - 1) / ${ORVANE_SECONDS_PER_TEST_ENTRY}")
        set(cost ${seconds})
    else()
        set(cases 0)
        foreach(source ${sources})
            if(source MATCHES "\\.cpp$")
                file(STRINGS "${source}" found REGEX "^[ \t]*(TYPED_)?TEST(_F|_P)?[ \t]*\\(")
                list(LENGTH found count)
                math(EXPR cases "${cases} + ${count}")
            endif()
        endforeach()
        math(EXPR shards "(${cases} + ${ORVANE_CASES_PER_TEST_ENTRY} - 1) / ${ORVANE_CASES_PER_TEST_ENTRY}")
        set(cost ${cases})
    endif()
    if(shards LESS 1)
        set(shards 1)
    endif()

    set(environment "QT_QPA_PLATFORM=offscreen")
    # A sanitized program runs through the script that tells a breakdown of
    # the sanitizer runtime from a failing case.
    set(command ${exe})
    if(ORVANE_SANITIZE)
        set(command bash "${PROJECT_SOURCE_DIR}/tools/sanitizers/run.sh" $<TARGET_FILE:${exe}>)
    endif()
    if(shards EQUAL 1)
        add_test(NAME "${folder}" COMMAND ${command})
        set_tests_properties("${folder}" PROPERTIES
            ENVIRONMENT "${environment}" TIMEOUT ${ORVANE_TEST_TIMEOUT} COST ${cost})
        return()
    endif()
    math(EXPR last "${shards} - 1")
    math(EXPR cost "${cost} / ${shards}")
    foreach(index RANGE ${last})
        math(EXPR number "${index} + 1")
        set(name "${folder}.${number}of${shards}")
        add_test(NAME "${name}" COMMAND ${command})
        set_tests_properties("${name}" PROPERTIES
            ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}"
            TIMEOUT ${ORVANE_TEST_TIMEOUT} COST ${cost})
    endforeach()
endfunction()
