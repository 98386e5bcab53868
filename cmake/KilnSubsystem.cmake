# Subsystems of src/ and the targets that use them.
#
# kiln_subsystem(name SOURCES file... DEPS subsystem...) in src/<name>/CMakeLists.txt
# makes the object library kiln_<name> from exactly the listed files (a
# folder without sources, like src/common/, becomes a header-only INTERFACE
# target). DEPS names the subsystems whose headers or symbols it uses.
# Headers are included as "<subsystem>/file.h". A subsystem compiles against
# an include root of its own (include_roots/<name>/ in the build folder) that
# holds only itself and what it uses, directly or through their headers, and
# the configure fails when one of its files includes "<x>/..." for a subsystem
# x it does not declare: a new dependency is seen by the build.
#
# kiln_link(target subsystem...) links the named subsystems into an executable
# together with everything they use: an object library hands its objects only
# to the target that links it directly, so the whole closure is linked here.
# Such targets (tests, benchmarks) see all of src/.

set_property(GLOBAL PROPERTY KILN_SUBSYSTEMS "")

# The public header on its own, for the subsystems and the tests.
add_library(kiln_api INTERFACE)
target_include_directories(kiln_api INTERFACE ${PROJECT_SOURCE_DIR}/include)

# Fails the configure when a .cpp or .c file in `dir` is missing from `listed`:
# a forgotten file would otherwise drop out of the build without a word.
function(kiln_check_listed what dir listed)
  file(GLOB present RELATIVE ${dir} ${dir}/*.cpp ${dir}/*.c)
  foreach(file IN LISTS present)
    if(NOT file IN_LIST listed)
      message(FATAL_ERROR "${what}: ${dir}/${file} is not listed in ${dir}/CMakeLists.txt")
    endif()
  endforeach()
endfunction()

# Fails the configure when a subfolder of the current folder has a
# CMakeLists.txt but no add_subdirectory() line; run after those lines.
function(kiln_check_subdirectories)
  get_property(added DIRECTORY PROPERTY SUBDIRECTORIES)
  file(GLOB lists ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list IN LISTS lists)
    get_filename_component(dir ${list} DIRECTORY)
    if(NOT dir IN_LIST added)
      message(FATAL_ERROR "${dir} is not added in ${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt")
    endif()
  endforeach()
endfunction()

function(kiln_subsystem name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPS")
  kiln_check_listed("subsystem ${name}" ${CMAKE_CURRENT_SOURCE_DIR} "${arg_SOURCES}")
  set(target kiln_${name})
  # Absolute paths, so other folders (fuzz/) can rebuild the same sources.
  list(TRANSFORM arg_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  list(TRANSFORM arg_DEPS PREPEND kiln_ OUTPUT_VARIABLE dep_targets)
  if(arg_SOURCES)
    add_library(${target} OBJECT ${arg_SOURCES})
    target_link_libraries(${target} PUBLIC kiln_api ${dep_targets} m)
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE kiln_api ${dep_targets})
  endif()
  set_target_properties(${target} PROPERTIES KILN_DEPS "${arg_DEPS}")
  set_property(GLOBAL APPEND PROPERTY KILN_SUBSYSTEMS ${name})
endfunction()

# Fails the configure when a file of src/<name>/ includes "<x>/..." for an x
# that is neither <name> nor one of `deps`.
function(kiln_check_includes name deps)
  set(dir ${PROJECT_SOURCE_DIR}/src/${name})
  file(GLOB files ${dir}/*.h ${dir}/*.cpp ${dir}/*.c)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z0-9_]+)/.*$" "\\1" used "${line}")
      if(NOT used STREQUAL name AND NOT used IN_LIST deps)
        set(listed "${deps}")
        if(NOT listed)
          set(listed "nothing")
        endif()
        message(FATAL_ERROR "${file} includes \"${used}/...\", but subsystem ${name} does not list ${used} "
                            "under DEPS in src/${name}/CMakeLists.txt (it lists: ${listed})")
      endif()
    endforeach()
  endforeach()
endfunction()

# The include root of a subsystem: links to the folders of its closure.
function(kiln_include_root name)
  kiln_closure(closure ${name})
  set(root ${CMAKE_BINARY_DIR}/include_roots/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(used IN LISTS closure)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${used} ${root}/${used} SYMBOLIC)
  endforeach()
  # Targets that link the subsystem see its root too, which holds no more than
  # the root of a subsystem that uses it.
  get_target_property(type kiln_${name} TYPE)
  if(type STREQUAL "OBJECT_LIBRARY")
    target_include_directories(kiln_${name} PUBLIC ${root})
  else()
    target_include_directories(kiln_${name} INTERFACE ${root})
  endif()
endfunction()

# Every declared dependency names a subsystem and every include of another
# subsystem is declared; then each subsystem gets its include root. Run once
# all are declared.
function(kiln_check_subsystems)
  get_property(subsystems GLOBAL PROPERTY KILN_SUBSYSTEMS)
  foreach(name IN LISTS subsystems)
    get_target_property(deps kiln_${name} KILN_DEPS)
    foreach(dep IN LISTS deps)
      if(NOT dep IN_LIST subsystems)
        message(FATAL_ERROR "subsystem ${name} uses '${dep}', which is no subsystem (there are: ${subsystems})")
      endif()
    endforeach()
    kiln_check_includes(${name} "${deps}")
  endforeach()
  foreach(name IN LISTS subsystems)
    kiln_include_root(${name})
  endforeach()
endfunction()

# The named subsystems and all they use, each once.
function(kiln_closure out)
  get_property(subsystems GLOBAL PROPERTY KILN_SUBSYSTEMS)
  set(closure)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo name)
    if(name IN_LIST closure)
      continue()
    endif()
    if(NOT name IN_LIST subsystems)
      message(FATAL_ERROR "'${name}' is no subsystem (there are: ${subsystems})")
    endif()
    list(APPEND closure ${name})
    get_target_property(deps kiln_${name} KILN_DEPS)
    list(APPEND todo ${deps})
  endwhile()
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

function(kiln_link target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  kiln_closure(closure ${ARGN})
  foreach(name IN LISTS closure)
    target_link_libraries(${target} PRIVATE kiln_${name})
  endforeach()
endfunction()
