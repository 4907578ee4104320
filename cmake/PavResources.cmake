# pav_add_resources(<target> <list-file> [DEPENDS <files or targets>...])
# Embeds the resources named in the list into <target>, found at run time with FindResource
# through the target's module handle. The list has one resource a line: `<TYPE> <ID> <path>`
# (TYPE one of BITMAP ICON DIALOG VERSION TYPELIB HTML) or `STRING <ID> "<text>"`; `#` starts a
# comment; a relative path is taken from the list's folder, `${BIN}/...` from the target's binary
# folder. DEPENDS names generated files or the targets that make them.
function(pav_add_resources target list)
  cmake_parse_arguments(R "" "" "DEPENDS" ${ARGN})
  get_target_property(existing ${target} PAV_RESOURCE_LIST)
  if(existing)
    message(FATAL_ERROR "pav_add_resources: ${target} has a resource list already (${existing}); a module carries one")
  endif()
  get_filename_component(list_file "${list}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set_target_properties(${target} PROPERTIES PAV_RESOURCE_LIST "${list_file}")
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(output "${binary_dir}/${target}_resources.cpp")
  add_custom_command(OUTPUT "${output}"
    COMMAND pavrc "${list_file}" "${binary_dir}" "${output}" "${output}.d"
    DEPENDS pavrc "${list_file}" ${R_DEPENDS}
    DEPFILE "${output}.d"
    COMMENT "Embedding the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  # Only the table's declaration is needed; the target links the sys library on its own terms.
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:pavsys,INTERFACE_INCLUDE_DIRECTORIES>)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    # The program's table is looked up in its own dynamic symbols.
    set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  endif()
endfunction()
