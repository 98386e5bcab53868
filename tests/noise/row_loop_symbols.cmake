# Fails if any global or weak symbol of the objects in OBJECTS (a |-separated
# list: those whose row loops run through noise::run_at_simd_level) holds AVX
# or AVX-512 code. The per-instruction-set copies must stay local to their
# object, with every helper inlined into them: a global or weak function with
# wide registers could stand in for a baseline copy elsewhere and meet a
# processor without them.
cmake_policy(SET CMP0057 NEW)  # IN_LIST
include(${CMAKE_CURRENT_LIST_DIR}/object_symbols.cmake)
objects_to_check(objects)
foreach(object IN LISTS objects)
  get_filename_component(name ${object} NAME)
  defined_symbols(${object} symbols)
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
