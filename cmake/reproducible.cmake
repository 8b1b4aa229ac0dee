# Every build of one commit gives the same executables, byte for byte, so that
# anyone can rebuild a release and compare its sums (docs/releases.md,
# "Rebuilding a release and comparing its sums"). The Windows toolchains have
# project() include this file.
include_guard(GLOBAL)

# The link time in the PE header: ld takes it from SOURCE_DATE_EPOCH. It is
# worked out here and put on the link command, so that a new commit relinks.
execute_process(
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../tools/source-date.sh
  OUTPUT_VARIABLE VANTREL_SOURCE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
foreach(lang C CXX)
  set(CMAKE_${lang}_LINKER_LAUNCHER env SOURCE_DATE_EPOCH=${VANTREL_SOURCE_DATE})
endforeach()

# No path of the build machine: __FILE__ and any debug information name the
# sources relative to the top folder. The build folder's map comes last so
# that it wins when the build folder lies inside the sources.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=>"
  "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>")
