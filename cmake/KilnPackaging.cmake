# cpack -G DEB (scripts/package.sh): one Debian package per install component,
# split as Debian splits a library. Configure with -DCMAKE_INSTALL_PREFIX=/usr
# so that the libraries land in the multiarch folder (lib/x86_64-linux-gnu).
set(KILN_DEB_RELEASE 1)
set(KILN_DEB_VERSION ${PROJECT_VERSION}-${KILN_DEB_RELEASE})
set(KILN_DEB_DIR ${PROJECT_SOURCE_DIR}/packaging/debian)

# The changelog's newest entry must be this version.
file(STRINGS ${KILN_DEB_DIR}/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^libkilnnative \\(${KILN_DEB_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog begins with '${newest}', not version ${KILN_DEB_VERSION}")
endif()
set(changelog_gz ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${changelog_gz}
                   COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh ${KILN_DEB_DIR}/changelog ${changelog_gz}
                   DEPENDS ${KILN_DEB_DIR}/changelog VERBATIM)
add_custom_target(kiln_deb_changelog ALL DEPENDS ${changelog_gz})

# component  package            section      architecture
set(kiln_packages
    runtime   libkilnnative      libs         amd64
    dev       libkilnnative-dev  libdevel     amd64
    tool      kiln-world         science      amd64
    python    python3-kiln       python       all
    csharp    libkiln-cil        cli-mono     all)
# A package for each component that has something to install (Kiln.dll is
# built only where mcs is); an install() rule outside these components would
# be left out of every package, so it fails the configure.
get_cmake_property(installed COMPONENTS)
set(known)
set(CPACK_COMPONENTS_ALL)
while(kiln_packages)
  list(POP_FRONT kiln_packages component package section architecture)
  list(APPEND known ${component})
  if(NOT component IN_LIST installed)
    continue()
  endif()
  list(APPEND CPACK_COMPONENTS_ALL ${component})
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
  set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION ${section})
  set(CPACK_DEBIAN_${upper}_PACKAGE_ARCHITECTURE ${architecture})
  # Every package carries the copyright file and the changelog in its own
  # documentation folder.
  install(FILES ${KILN_DEB_DIR}/copyright ${changelog_gz}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
  # A package's own control files (maintainer scripts, triggers) are in
  # packaging/debian/<package>/; its lintian overrides are the ones every
  # package has, then its own.
  file(GLOB control ${KILN_DEB_DIR}/${package}/postinst ${KILN_DEB_DIR}/${package}/prerm
                    ${KILN_DEB_DIR}/${package}/triggers)
  set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_EXTRA ${control})
  file(READ ${KILN_DEB_DIR}/lintian-overrides overrides)
  if(EXISTS ${KILN_DEB_DIR}/${package}/lintian-overrides)
    file(READ ${KILN_DEB_DIR}/${package}/lintian-overrides own)
    string(APPEND overrides "${own}")
  endif()
  string(REPLACE "@PACKAGE@" ${package} overrides "${overrides}")
  string(REPLACE "@LIBDIR@" ${CMAKE_INSTALL_LIBDIR} overrides "${overrides}")
  file(WRITE ${PROJECT_BINARY_DIR}/lintian/${package} "${overrides}")
  install(FILES ${PROJECT_BINARY_DIR}/lintian/${package} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
          COMPONENT ${component})
endwhile()
list(REMOVE_ITEM installed ${known})
if(installed)
  message(FATAL_ERROR "install() rules in components no package holds: ${installed} "
                      "(use runtime, dev, tool, python or csharp)")
endif()

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KILN_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SOURCE libkilnnative)
set(CPACK_PACKAGE_NAME libkilnnative)
set(CPACK_PACKAGE_VENDOR "The libKilnNative developers")
# example.org: a placeholder until the project has a list of its own.
set(CPACK_PACKAGE_CONTACT "libKilnNative developers <kiln-dev@example.org>")
# Each package's synopsis is the first line of its description below; cpack
# would put this summary above it unless it is cpack's own default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Stripped; the Release build carries no debug information, so there are no
# -dbgsym packages.
set(CPACK_STRIP_FILES ON)
# Run-time dependencies of the binaries (dpkg-shlibdeps). The library's
# SONAME has no version, so no shlibs file can name it: packages that use it
# depend on it by version below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(same "libkilnnative (= ${KILN_DEB_VERSION})")
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${same}")
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "${same}")
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "${same}, python3:any, python3-numpy")
# The seed scan (python3 -m kiln scan) runs kiln-world on Dask.
set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS "kiln-world (= ${KILN_DEB_VERSION}), python3-distributed, python3-tqdm")
set(CPACK_DEBIAN_CSHARP_PACKAGE_DEPENDS "${same}, mono-runtime")
# The library package activates libc's ldconfig trigger (its triggers file)
# instead of calling ldconfig from maintainer scripts, which cpack adds for
# any library in /usr/lib; cmake/DropLdconfigScripts.cmake takes those out.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DropLdconfigScripts.cmake)

set(description_common "libKilnNative.so generates a procedural world's height, biome, topology and
splat maps from a seed, stamps monuments and mountains into them, provides
simplex and fractal noise, turns images into block-compressed mipmapped
textures and rasterizes water interactions. Results are defined bit for bit.
")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "procedural world maps, noise, textures and water (library)
${description_common}
This package holds the shared libraries, which hosts open by name.")
set(CPACK_DEBIAN_DEV_DESCRIPTION "procedural world maps, noise, textures and water (development files)
${description_common}
This package holds the C and C++ header, the CMake package
(find_package(KilnNative)) and the pkg-config file KilnNative.pc.")
set(CPACK_DEBIAN_TOOL_DESCRIPTION "builds, exports and shows procedural worlds of libKilnNative
${description_common}
kiln-world builds one world through the library, writes pictures and exact
exports of its maps, and serves a viewer for a web browser.")
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "procedural world maps, noise and textures as NumPy arrays
${description_common}
This package holds the Python 3 module kiln, over ctypes, and its seed
scan (python3 -m kiln scan|search).")
set(CPACK_DEBIAN_CSHARP_DESCRIPTION "procedural world maps, noise and textures for CLI (C#)
${description_common}
This package holds the assembly Kiln.dll (not in the GAC), for Mono.")

include(CPack)
