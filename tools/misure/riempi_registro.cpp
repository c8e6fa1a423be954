// Fills a register with a school's year for the teacher's program's figures: PUPILS pupils with PRACTICES
// practices each (40 operations to a complete one), spread from September to June, written by the
// register's own writer. Deterministic for a given seed.
//   riempi_registro FILE PUPILS PRACTICES [SEED]
#include "register/store/ArchivioLocale.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTimeZone>
#include <QUuid>
#include <cstdio>

using namespace numerella;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) {
        std::fprintf(stderr, "uso: riempi_registro FILE ALUNNI PRATICHE [SEME]\n");
        return 2;
    }
    const int alunni = a[2].toInt(), pratiche = a[3].toInt();
    QRandomGenerator caso(a.size() > 4 ? a[4].toUInt() : 17u);
    ArchivioLocale archivio;
    if (!archivio.apri(a[1])) {
        std::fprintf(stderr, "%s\n", qPrintable(archivio.errore()));
        return 1;
    }
    // A bulk fill: no wait for the disk after each practice (the figures measure reading, not writing).
    QSqlQuery(archivio.connessione()).exec(QStringLiteral("PRAGMA synchronous = OFF"));
    const QDateTime settembre(QDate(2026, 9, 14), QTime(8, 30), QTimeZone("Europe/Rome"));
    const qint64 anno = qint64(270) * 24 * 3600;
    QElapsedTimer orologio;
    orologio.start();
    qint64 scritte = 0;
    for (int p = 0; p < pratiche; ++p) {
        for (int n = 0; n < alunni; ++n) {
            PraticaRegistrata r;
            r.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            // Now and then a pupil types the name in capitals or with a blank after it.
            const QString nome = QStringLiteral("Alunno %1").arg(n + 1, 3, 10, QLatin1Char('0'));
            const int forma = int(caso.bounded(20));
            r.nome = forma == 0 ? nome.toUpper() : forma == 1 ? nome + u' ' : nome;
            r.computer = QStringLiteral("aula-pc%1").arg(n % 24 + 1, 2, 10, QLatin1Char('0'));
            r.utente = QStringLiteral("alunno");
            const QDateTime inizio = settembre.addSecs(anno * p / pratiche + caso.bounded(3600 * 5));
            r.inizio = istanteIso(inizio);
            r.fine = istanteIso(inizio.addSecs(600 + caso.bounded(900)));
            r.fascia = 1 + int(caso.bounded(6));
            r.modo = QStringLiteral(" Calcola la somma");
            r.completa = caso.bounded(10) != 0;
            r.risposte = r.completa ? 40 : 1 + int(caso.bounded(39));
            for (int k = 1; k <= r.risposte; ++k) {
                OperazioneRegistrata o;
                o.numero = k;
                o.primo = 1 + caso.bounded(50);
                o.secondo = 1 + caso.bounded(50);
                o.forma = 1 + int(caso.bounded(3));
                o.attesa = QString::number(o.forma == 1 ? o.primo + o.secondo : o.forma == 2 ? o.primo : o.secondo);
                o.esatta = caso.bounded(5) != 0;
                o.data = o.esatta ? o.attesa : QString::number(caso.bounded(100));
                o.secondi = 2 + caso.bounded(20);
                o.riga = QStringLiteral("%1 + %2 = %3  %4")
                             .arg(o.primo)
                             .arg(o.secondo)
                             .arg(o.data, o.esatta ? "ESATTO" : "ERRATO");
                r.esatte += o.esatta ? 1 : 0;
                r.tempi[std::size_t((k - 1) / 10)] += o.secondi;
                r.operazioni.append(o);
            }
            r.voto = r.esatte * 10 / r.risposte;
            r.giudizio = QStringLiteral("BUONO");
            if (!archivio.scrivi(r)) {
                std::fprintf(stderr, "%s\n", qPrintable(archivio.errore()));
                return 1;
            }
            ++scritte;
        }
    }
    std::printf("%lld pratiche in %.1f s\n", scritte, double(orologio.elapsed()) / 1000.0);
    return 0;
}
