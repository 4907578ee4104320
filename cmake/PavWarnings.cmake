# Warnings on and treated as errors for the project's own targets.
function(pav_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wconversion -Wno-sign-conversion
    $<$<BOOL:${PAV_WERROR}>:-Werror>
    # GCC 12 reports string concatenations as overlapping copies at -O3 (a known false positive).
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
endfunction()
option(PAV_WERROR "Treat warnings as errors" ON)
