# Fails unless each object in OBJECTS (a |-separated list) defines exactly one
# global or weak symbol, its table noise::<isa>::kKernels. Code compiled for a
# wider instruction set that the linker could merge with a baseline copy (an
# inline function or template over a shared type) shows up here as a weak
# symbol.
include(${CMAKE_CURRENT_LIST_DIR}/object_symbols.cmake)
objects_to_check(objects)
foreach(object IN LISTS objects)
  get_filename_component(name ${object} NAME)
  string(REGEX REPLACE "^kernels_([a-z0-9]+)\\..*$" "\\1" isa ${name})
  if(KILN_EMULATED)
    set(isa ${isa}_emulated)
  endif()
  defined_symbols(${object} symbols --demangle)
  set(expected "noise::${isa}::kKernels")
  foreach(symbol IN LISTS symbols)
    if(NOT symbol MATCHES "^noise::${isa}::kKernels [DR] ")
      message(FATAL_ERROR "${name} defines ${symbol}; the only symbol it may define is ${expected}")
    endif()
  endforeach()
  list(LENGTH symbols found)
  if(NOT found EQUAL 1)
    message(FATAL_ERROR "${name} does not define ${expected}")
  endif()
  message(STATUS "${name}: ${symbols}")
endforeach()
