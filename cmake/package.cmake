# `make deb`: the Debian package, built by CPack's DEB generator from the install rules of
# a build configured with the prefix /usr. Its Depends are computed by dpkg-shlibdeps from
# the programs; libcups2 is only suggested, as it is loaded by a print to a queue.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvalen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(KR_MAINTAINER "Korvalen developers <maintainers@korvalen.example>" CACHE STRING
  "The package's Maintainer field")
set(CPACK_PACKAGE_CONTACT "${KR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "measure file transfer speed to a file server")
# One line a list item for CMake; the lines are the package description's, as dpkg shows them.
set(KR_DESCRIPTION
  "Korvalen times copies of load files between a local directory and a file"
  "server (SMB, NFS, sshfs) and keeps every sample's effective transfer rate."
  "It is a suite of keyboard-driven full-screen terminal programs: krprog, the"
  "tester, with its results, graphs and printing, krload, a load generator to"
  "run on many clients at once, and krsetup, the printer setup. krprog and"
  "krload also run without a screen (--run) from cron, systemd timers or pdsh.")
list(JOIN KR_DESCRIPTION "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS libcups2)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Files are owned by root and read by all, as dpkg expects them.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
