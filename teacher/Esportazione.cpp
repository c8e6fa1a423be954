/*
 * Runs an export from the command line and turns the outcome into an exit code: 0 on success, 1
 * with a message on stderr. It opens the server or the local register, writes practices or facts
 * as CSV, and sends them to standard output when the file is "-" or else to a QSaveFile. The file
 * is committed only after the export succeeds.
 */
#include "teacher/Esportazione.h"

#include "teacher/Csv.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace numerella::docente {

namespace {

void avvisa(const QString& testo)
{
    std::fprintf(stderr, "numerella-registro: %s\n", qPrintable(testo));
}

} // namespace

QDate leggiGiorno(const QString& testo)
{
    // Surrounding spaces are ignored. ISO format is tried first, then dd/MM/yyyy, and an invalid
    // QDate is returned when neither matches.
    const QString t = testo.trimmed();
    QDate giorno = QDate::fromString(t, Qt::ISODate);
    if (!giorno.isValid())
        giorno = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    return giorno;
}

int esportaDaRigaDiComando(const QString& file, const Periodo& periodo, bool soloLocale, Esportato cosa)
{
    const Impostazioni imp = leggiImpostazioni();
    const std::unique_ptr<Letture> registro =
        imp.server.attivo() && !soloLocale ? registroServer(imp.server) : registroLocale();
    Letture& archivio = *registro;
    if (!archivio.apri()) {
        avvisa(archivio.errore() + u'.');
        if (archivio.suServer())
            avvisa(QStringLiteral("Con --locale si esporta il registro di questo computer."));
        return 1;
    }
    QString errore;
    // The fluency time is read only for the facts export, because practices do not use it.
    const double secondi = cosa == Esportato::Fatti ? secondiFluenza() : 0;
    auto esporta = [&](QIODevice& uscita) {
        return cosa == Esportato::Fatti ? esportaFatti(archivio, periodo, secondi, uscita, &errore)
                                        : esportaPratiche(archivio, periodo, uscita, &errore);
    };
    if (file == u"-") {
        QFile uscita;
        // Standard output is wrapped as a QFile, so the exporters write to it like any other
        // device.
        if (!uscita.open(stdout, QIODevice::WriteOnly)) {
            avvisa(QStringLiteral("Lo standard output non si può scrivere."));
            return 1;
        }
        if (!esporta(uscita)) {
            avvisa(errore);
            return 1;
        }
        return 0;
    }
    // Written whole or not at all: a file cut short by a failure never replaces an older export.
    QSaveFile uscita(file);
    if (!uscita.open(QIODevice::WriteOnly)) {
        avvisa(QStringLiteral("Il file %1 non si può scrivere: %2").arg(file, uscita.errorString()));
        return 1;
    }
    if (!esporta(uscita)) {
        avvisa(errore);
        return 1;
    }
    // A failed commit leaves any existing file at that path untouched.
    if (!uscita.commit()) {
        avvisa(QStringLiteral("Il file %1 non si può scrivere: %2").arg(file, uscita.errorString()));
        return 1;
    }
    return 0;
}

} // namespace numerella::docente
