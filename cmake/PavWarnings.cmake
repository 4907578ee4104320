# Warnings on and treated as errors for the project's own targets.
function(pav_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wconversion -Wno-sign-conversion
    $<$<BOOL:${PAV_WERROR}>:-Werror>)
endfunction()
option(PAV_WERROR "Treat warnings as errors" ON)
