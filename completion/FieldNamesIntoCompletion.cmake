# cmake -DGENERATOR=... -DTEMPLATE=... -DSCRIPT=... -P FieldNamesIntoCompletion.cmake
# Fills the completion script's template with the catalogue's names, as GENERATOR prints them.
foreach(list columns sort)
    execute_process(COMMAND ${GENERATOR} ${list} OUTPUT_VARIABLE names
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR names STREQUAL "")
        message(FATAL_ERROR "partslist_field_names ${list} failed: ${result}")
    endif()
    string(TOUPPER ${list} upper)
    set(${upper}_NAMES "${names}")
endforeach()
configure_file(${TEMPLATE} ${SCRIPT} @ONLY)
