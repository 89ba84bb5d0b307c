# cmake -DPROGRAM=... -DGENERATOR=... -DNAME=... -DSUMMARY=... -DSOURCE=... -DSEE_ALSO=...
#       -DPAGE=... -P HelpToManPage.cmake
# Runs PROGRAM --help through GENERATOR into PAGE. The page is replaced only when both
# succeed, so that a failed build leaves no half page that looks up to date.
execute_process(
    COMMAND ${PROGRAM} --help
    COMMAND ${GENERATOR} ${NAME} ${SUMMARY} ${SOURCE} ${SEE_ALSO}
    OUTPUT_FILE ${PAGE}.new
    RESULTS_VARIABLE results)
if(NOT results STREQUAL "0;0")
    file(REMOVE ${PAGE}.new)
    message(FATAL_ERROR "${NAME} --help | partslist_manpage failed: ${results}")
endif()
file(RENAME ${PAGE}.new ${PAGE})
