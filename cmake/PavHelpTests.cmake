# Every command answers --help with its usage on standard output and exit code 0, without a
# display (the variables that would reach one are removed).
if(NOT PAV_TESTS)
  return()
endif()
set(pav_help_starts
  "quintor=usage: quintor" "pavauninstall=usage: pavauninstall" "reg=REG QUERY KEY"
  "regsvr=usage: regsvr" "helpview=usage: helpview" "midl=usage: midl" "testcon=usage: testcon"
  "uninstdesc=usage: uninstdesc" "facegen=usage: facegen" "pavrc=usage: pavrc")
foreach(entry IN LISTS pav_help_starts)
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 program)
  list(GET pair 1 start)
  if(NOT TARGET ${program})
    message(FATAL_ERROR "PavHelpTests: no program target ${program} to check --help of")
  endif()
  add_test(NAME help_${program}
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            /bin/sh -c "out=$(\"$0\" --help) && case \"$out\" in \"$1\"*) exit 0 ;; esac; echo \"$out\"; exit 1"
            $<TARGET_FILE:${program}> "${start}")
endforeach()
