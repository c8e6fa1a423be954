# cmake -DPROGRAMMA=<program> -DCARTELLA=<scratch folder> -P controlla.cmake: the installation check finds the
# build tree complete (status 0), and a copy of the program alone, without chime and modules, incomplete (1).
execute_process(COMMAND ${PROGRAMMA} --controlla RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE errori)
if(NOT esito EQUAL 0 OR NOT uscita MATCHES "modulo del suono: [^\n]*numerella_suono.so caricato\n"
   OR NOT uscita MATCHES "modulo della stampa: [^\n]*numerella_stampa.so caricato\n"
   OR NOT uscita MATCHES "suono: [^\n]*positivo.wav presente\n"
   OR NOT uscita MATCHES "font del foglio delle operazioni: Courier"
   OR NOT uscita MATCHES "font dell'attestato: Arial \\([^)]+\\)\n"
   OR NOT uscita MATCHES "esito: installazione completa\n$")
    message(FATAL_ERROR "the build tree's check (status ${esito}):\n${uscita}${errori}")
endif()

file(REMOVE_RECURSE ${CARTELLA})
file(MAKE_DIRECTORY ${CARTELLA}/bin)
file(COPY ${PROGRAMMA} DESTINATION ${CARTELLA}/bin)
get_filename_component(nome ${PROGRAMMA} NAME)
execute_process(COMMAND ${CARTELLA}/bin/${nome} --controlla RESULT_VARIABLE esito OUTPUT_VARIABLE uscita
                ERROR_VARIABLE errori)
file(REMOVE_RECURSE ${CARTELLA})
if(NOT esito EQUAL 1 OR NOT uscita MATCHES "suono: [^\n]* mancante\n"
   OR NOT uscita MATCHES "modulo del suono: [^\n]* non caricato"
   OR NOT uscita MATCHES "modulo della stampa: [^\n]* non caricato"
   OR NOT uscita MATCHES "esito: installazione incompleta\n$")
    message(FATAL_ERROR "the lone program's check (status ${esito}):\n${uscita}${errori}")
endif()
message(STATUS "${uscita}")
