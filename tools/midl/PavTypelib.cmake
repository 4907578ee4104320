include_guard(GLOBAL)
# pav_compile_typelib(<name> IDL <in.idl> OUTPUT <out.tlb>)
# Compiles a type library description with the midl tool at build time. Defines the target <name>
# (build it, or name it in DEPENDS, to get the file) and sets the variable <name> in the caller's
# scope to the output's full path. A relative OUTPUT is in the caller's binary folder.
function(pav_compile_typelib name)
  cmake_parse_arguments(TL "" "IDL;OUTPUT" "" ${ARGN})
  if(NOT TL_IDL OR NOT TL_OUTPUT)
    message(FATAL_ERROR "pav_compile_typelib(${name}) needs IDL and OUTPUT")
  endif()
  get_filename_component(idl "${TL_IDL}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(out "${TL_OUTPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  add_custom_command(OUTPUT "${out}"
    COMMAND midl "${idl}" "${out}"
    DEPENDS midl "${idl}"
    COMMENT "Compiling type library ${TL_IDL}"
    VERBATIM)
  add_custom_target(${name} DEPENDS "${out}")
  set(${name} "${out}" PARENT_SCOPE)
endfunction()
