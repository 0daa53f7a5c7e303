# Every test of the project carries the label of its area, for
# `ctest -L <area>`: oscivane_label_tests(<area> <tests>...) gives it. Once
# the whole project is read, configuring fails for every test without one,
# wherever in the project and however it was added.
function(oscivane_label_tests area)
  set_tests_properties(${ARGN} PROPERTIES LABELS ${area})
  set_property(GLOBAL APPEND PROPERTY OSCIVANE_LABELLED_TESTS ${ARGN})
endfunction()

# The tests of dir and of every folder below it, in out.
function(oscivane_tests_below dir out)
  get_property(tests DIRECTORY ${dir} PROPERTY TESTS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    oscivane_tests_below(${subdir} below)
    list(APPEND tests ${below})
  endforeach()
  set(${out} ${tests} PARENT_SCOPE)
endfunction()

function(oscivane_check_test_labels)
  oscivane_tests_below(${CMAKE_SOURCE_DIR} unlabelled)
  get_property(labelled GLOBAL PROPERTY OSCIVANE_LABELLED_TESTS)
  if(unlabelled AND labelled)
    list(REMOVE_ITEM unlabelled ${labelled})
  endif()
  foreach(test IN LISTS unlabelled)
    message("Test ${test} has no area label")
  endforeach()
  if(unlabelled)
    list(LENGTH unlabelled count)
    message(FATAL_ERROR "${count} test(s) without an area label: give each one with "
                        "oscivane_label_tests in tests/CMakeLists.txt")
  endif()
endfunction()

get_property(scheduled GLOBAL PROPERTY OSCIVANE_LABEL_CHECK_SCHEDULED)
if(NOT scheduled)
  set_property(GLOBAL PROPERTY OSCIVANE_LABEL_CHECK_SCHEDULED TRUE)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL oscivane_check_test_labels)
endif()
