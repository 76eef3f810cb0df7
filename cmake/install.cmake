# What `make install` puts where (GNU directories under CMAKE_INSTALL_PREFIX, DESTDIR
# honoured) and the Debian package `make deb` builds from the same rules. The manual
# pages are turned into roff by scdoc and the bash completion is written by kr_completion,
# which reads the programs' own option tables, both at build time.
include(GNUInstallDirs)

set(KR_PROGRAMS krprog krload krsetup)

# Bash completion, one script a program.
add_executable(kr_completion programs/kr_completion_main.cpp)
target_link_libraries(kr_completion PRIVATE kr_krprog kr_krload kr_krsetup)
set(KR_COMPLETION_DIR ${PROJECT_BINARY_DIR}/completion)
set(KR_COMPLETIONS)
foreach(program IN LISTS KR_PROGRAMS)
  add_custom_command(OUTPUT ${KR_COMPLETION_DIR}/${program}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KR_COMPLETION_DIR}
    COMMAND kr_completion ${program} > ${KR_COMPLETION_DIR}/${program}
    DEPENDS kr_completion
    COMMENT "Writing the bash completion of ${program}" VERBATIM)
  list(APPEND KR_COMPLETIONS ${KR_COMPLETION_DIR}/${program})
endforeach()
add_custom_target(kr_completions ALL DEPENDS ${KR_COMPLETIONS})

# Manual pages: docs/man/PROGRAM.1.scd into roff (PROGRAM.1, which man -l reads), and
# gzip -9n of it, as Debian installs pages.
find_program(KR_SCDOC scdoc)
if(NOT KR_SCDOC)
  message(FATAL_ERROR "scdoc is missing: install scdoc (scripts/install-deps.sh --build does)")
endif()
set(KR_MAN_DIR ${PROJECT_BINARY_DIR}/man)
set(KR_MAN_PAGES)
foreach(program IN LISTS KR_PROGRAMS)
  set(source ${PROJECT_SOURCE_DIR}/docs/man/${program}.1.scd)
  set(page ${KR_MAN_DIR}/${program}.1)
  add_custom_command(OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KR_MAN_DIR}
    COMMAND sh -c "${KR_SCDOC} < '${source}' > '${page}' && gzip -9n -c '${page}' > '${page}.gz'"
    DEPENDS ${source}
    COMMENT "Writing the manual page ${program}(1)" VERBATIM)
  list(APPEND KR_MAN_PAGES ${page} ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(kr_man_pages ALL DEPENDS ${KR_MAN_PAGES})

# The README's systemd service and timer, with the path the programs are installed to:
# written as the install runs, so a prefix given then (cmake --install --prefix, CPack's
# /usr) is the one they name.
set(KR_EXAMPLES_DIR ${PROJECT_BINARY_DIR}/examples)
foreach(example korvalen.service korvalen.timer)
  install(CODE "
    set(CMAKE_INSTALL_FULL_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    configure_file(\"${PROJECT_SOURCE_DIR}/docs/examples/${example}.in\"
                   \"${KR_EXAMPLES_DIR}/${example}\" @ONLY)")
  install(FILES ${KR_EXAMPLES_DIR}/${example}
          DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endforeach()

install(TARGETS ${KR_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KR_COMPLETION_DIR}/krprog ${KR_COMPLETION_DIR}/krload
              ${KR_COMPLETION_DIR}/krsetup
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES README.md docs/architecture.md docs/file-formats.md docs/linux-platform.md
              docs/performance.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The changes of each version, compressed as Debian keeps a changelog.
set(KR_CHANGELOG ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${KR_CHANGELOG}
  COMMAND sh -c "gzip -9n -c '${PROJECT_SOURCE_DIR}/packaging/changelog' > '${KR_CHANGELOG}'"
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(kr_changelog ALL DEPENDS ${KR_CHANGELOG})
install(FILES ${KR_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(${PROJECT_SOURCE_DIR}/cmake/package.cmake)

# The tests that install the package (and the many-hosts test, which runs the programs
# installed from it) find it here; make test builds it first and gives the directory.
set(KR_PACKAGE_DIR "" CACHE PATH "Where make deb left korvalen_*.deb, for the package tests")
if(KR_PACKAGE_DIR)
  set(KR_PACKAGE_WHERE ${KR_PACKAGE_DIR})
else()
  set(KR_PACKAGE_WHERE ${PROJECT_BINARY_DIR}/no-package-configured)
endif()
