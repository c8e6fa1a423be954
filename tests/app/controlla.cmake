# cmake -DPROGRAMMA=<program> -DCARTELLA=<scratch folder> -P controlla.cmake: the installation check finds the
# build tree complete (status 0), and a copy of the program alone, without chime and modules, incomplete (1);
# with the results register on, it checks the register's module and the PC's store (status 1 when the store
# cannot be written, or a setting is malformed).
file(REMOVE_RECURSE ${CARTELLA})
file(MAKE_DIRECTORY ${CARTELLA}/sistema ${CARTELLA}/utente/numerella ${CARTELLA}/dati)
set(ambiente XDG_CONFIG_DIRS=${CARTELLA}/sistema XDG_CONFIG_HOME=${CARTELLA}/utente XDG_DATA_HOME=${CARTELLA}/dati)
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ambiente} ${PROGRAMMA} --controlla RESULT_VARIABLE esito
                OUTPUT_VARIABLE uscita ERROR_VARIABLE errori)
if(NOT esito EQUAL 0 OR NOT uscita MATCHES "impostazioni: nessun file, valori predefiniti\n"
   OR NOT uscita MATCHES "registro dei risultati: spento\n" OR uscita MATCHES "modulo del registro")
    message(FATAL_ERROR "the check with the register off (status ${esito}):\n${uscita}${errori}")
endif()

# The register on, no server: the module loads and the store is made and written in the data folder.
file(WRITE ${CARTELLA}/utente/numerella/numerella.conf "[registro]\nattivo=true\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ambiente} ${PROGRAMMA} --controlla RESULT_VARIABLE esito
                OUTPUT_VARIABLE uscita ERROR_VARIABLE errori)
if(NOT esito EQUAL 0 OR NOT uscita MATCHES "impostazioni: lette da [^\n]*utente/numerella/numerella.conf\n"
   OR NOT uscita MATCHES "registro dei risultati: acceso, conserva_giorni=365, nessun server\n"
   OR NOT uscita MATCHES "modulo del registro: [^\n]*numerella_registro.so caricato\n"
   OR NOT uscita MATCHES "archivio del PC: [^\n]*dati/numerella/registro.sqlite scrivibile\n"
   OR NOT EXISTS ${CARTELLA}/dati/numerella/registro.sqlite)
    message(FATAL_ERROR "the check with the register on (status ${esito}):\n${uscita}${errori}")
endif()

# A data folder that is a file, a malformed value and a server that is not there: one line each, status 1.
file(WRITE ${CARTELLA}/file "")
file(WRITE ${CARTELLA}/utente/numerella/numerella.conf
     "[registro]\nattivo=true\nconserva_giorni=molti\n[server]\nhost=${CARTELLA}/nessuno\nutente=numerella_pc\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_CONFIG_DIRS=${CARTELLA}/sistema XDG_CONFIG_HOME=${CARTELLA}/utente
                        XDG_DATA_HOME=${CARTELLA}/file ${PROGRAMMA} --controlla
                RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE errori)
if(NOT esito EQUAL 1 OR NOT uscita MATCHES "impostazioni: impostazione non valida [^\n]*conserva_giorni=molti"
   OR NOT uscita MATCHES "archivio del PC: [^\n]*file/numerella/registro.sqlite non apribile"
   OR NOT uscita MATCHES "server [^\n]*nessuno \\(socket\\), database numerella: non risponde con il ruolo numerella_pc"
   OR NOT uscita MATCHES "esito: installazione incompleta\n$")
    message(FATAL_ERROR "the check with a broken register (status ${esito}):\n${uscita}${errori}")
endif()

# The whole installation, with the register off.
file(WRITE ${CARTELLA}/utente/numerella/numerella.conf "")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ambiente} ${PROGRAMMA} --controlla RESULT_VARIABLE esito
                OUTPUT_VARIABLE uscita ERROR_VARIABLE errori)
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
