# Fails if any global or weak symbol of the objects in OBJECTS (a |-separated
# list: those whose row loops run through noise::run_at_simd_level) holds AVX
# or AVX-512 code. The per-instruction-set copies must stay local to their
# object, with every helper inlined into them: a global or weak function with
# wide registers could stand in for a baseline copy elsewhere and meet a
# processor without them.
cmake_policy(SET CMP0057 NEW)  # IN_LIST
string(REPLACE "|" ";" objects "${OBJECTS}")
if(NOT objects)
  message(FATAL_ERROR "no row-loop objects given")
endif()
foreach(object IN LISTS objects)
  get_filename_component(name ${object} NAME)
  execute_process(COMMAND ${NM} --defined-only --extern-only --format=posix ${object}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} failed on ${object}")
  endif()
  string(REGEX MATCHALL "[^\n]+" symbols "${listing}")
  set(visible)
  foreach(symbol IN LISTS symbols)
    string(REGEX REPLACE " .*$" "" symbol "${symbol}")
    list(APPEND visible "${symbol}")
  endforeach()
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${object}
                  OUTPUT_VARIABLE code RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} failed on ${object}")
  endif()
  # One entry per function: its name, then its instructions.
  string(REGEX REPLACE "\n[0-9a-f]+ <([^>\n]+)>:\n" "\n@@\\1\n" code "${code}")
  string(REGEX MATCHALL "@@[^@]+" functions "${code}")
  set(wide 0)
  foreach(function IN LISTS functions)
    string(REGEX MATCH "^@@[^\n]+" function_name "${function}")
    string(SUBSTRING "${function_name}" 2 -1 function_name)
    if(function MATCHES "%[yz]mm")
      math(EXPR wide "${wide} + 1")
      if(function_name IN_LIST visible)
        message(FATAL_ERROR "${name}: ${function_name} is global or weak and holds AVX code")
      endif()
    endif()
  endforeach()
  if(wide EQUAL 0)
    message(FATAL_ERROR "${name} holds no AVX code: its row loops are no longer compiled per instruction set")
  endif()
  message(STATUS "${name}: ${wide} local functions with AVX code, none visible")
endforeach()
