# Included by the fixture comparisons: with REQUIRE (regular expressions separated by commas), the
# plain run in ${OUT}/plain.txt must hold a line matching each, so that the phases a fixture is there
# to play were reached, not only played alike.
if(REQUIRE)
  string(REPLACE "," ";" required "${REQUIRE}")
  foreach(pattern IN LISTS required)
    file(STRINGS ${OUT}/plain.txt found REGEX "${pattern}" LIMIT_COUNT 1)
    if(NOT found)
      message(FATAL_ERROR "the plain run has no line matching ${pattern}")
    endif()
  endforeach()
endif()
