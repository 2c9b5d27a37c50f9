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

# orvane_add_tests(<folder> [LINKS <targets>...])
# One test executable for the calling test folder; every test case is a CTest
# test of its own, run offscreen.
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
    gtest_discover_tests(${exe}
        DISCOVERY_MODE PRE_TEST
        TEST_PREFIX "${folder}."
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   TIMEOUT 120)
endfunction()
