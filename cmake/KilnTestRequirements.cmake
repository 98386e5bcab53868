# Tests that need something beyond the build itself (a browser, Mono, a Python
# module, a program such as gdalinfo, a second CPU, the right to mount) never
# skip silently: when it is missing they FAIL with a message naming it (and
# its Debian package), unless the user asked to skip them by naming their
# group in KILN_SKIP at test time, e.g. `KILN_SKIP=viewer,csharp scripts/test.sh`.
# ctest then reports them skipped and scripts/test.sh lists each with why.
#
# A ctest test registered here:
#   kiln_add_test(NAME name GROUP group [MISSING "what is missing"] COMMAND command...)
# runs COMMAND (give targets as $<TARGET_FILE:target>), which must itself fail
# when it finds something missing at run time; MISSING, when not empty, is
# what the configure found missing: the test then only fails saying so.
# COMMAND must not exit 77, the code that means "skipped".
# Inside a GoogleTest test: KILN_REQUIRE(group, available, missing) from
# tests/support/requirement.h.
#
# A group is a short word for what the tests need: viewer, csharp, python,
# man, tmpfs, cpus...; it is also the test's ctest label (`ctest -L viewer`).
function(kiln_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;GROUP;MISSING" "COMMAND")
  if(arg_MISSING)
    set(arg_COMMAND /bin/sh -c "echo \"missing: $1\" >&2; exit 1" sh "${arg_MISSING}")
  endif()
  add_test(NAME ${arg_NAME} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/unless_skipped.sh ${arg_GROUP}
                                    ${arg_COMMAND})
  set_tests_properties(${arg_NAME} PROPERTIES SKIP_RETURN_CODE 77 LABELS ${arg_GROUP})
endfunction()
