/*
 * Runs the command-line export. It opens the server's store or this computer's, turns an optional
 * class name into the period's class id, and writes the practices or the pupils' facts as CSV,
 * either to standard output or to a file. Each failure is printed on standard error and returned
 * as exit status 1, or 2 when the class is not in the school year. A file export is committed only
 * once the whole export has succeeded.
 */
#include "teacher/actions/Esportazione.h"

#include "platform/FilePrivato.h"
#include "register/access/AccessoAnagrafe.h"
#include "teacher/actions/Csv.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace numerella::docente {

namespace {

void avvisa(const QString& testo)
{
    // Messages go to standard error with the program's name in front, so standard output stays
    // free for a "-" export.
    std::fprintf(stderr, "numerella-registro: %s\n", qPrintable(testo));
}

} // namespace

QDate leggiGiorno(const QString& testo)
{
    const QString t = testo.trimmed();
    // The text is trimmed, then read as ISO (2026-09-15) and, only if that fails, as
    // day/month/year (15/09/2026).
    QDate giorno = QDate::fromString(t, Qt::ISODate);
    if (!giorno.isValid())
        giorno = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    return giorno;
}

int esportaDaRigaDiComando(const QString& file, const Periodo& scelto, bool soloLocale, Esportato cosa,
                           const QString& classe, const QString& anno, const QDate& oggi)
{
    Periodo periodo = scelto;
    const Impostazioni imp = leggiImpostazioni();
    // The server is used only when the settings enable it and --locale was not given.
    const std::unique_ptr<Letture> registro =
        imp.server.attivo() && !soloLocale ? registroServer(imp.server) : registroLocale();
    Letture& archivio = *registro;
    if (!archivio.apri()) {
        avvisa(archivio.errore() + u'.');
        // The hint about --locale is given only when the store that failed to open is the
        // server's.
        if (archivio.suServer())
            avvisa(QStringLiteral("Con --locale si esporta il registro di questo computer."));
        return 1;
    }
    if (!classe.isNull()) {
        // The class by its name in the school year, as the teacher's list shows it.
        const QString inAnno = anno.isNull() ? numerella::annoScolastico(oggi) : anno.trimmed();
        const auto classi = AccessoAnagrafe(archivio).classi(inAnno);
        if (!classi) {
            avvisa(classi.errore().testo);
            return 1;
        }
        // The name as written, or else without regard to case.
        for (const Qt::CaseSensitivity maiuscole : {Qt::CaseSensitive, Qt::CaseInsensitive})
            for (const Classe& c : *classi)
                if (periodo.classe == 0 && c.nome.compare(classe.trimmed(), maiuscole) == 0)
                    periodo.classe = c.id;
        if (periodo.classe == 0) {
            avvisa(QStringLiteral("Nell'anno scolastico %1 non c'è la classe «%2».").arg(inAnno, classe.trimmed()));
            return 2;
        }
    }
    QString errore;
    // The fluency seconds are read only for a facts export.
    const double secondi = cosa == Esportato::Fatti ? secondiFluenza() : 0;
    auto esporta = [&](QIODevice& uscita) {
        return cosa == Esportato::Fatti ? esportaFatti(archivio, periodo, secondi, uscita, &errore)
                                        : esportaPratiche(archivio, periodo, uscita, &errore);
    };
    if (file == u"-") {
        QFile uscita;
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
    if (!apriPrivato(uscita)) {
        avvisa(QStringLiteral("Il file %1 non si può scrivere: %2").arg(file, uscita.errorString()));
        return 1;
    }
    if (!esporta(uscita)) {
        avvisa(errore);
        return 1;
    }
    // Only the commit puts the file in place. Any earlier return leaves the file of that name as
    // it was.
    if (!uscita.commit()) {
        avvisa(QStringLiteral("Il file %1 non si può scrivere: %2").arg(file, uscita.errorString()));
        return 1;
    }
    return 0;
}

} // namespace numerella::docente
