# cmake -DPROGRAMMA=<program> -P senza_moduli.cmake: fails when the shared libraries that the program loads
# at start include Qt Multimedia, Qt Print Support or Qt SQL.
execute_process(COMMAND ldd ${PROGRAMMA} OUTPUT_VARIABLE librerie RESULT_VARIABLE esito)
if(NOT esito EQUAL 0 OR NOT librerie MATCHES "libQt6Widgets")
    message(FATAL_ERROR "ldd could not list the libraries of ${PROGRAMMA}:\n${librerie}")
endif()
if(librerie MATCHES "libQt6(Multimedia|PrintSupport|Sql)[^ ]*")
    message(FATAL_ERROR "${PROGRAMMA} loads ${CMAKE_MATCH_0} at start")
endif()
string(REGEX MATCHALL "\n" righe "${librerie}")
list(LENGTH righe quante)
message(STATUS "${PROGRAMMA} loads ${quante} shared libraries at start, none of Qt Multimedia, Qt Print Support, Qt SQL")
