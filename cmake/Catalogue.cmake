# The preset catalogue: the pictures tools/images draws under res/System
# (System/Presets, System/Gobos..., System/Patterns) are copied beside the
# program, where the channel editor reads them relative to its folder.

function(orvane_add_catalogue)
    cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _orvane_catalogue_beside_program)
endfunction()

function(_orvane_catalogue_beside_program)
    if(NOT TARGET Orvane)
        return()
    endif()
    set(source "${PROJECT_SOURCE_DIR}/res/System")
    file(GLOB_RECURSE pictures CONFIGURE_DEPENDS "${source}/*.png")
    set(stamp "${CMAKE_BINARY_DIR}/tools/catalogue.stamp")
    orvane_program_dir(program_dir)
    # A picture removed from the catalogue leaves the copy too; only the
    # catalogue's own folders are emptied, System/Effects is the GIF effect's.
    file(GLOB folders LIST_DIRECTORIES true RELATIVE "${source}" "${source}/*")
    set(clear)
    foreach(folder ${folders})
        list(APPEND clear COMMAND "${CMAKE_COMMAND}" -E rm -rf "${program_dir}/System/${folder}")
    endforeach()
    add_custom_command(OUTPUT "${stamp}"
        ${clear}
        COMMAND "${CMAKE_COMMAND}" -E copy_directory "${source}" "${program_dir}/System"
        COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
        DEPENDS ${pictures}
        COMMENT "Copying the preset catalogue beside the program"
        VERBATIM)
    add_custom_target(orvane_catalogue ALL DEPENDS "${stamp}")
    add_dependencies(Orvane orvane_catalogue)
endfunction()
