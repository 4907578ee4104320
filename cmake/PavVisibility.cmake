# pav_interface_exports(target): a platform library exports what its public headers declare, each
# of which wraps its declarations in `#pragma GCC visibility push(default)` ... `pop`, and hides
# the rest (its src/ classes and helpers), so that a program loading it binds and relocates
# fewer names and the section collector may drop what only those names kept.
function(pav_interface_exports target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden)
endfunction()
