/*
 * Turns four register functions into Esito results for the privacy calls. Each function takes the
 * store's connection and an error pointer, and answers with an optional. The helper esito runs one
 * of them and folds its answer and error into a single result.
 */
#include "register/access/AccessoRiservatezza.h"

#include "register/store/ConnessioneSql.h"

namespace numerella {

namespace {

// A register function's answer (an optional, its error through the pointer) as an Esito.
template <class F> auto esito(F lavoro)
{
    // Esito::da keeps this error only when the optional is empty, and it turns an error of no kind
    // into Altro.
    ErroreRegistro e;
    auto valore = lavoro(&e);
    return Esito<typename decltype(valore)::value_type>::da(std::move(valore), std::move(e));
}

} // namespace

Esito<DatiIscritto> AccessoRiservatezza::datiIscritto(qint64 iscritto)
{
    return esito([&](ErroreRegistro* e) { return esportaIscritto(m_registro.connessione(), iscritto, e); });
}

Esito<Cancellati> AccessoRiservatezza::cancellaIscritto(qint64 iscritto)
{
    // The name is qualified because the member of the same name would otherwise hide the namespace
    // function inside the class.
    return esito([&](ErroreRegistro* e) { return numerella::cancellaIscritto(m_registro.connessione(), iscritto, e); });
}

Esito<qint64> AccessoRiservatezza::cancellaPraticheDellAnno(const QString& anno)
{
    return esito(
        [&](ErroreRegistro* e) { return numerella::cancellaPraticheDellAnno(m_registro.connessione(), anno, e); });
}

Esito<QList<qint64>> AccessoRiservatezza::passaAllAnnoSeguente(const QList<Passaggio>& passaggi,
                                                               const QSet<qint64>& esclusi)
{
    return esito([&](ErroreRegistro* e) {
        return numerella::passaAllAnnoSeguente(m_registro.connessione(), passaggi, esclusi, e);
    });
}

} // namespace numerella
