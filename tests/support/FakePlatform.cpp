/*
 * Serves the scripted message boxes. Each box shown is recorded in mostrati and checked against
 * the head of the expected queue, then answered with that entry's scripted answer. Both public
 * entry points add one entry to premesse before sharing this check, so premesse and mostrati grow
 * together, one entry per box.
 */
#include "FakePlatform.h"

namespace numerella::prova {

int MessaggiFinti::mostraDopo(const QString& premessa, const QString& testo, int stile, const QString& titolo)
{
    premesse.append(premessa);
    return mostraSenzaPremessa(testo, stile, titolo);
}

int MessaggiFinti::mostra(const QString& testo, int stile, const QString& titolo)
{
    premesse.append(QString());
    return mostraSenzaPremessa(testo, stile, titolo);
}

int MessaggiFinti::mostraSenzaPremessa(const QString& testo, int stile, const QString& titolo)
{
    mostrati.append(testo);
    if (attesi.isEmpty()) {
        errori.append(QStringLiteral("unexpected box: \"%1\" title \"%2\" style %3").arg(testo, titolo).arg(stile));
        // With nothing queued the box still answers, so the window under test can go on: No for
        // style SiNoInformazione, Ok for any other.
        return stile == SiNoInformazione ? No : Ok;
    }
    Atteso a = attesi.takeFirst();
    // A mismatch is only noted: the entry is still used up, and its answer is returned.
    if (a.testo != testo || a.stile != stile || a.titolo != titolo)
        errori.append(QStringLiteral("box \"%1\" title \"%2\" style %3, expected \"%4\" title \"%5\" style %6")
                          .arg(testo, titolo)
                          .arg(stile)
                          .arg(a.testo, a.titolo)
                          .arg(a.stile));
    if (a.durante)
        a.durante();
    return a.risposta;
}

QString MessaggiFinti::problemi() const
{
    QStringList tutti = errori;
    for (const Atteso& a : attesi)
        tutti.append(QStringLiteral("expected box never shown: \"%1\"").arg(a.testo));
    return tutti.join(QLatin1Char('\n'));
}

} // namespace numerella::prova
