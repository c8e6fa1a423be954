#pragma once
// The benches' store, named on the command line: a file or, for a school's server,
// postgresql://[USER@]HOST-OR-SOCKET-FOLDER:PORT/DATABASE; opened, or nullptr with the reason on standard error.
#include "register/reads/Letture.h"

#include <cstdio>
#include <memory>

namespace numerella::letture {

inline std::unique_ptr<Letture> apri(const QString& origine)
{
    std::unique_ptr<Letture> a;
    if (origine.startsWith(u"postgresql://")) {
        // postgresql://[user@]host:port/database, the host a name or a socket's folder.
        const QString resto = origine.mid(13);
        const int chiocciola = resto.indexOf(u'@');
        const int barra = resto.lastIndexOf(u'/');
        const int duepunti = resto.lastIndexOf(u':', barra);
        ConfigurazioneServer server;
        server.utente = chiocciola > 0 ? resto.left(chiocciola) : QString();
        server.host = resto.mid(chiocciola + 1, duepunti - chiocciola - 1);
        server.porta = resto.mid(duepunti + 1, barra - duepunti - 1).toInt();
        server.database = resto.mid(barra + 1);
        a = std::make_unique<Letture>(server);
    } else {
        a = std::make_unique<Letture>(origine);
    }
    if (!a->apri()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(origine), qPrintable(a->errore()));
        return nullptr;
    }
    return a;
}

} // namespace numerella::letture
