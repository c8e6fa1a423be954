/*
 * Writes CSV rows to any QIODevice and builds the practices, facts and table exports on top of
 * that writer. ScrittoreCsv writes the byte-order mark first, then each riga quotes the fields
 * that need it and ends the line with CR LF. Any short write clears a flag that nothing sets back,
 * so callers can check riuscito() once at the end or after each row. esportaPratiche and
 * esportaFatti feed rows from the store through callbacks that return this flag, and they report
 * store failures and write failures with different messages. salvaTabella runs esportaTabella into
 * a QSaveFile.
 */
#include "teacher/Csv.h"

#include <QAbstractItemModel>
#include <QIODevice>
#include <QSaveFile>

namespace numerella::docente {

ScrittoreCsv::ScrittoreCsv(QIODevice& uscita) : m_uscita(uscita)
{
    // The mark is three bytes. If they are not all written, the writer starts out failed and stays
    // failed, however later rows go.
    m_riuscito = m_uscita.write("\xEF\xBB\xBF", 3) == 3;
}

QString ScrittoreCsv::campo(const QString& testo)
{
    // Only a quote, ';', LF or CR forces quoting, so commas pass bare. For example, Il "7" becomes
    // "Il ""7""" and 3;4 becomes "3;4".
    if (!testo.contains(u'"') && !testo.contains(u';') && !testo.contains(u'\n') && !testo.contains(u'\r'))
        return testo;
    QString doppio = testo;
    doppio.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doppio + u'"';
}

void ScrittoreCsv::riga(const QStringList& campi)
{
    QStringList fuori;
    fuori.reserve(campi.size());
    for (const QString& c : campi)
        fuori.append(campo(c));
    // The byte count compared below is of the UTF-8 encoding, which is longer than the character
    // count for accented text.
    const QByteArray byte = (fuori.join(u';') + QStringLiteral("\r\n")).toUtf8();
    // A short write only clears the flag and later rows are still attempted, so the caller must
    // stop on riuscito().
    if (m_uscita.write(byte) != byte.size())
        m_riuscito = false;
}

QStringList intestazionePratiche()
{
    return {QStringLiteral("id"),     QStringLiteral("nome"),     QStringLiteral("computer"),
            QStringLiteral("inizio"), QStringLiteral("fine"),     QStringLiteral("fascia"),
            QStringLiteral("modo"),   QStringLiteral("completa"), QStringLiteral("risposte"),
            QStringLiteral("esatte"), QStringLiteral("voto"),     QStringLiteral("giudizio"),
            QStringLiteral("secondi")};
}

QStringList campiPratica(const Pratica& p)
{
    // The order must match intestazionePratiche column by column. completa is written as 1 or 0.
    return {p.id,
            p.nome,
            p.computer,
            p.inizio,
            p.fine,
            QString::number(p.fascia),
            p.modo,
            QString::number(p.completa ? 1 : 0),
            QString::number(p.risposte),
            QString::number(p.esatte),
            QString::number(p.voto),
            p.giudizio,
            QString::number(p.secondi)};
}

bool esportaPratiche(Letture& archivio, const Periodo& periodo, QIODevice& uscita, QString* errore)
{
    ScrittoreCsv csv(uscita);
    csv.riga(intestazionePratiche());
    // After each row the callback returns the writer's flag, which is false once any write has
    // failed.
    const bool letto = archivio.perOgniPratica(periodo, [&csv](const Pratica& p) {
        csv.riga(campiPratica(p));
        return csv.riuscito();
    });
    // The store's failure is checked first, so its message wins when both the read and the write
    // failed.
    if (!letto) {
        if (errore)
            *errore = archivio.errore();
        return false;
    }
    if (!csv.riuscito()) {
        if (errore)
            *errore = QStringLiteral("Scrittura del file non riuscita: ") + uscita.errorString();
        return false;
    }
    return true;
}

QStringList intestazioneFatti()
{
    return {QStringLiteral("alunno"),    QStringLiteral("primo"),
            QStringLiteral("secondo"),   QStringLiteral("forma"),
            QStringLiteral("tentativi"), QStringLiteral("esatte"),
            QStringLiteral("ultime3"),   QStringLiteral("millisecondi_mediani"),
            QStringLiteral("stato")};
}

QStringList campiFatto(const QString& alunno, const FattoDiAlunno& f, double secondiFluenza)
{
    // ultime3 and stato both come from f.ultime, and stato also depends on secondiFluenza, so the
    // same facts can give a different stato for another fluency time.
    return {alunno,
            QString::number(f.fatto.primo),
            QString::number(f.fatto.secondo),
            QString::number(f.fatto.forma),
            QString::number(f.tentativi),
            QString::number(f.esatte),
            QString::fromStdString(ultime3(f.ultime)),
            QString::number(f.millisecondiMediani),
            QString::fromStdString(parolaCsv(statoFatto(f.ultime, secondiFluenza)))};
}

bool esportaFatti(Letture& archivio, const Periodo& periodo, double secondiFluenza, QIODevice& uscita, QString* errore)
{
    auto fallito = [&](const QString& testo) {
        if (errore)
            *errore = testo;
        return false;
    };
    // Each pupil by the name the lists show: the spelling of most practices.
    const QVector<Alunno> alunni = archivio.alunni(periodo);
    if (archivio.guasto())
        return fallito(archivio.errore());
    // For a class the facts come by pupil of the roster, keyed by the name to type (which the pupil may never
    // have typed itself); otherwise by the key of each spelling.
    const bool perIscritto = periodo.classe != 0 || periodo.iscritto != 0;
    // Maps the key of a spelling to the shown name. When two entries give the same key, the later
    // insert replaces the earlier one.
    QHash<QString, QString> nomi;
    for (const Alunno& a : alunni)
        if (perIscritto && a.iscritto != 0)
            nomi.insert(chiaveAlunno(a.nome), a.nome);
        else
            for (const QString& v : a.varianti)
                nomi.insert(chiaveAlunno(v), a.nome);
    // Written pupil by pupil as the register reads them: a year's facts (millions of rows) are never all
    // held at once.
    ScrittoreCsv csv(uscita);
    csv.riga(intestazioneFatti());
    const bool letto = archivio.perOgniAlunno({{}, periodo}, [&](const QString& chiave, QVector<FattoDiAlunno>& fatti) {
        // A key with no entry in nomi is written as the key itself, so no row is dropped for lack
        // of a name.
        const QString nome = nomi.value(chiave, chiave);
        for (const FattoDiAlunno& f : std::as_const(fatti))
            csv.riga(campiFatto(nome, f, secondiFluenza));
        return csv.riuscito();
    });
    if (!letto)
        return fallito(archivio.errore());
    if (!csv.riuscito())
        return fallito(QStringLiteral("Scrittura del file non riuscita: ") + uscita.errorString());
    return true;
}

bool esportaTabella(QAbstractItemModel& modello, QIODevice& uscita)
{
    // Fetches every page first, so rowCount below counts all rows and not only those the view has
    // loaded.
    while (modello.canFetchMore({}))
        modello.fetchMore({});
    ScrittoreCsv csv(uscita);
    QStringList intestazione;
    for (int c = 0; c < modello.columnCount(); ++c)
        intestazione.append(modello.headerData(c, Qt::Horizontal).toString());
    csv.riga(intestazione);
    for (int r = 0; r < modello.rowCount(); ++r) {
        QStringList campi;
        for (int c = 0; c < modello.columnCount(); ++c)
            campi.append(modello.index(r, c).data(Qt::DisplayRole).toString());
        csv.riga(campi);
    }
    return csv.riuscito();
}

bool salvaTabella(QAbstractItemModel& modello, const QString& file, QString* errore)
{
    QSaveFile uscita(file);
    // The checks short-circuit, so commit runs only after a full export. A failed export never
    // commits, and errorString then holds the write error.
    if (!uscita.open(QIODevice::WriteOnly) || !esportaTabella(modello, uscita) || !uscita.commit()) {
        if (errore)
            *errore = uscita.errorString();
        return false;
    }
    return true;
}

} // namespace numerella::docente
