# One part of the runtime: its sources compiled once, position-independent, into the shared
# runtime library.
function(minihost_part name)
    add_library(${name} OBJECT ${ARGN})
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC SQLite::SQLite3)
endfunction()
