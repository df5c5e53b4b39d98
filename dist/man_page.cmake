# Turns one scdoc source into a manual page: cmake -DSCDOC=... -DSOURCE=... -DPAGE=... -P
# Hyphenation is turned off as the man macros read it (the HY register), so names like
# REDDING1.LBM and --fullscreen are never split across lines.
execute_process(
  COMMAND ${SCDOC}
  INPUT_FILE ${SOURCE}
  OUTPUT_VARIABLE page
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()
string(REPLACE "\n.nh\n" "\n.nh\n.nr HY 0\n" page "${page}")
file(WRITE ${PAGE} "${page}")
