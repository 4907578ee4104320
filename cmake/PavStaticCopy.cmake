# pav_static_copy(<library>)
# A static library <library>_static built from the library's sources with its settings, linked
# to the static copies of the libraries it links where those exist (make them first). A program
# linked to the copies needs none of our shared libraries at run time, so it starts from any
# folder with the system's libraries alone. Called in the library's own folder, so that the copy
# belongs to the same piece.
function(pav_static_copy library)
  pav_copy_into_static(${library} _static)
endfunction()

# pav_private_copy(<library>)
# A static library <library>_private for one program to hold inside itself, linked to the
# private copies of the libraries it links where those exist and to the shared libraries
# otherwise. For the pieces no module loaded into that program uses: the pieces whose state a
# module shares with its host stay one shared copy, and every library fewer is one the loader
# need not map, relocate and search at each start.
function(pav_private_copy library)
  pav_copy_into_static(${library} _private)
endfunction()

function(pav_copy_into_static library suffix)
  get_target_property(sources ${library} SOURCES)
  get_target_property(source_dir ${library} SOURCE_DIR)
  set(absolute_sources)
  foreach(source ${sources})
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${source_dir}")
    list(APPEND absolute_sources "${source}")
  endforeach()
  set(copy ${library}${suffix})
  add_library(${copy} STATIC EXCLUDE_FROM_ALL ${absolute_sources})
  foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FEATURES AUTOMOC
                   INTERFACE_INCLUDE_DIRECTORIES INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(value ${library} ${property})
    if(value)
      set_property(TARGET ${copy} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  # Each link passed on as the library passes it on; a static library brings its private links
  # to the program's link by itself.
  get_target_property(links ${library} LINK_LIBRARIES)
  get_target_property(public_links ${library} INTERFACE_LINK_LIBRARIES)
  foreach(link ${links})
    set(scope PRIVATE)
    if(link IN_LIST public_links)
      set(scope PUBLIC)
    endif()
    if(TARGET ${link}${suffix})
      set(link ${link}${suffix})
    endif()
    if(link)
      target_link_libraries(${copy} ${scope} ${link})
    endif()
  endforeach()
endfunction()
