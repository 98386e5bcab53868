# Fails unless every global or weak symbol of each object in OBJECTS (the row
# steps' hand-written AVX-512 forms, each compiled in a target region) is one
# of its own entry points: a strong function named *_avx512, which callers
# choose at run time. An inline function or template compiled in the region
# and left out of line would show up as a weak symbol, which the linker could
# pick for a baseline caller on a processor without AVX-512.
include(${CMAKE_CURRENT_LIST_DIR}/object_symbols.cmake)
objects_to_check(objects)
foreach(object IN LISTS objects)
  get_filename_component(name ${object} NAME)
  defined_symbols(${object} symbols)
  set(entries)
  foreach(line IN LISTS symbols)
    string(REGEX MATCH "^([^ ]+) ([A-Za-z])" matched "${line}")
    set(symbol "${CMAKE_MATCH_1}")
    set(type "${CMAKE_MATCH_2}")
    if(NOT type STREQUAL "T" OR NOT symbol MATCHES "_avx512")
      message(FATAL_ERROR "${name} defines ${line}; only its own *_avx512 functions may be visible")
    endif()
    list(APPEND entries ${symbol})
  endforeach()
  if(NOT entries)
    message(FATAL_ERROR "${name} defines no *_avx512 entry point")
  endif()
  message(STATUS "${name}: ${entries}")
endforeach()
