include_guard(GLOBAL)
# pav_compile_typelib(<name> IDL <in.idl> OUTPUT <out.tlb> [HEADER <out.h> NAMESPACE <ns>])
# Compiles a type library description with the midl tool at build time. Defines the target <name>
# (build it, or name it in DEPENDS, to get the file) and sets the variable <name> in the caller's
# scope to the output's full path. A relative OUTPUT or HEADER is in the caller's binary folder.
# With HEADER, midl also writes the header of the library's identifiers in namespace <ns>.
function(pav_compile_typelib name)
  cmake_parse_arguments(TL "" "IDL;OUTPUT;HEADER;NAMESPACE" "" ${ARGN})
  if(NOT TL_IDL OR NOT TL_OUTPUT)
    message(FATAL_ERROR "pav_compile_typelib(${name}) needs IDL and OUTPUT")
  endif()
  get_filename_component(idl "${TL_IDL}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(out "${TL_OUTPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  set(outputs "${out}")
  set(header_args)
  if(TL_HEADER)
    if(NOT TL_NAMESPACE)
      message(FATAL_ERROR "pav_compile_typelib(${name}): HEADER needs NAMESPACE")
    endif()
    get_filename_component(header "${TL_HEADER}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    get_filename_component(header_dir "${header}" DIRECTORY)
    file(MAKE_DIRECTORY "${header_dir}")
    list(APPEND outputs "${header}")
    set(header_args "${header}" "${TL_NAMESPACE}")
  endif()
  add_custom_command(OUTPUT ${outputs}
    COMMAND midl "${idl}" "${out}" ${header_args}
    DEPENDS midl "${idl}"
    COMMENT "Compiling type library ${TL_IDL}"
    VERBATIM)
  add_custom_target(${name} DEPENDS ${outputs})
  set(${name} "${out}" PARENT_SCOPE)
endfunction()
