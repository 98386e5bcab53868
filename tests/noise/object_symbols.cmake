# Helpers of the symbol checks (cmake -P scripts given NM and OBJECTS, a
# |-separated list of object files).

# The objects to check, failing when none are given.
function(objects_to_check out)
  string(REPLACE "|" ";" objects "${OBJECTS}")
  if(NOT objects)
    message(FATAL_ERROR "no objects given")
  endif()
  set(${out} ${objects} PARENT_SCOPE)
endfunction()

# The global and weak symbols `object` defines, one nm line each (name, type,
# value); further arguments go to nm (--demangle).
function(defined_symbols object out)
  execute_process(COMMAND ${NM} --defined-only --extern-only ${ARGN} --format=posix ${object}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} failed on ${object}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  set(${out} ${lines} PARENT_SCOPE)
endfunction()
