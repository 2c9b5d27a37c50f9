# UI text lists: every source table res/texts/<base>.txt becomes <base>.trad
# in the build directory (written by the TextListGen host tool) and is
# compiled into a library as a Qt resource under ":/Orvane/Resources/".
# A table that does not exist yet simply has no list; its language reads English.

# The resource's init name, for Q_INIT_RESOURCE in the library's code.
set(ORVANE_TEXT_RESOURCE orvane_texts)

function(orvane_add_text_lists target)
    if(NOT TARGET TextListGen)
        add_executable(TextListGen "${PROJECT_SOURCE_DIR}/tools/TextListGen.cpp")
        target_link_libraries(TextListGen PRIVATE Qt5::Core)
        set_target_properties(TextListGen PROPERTIES
            AUTOMOC OFF AUTORCC OFF
            RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")
    endif()

    file(GLOB tables CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/res/texts/*.txt")
    list(SORT tables)
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/texts")
    set(lists)
    set(qrc "<RCC>\n  <qresource prefix=\"/Orvane/Resources\">\n")
    foreach(table IN LISTS tables)
        get_filename_component(base "${table}" NAME_WE)
        set(out "${dir}/${base}.trad")
        # The tool is a sanitized build in the test configuration; Qt's own
        # one-off allocations must not fail the build.
        add_custom_command(OUTPUT "${out}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${dir}"
            COMMAND "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0
                    "$<TARGET_FILE:TextListGen>" "${table}" "${out}"
            DEPENDS TextListGen "${table}"
            COMMENT "Generating text list ${base}.trad"
            VERBATIM)
        list(APPEND lists "${out}")
        string(APPEND qrc "    <file>${base}.trad</file>\n")
    endforeach()
    string(APPEND qrc "  </qresource>\n</RCC>\n")
    # Rewritten only when the set of tables changes.
    file(CONFIGURE OUTPUT "${dir}/${ORVANE_TEXT_RESOURCE}.qrc" CONTENT "${qrc}" @ONLY)

    set(cpp "${CMAKE_CURRENT_BINARY_DIR}/qrc_${ORVANE_TEXT_RESOURCE}.cpp")
    add_custom_command(OUTPUT "${cpp}"
        COMMAND Qt5::rcc --name ${ORVANE_TEXT_RESOURCE} --output "${cpp}"
                "${dir}/${ORVANE_TEXT_RESOURCE}.qrc"
        DEPENDS "${dir}/${ORVANE_TEXT_RESOURCE}.qrc" ${lists}
        COMMENT "Compiling the text lists into resources"
        VERBATIM)
    set_source_files_properties("${cpp}" PROPERTIES GENERATED ON SKIP_AUTOMOC ON SKIP_AUTORCC ON SKIP_AUTOUIC ON)
    target_sources(${target} PRIVATE "${cpp}")

    # The text tests run the tool on broken tables.
    cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _orvane_text_tool_for_tests)
endfunction()

function(_orvane_text_tool_for_tests)
    if(TARGET test_texts)
        target_compile_definitions(test_texts PRIVATE ORVANE_TEXTLISTGEN="$<TARGET_FILE:TextListGen>")
        add_dependencies(test_texts TextListGen)
    endif()
endfunction()
