# The GIF effect's folders: tools/EffectGifsGen draws the animations and
# ImageMagick's convert writes them as System/Effects/<folder>/*.gif beside
# the program. The effect editors' tests open the same files.

function(orvane_add_effect_gifs)
    find_program(ORVANE_CONVERT NAMES convert magick REQUIRED)
    add_executable(EffectGifsGen "${PROJECT_SOURCE_DIR}/tools/EffectGifsGen.cpp")
    target_link_libraries(EffectGifsGen PRIVATE Qt5::Gui)
    set_target_properties(EffectGifsGen PROPERTIES
        AUTOMOC OFF AUTORCC OFF
        RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")
    cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _orvane_effect_gifs_beside_program)
endfunction()

function(_orvane_effect_gifs_beside_program)
    if(NOT TARGET Orvane)
        return()
    endif()
    set(stamp "${CMAKE_BINARY_DIR}/tools/effect_gifs.stamp")
    orvane_program_dir(program_dir)
    # A sanitized build in the test configuration: Qt's one-off allocations
    # must not fail the build.
    add_custom_command(OUTPUT "${stamp}"
        COMMAND "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0
                "$<TARGET_FILE:EffectGifsGen>" "${program_dir}/System/Effects" "${ORVANE_CONVERT}"
        COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
        DEPENDS EffectGifsGen
        COMMENT "Writing the GIF effect folders"
        VERBATIM)
    add_custom_target(orvane_effect_gifs ALL DEPENDS "${stamp}")
    add_dependencies(Orvane orvane_effect_gifs)
    # The editors' tests play the same files, from the program's folder.
    if(TARGET test_effecteditors)
        add_dependencies(test_effecteditors orvane_effect_gifs)
        target_compile_definitions(test_effecteditors PRIVATE ORVANE_PROGRAM_DIR="${program_dir}")
    endif()
endfunction()
