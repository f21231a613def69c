# Read by ctest with the tests: gives each entry of `hexpop_untimed` ("<seconds>=<name>" items) its
# seconds as COST unless the cost file of the runs before, `hexpop_cost_file`, holds a time for it (ctest
# then uses that time: it reads the file only for tests whose COST is 0).
set(hexpop_timed "")
if(EXISTS "${hexpop_cost_file}")
  file(READ "${hexpop_cost_file}" hexpop_timed)
endif()
string(PREPEND hexpop_timed "\n")
foreach(hexpop_entry IN LISTS hexpop_untimed)
  string(REGEX MATCH "^[0-9]+" hexpop_seconds "${hexpop_entry}")
  string(REGEX REPLACE "^[0-9]+=" "" hexpop_test "${hexpop_entry}")
  # A line of the cost file is "<name> <runs> <seconds>".
  string(FIND "${hexpop_timed}" "\n${hexpop_test} " hexpop_at)
  if(hexpop_at EQUAL -1)
    set_tests_properties("${hexpop_test}" PROPERTIES COST ${hexpop_seconds})
  endif()
endforeach()
