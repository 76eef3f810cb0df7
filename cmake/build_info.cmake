# The commit a build is made from, for --version: written into a small source at every
# build, and replaced only when the commit changes, so an unchanged tree relinks nothing.
set(KR_BUILD_INFO ${PROJECT_BINARY_DIR}/generated/build_commit.cpp)
add_custom_target(kr_build_commit
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT=${KR_BUILD_INFO}
          -P ${PROJECT_SOURCE_DIR}/cmake/write_build_commit.cmake
  BYPRODUCTS ${KR_BUILD_INFO}
  COMMENT "Noting the build's commit" VERBATIM)
target_sources(kr_core PRIVATE ${KR_BUILD_INFO})
add_dependencies(kr_core kr_build_commit)
