# The starter profile library: tools/StarterProfilesGen writes the table of
# src/fixtures/StarterProfiles.cpp as Profiles/<maker>/*.dvp beside the
# program, with the program's own profile writer (orvane_model).

function(orvane_add_starter_profiles)
    set(table "${PROJECT_SOURCE_DIR}/src/fixtures/StarterProfiles.cpp")
    add_executable(StarterProfilesGen "${PROJECT_SOURCE_DIR}/tools/StarterProfilesGen.cpp" "${table}")
    target_include_directories(StarterProfilesGen PRIVATE "${PROJECT_SOURCE_DIR}/src/fixtures")
    target_link_libraries(StarterProfilesGen PRIVATE orvane_model)
    set_target_properties(StarterProfilesGen PROPERTIES
        AUTOMOC OFF AUTORCC OFF
        RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")
    cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _orvane_starter_profiles_beside_program)
endfunction()

function(_orvane_starter_profiles_beside_program)
    if(NOT TARGET Orvane)
        return()
    endif()
    set(stamp "${CMAKE_BINARY_DIR}/tools/starter_profiles.stamp")
    orvane_program_dir(program_dir)
    # The tool is a sanitized build in the test configuration; Qt's one-off
    # allocations must not fail the build.
    add_custom_command(OUTPUT "${stamp}"
        COMMAND "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0
                "$<TARGET_FILE:StarterProfilesGen>" "${program_dir}/Profiles"
        COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
        DEPENDS StarterProfilesGen "${PROJECT_SOURCE_DIR}/src/fixtures/StarterProfiles.cpp"
        COMMENT "Writing the starter profile library"
        VERBATIM)
    add_custom_target(orvane_starter_profiles ALL DEPENDS "${stamp}")
    add_dependencies(Orvane orvane_starter_profiles)
endfunction()
