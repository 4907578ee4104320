# Build-tree programs and libraries carry no empty RUNPATH entry: an empty entry searches the
# current folder, so a library planted in the folder a program is started from would be loaded.
# CMake pads a build RUNPATH that is shorter than the install one ($ORIGIN) with ":" so that the
# install can rewrite it in place. A target in the shared output folder is therefore built with
# the install RUNPATH itself; one in a folder of its own, without a BUILD_RPATH, finds the
# shared folder by its full path.
function(pav_build_with_install_rpath directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      continue()
    endif()
    get_target_property(build_rpath ${target} BUILD_RPATH)
    get_target_property(build_with_install ${target} BUILD_WITH_INSTALL_RPATH)
    if(build_rpath OR build_with_install)
      continue()
    endif()
    if(type STREQUAL "EXECUTABLE")
      get_target_property(output_dir ${target} RUNTIME_OUTPUT_DIRECTORY)
    else()
      get_target_property(output_dir ${target} LIBRARY_OUTPUT_DIRECTORY)
    endif()
    if(NOT output_dir OR output_dir STREQUAL PAV_OUTPUT_DIR)
      set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
    else()
      set_target_properties(${target} PROPERTIES BUILD_RPATH ${PAV_OUTPUT_DIR})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    pav_build_with_install_rpath(${subdirectory})
  endforeach()
endfunction()
