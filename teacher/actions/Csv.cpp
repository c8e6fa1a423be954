/*
 * Turns register data and on-screen tables into CSV rows. CellaCsv decides for each value whether
 * it is a number, written as it is, or a text, guarded by testoInnocuo. ScrittoreCsv quotes each
 * field, joins a row with ';' and CR LF, and remembers any short write. The export functions open
 * a writer, write a header, then stream rows from the store's callbacks or from a model, handing
 * the store a false as soon as a write fails; the caller learns the outcome from the return value
 * and errore. salvaTabella wraps the table export in a QSaveFile.
 */
#include "teacher/actions/Csv.h"

#include "platform/FilePrivato.h"

#include <QAbstractItemModel>
#include <QIODevice>
#include <QSaveFile>
#include <QVariant>
#include <algorithm>

namespace numerella::docente {

namespace {

// The characters with which a spreadsheet begins a formula, or which it skips before one.
constexpr char16_t kInizioFormula[] = {u'=', u'+', u'-', u'@', u'\t', u'\r'};

} // namespace

// Only the first character is checked: "-3" typed as a name becomes "'-3", "a=b" stays as it is,
// and an empty text stays empty.
QString CellaCsv::testoInnocuo(const QString& testo)
{
    if (!testo.isEmpty() &&
        std::find(std::begin(kInizioFormula), std::end(kInizioFormula), testo.front()) != std::end(kInizioFormula))
        return u'\'' + testo;
    return testo;
}

// A number skips testoInnocuo through the private Numero constructor, so -5 is written as -5, not
// '-5.
CellaCsv CellaCsv::numero(qint64 n)
{
    return CellaCsv(Numero{}, QString::number(n));
}

CellaCsv CellaCsv::numero(double n)
{
    return CellaCsv(Numero{}, QString::number(n));
}

CellaCsv CellaCsv::valore(const QVariant& v)
{
    // A NULL value gives an empty cell. Only integer and floating types count as numbers; a string
    // holding "-5" or a bool goes through the text constructor, so the string gains an apostrophe
    // and the bool becomes its text.
    if (v.isNull())
        return CellaCsv(QString());
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return numero(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return numero(v.toDouble());
    default:
        return CellaCsv(v.toString());
    }
}

QStringList campiCsv(const RigaCsv& riga)
{
    QStringList campi;
    campi.reserve(riga.size());
    for (const CellaCsv& c : riga)
        campi.append(c.campo());
    return campi;
}

ScrittoreCsv::ScrittoreCsv(QIODevice& uscita) : m_uscita(uscita)
{
    // The writer starts failed if the three bytes of the mark could not all be written; later rows
    // are still sent, but riuscito() stays false.
    m_riuscito = m_uscita.write("\xEF\xBB\xBF", 3) == 3;
}

QString ScrittoreCsv::virgolette(const QString& campo)
{
    // Example: a"b is written as "a""b" and x;y as "x;y"; a field with no quote, ';', CR or LF is
    // written bare.
    if (!campo.contains(u'"') && !campo.contains(u';') && !campo.contains(u'\n') && !campo.contains(u'\r'))
        return campo;
    QString doppio = campo;
    doppio.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doppio + u'"';
}

void ScrittoreCsv::riga(const RigaCsv& celle)
{
    QStringList fuori;
    fuori.reserve(celle.size());
    for (const CellaCsv& c : celle)
        fuori.append(virgolette(c.campo()));
    // One short write marks the writer failed for good; later rows are still attempted, so callers
    // check riuscito() in their callback or once at the end.
    const QByteArray byte = (fuori.join(u';') + QStringLiteral("\r\n")).toUtf8();
    if (m_uscita.write(byte) != byte.size())
        m_riuscito = false;
}

void ScrittoreCsv::riga(const QStringList& testi)
{
    // Each string goes through the text constructor, so header texts are made harmless too.
    riga(RigaCsv(testi.begin(), testi.end()));
}

QStringList intestazionePratiche()
{
    return {QStringLiteral("id"),     QStringLiteral("nome"),     QStringLiteral("computer"),
            QStringLiteral("inizio"), QStringLiteral("fine"),     QStringLiteral("fascia"),
            QStringLiteral("modo"),   QStringLiteral("completa"), QStringLiteral("risposte"),
            QStringLiteral("esatte"), QStringLiteral("voto"),     QStringLiteral("giudizio"),
            QStringLiteral("secondi")};
}

RigaCsv campiPratica(const Pratica& p)
{
    // The order must match intestazionePratiche(); completa is written as 1 or 0.
    return {p.id,
            p.nome,
            p.computer,
            p.inizio,
            p.fine,
            CellaCsv::numero(p.fascia),
            p.modo,
            CellaCsv::numero(p.completa ? 1 : 0),
            CellaCsv::numero(p.risposte),
            CellaCsv::numero(p.esatte),
            CellaCsv::numero(p.voto),
            p.giudizio,
            CellaCsv::numero(p.secondi)};
}

bool esportaPratiche(Letture& archivio, const Periodo& periodo, QIODevice& uscita, QString* errore)
{
    ScrittoreCsv csv(uscita);
    csv.riga(intestazionePratiche());
    // The callback returns riuscito(), so the store's walk is told to stop as soon as a write has
    // failed.
    const bool letto = archivio.perOgniPratica(periodo, [&csv](const Pratica& p) {
        csv.riga(campiPratica(p));
        return csv.riuscito();
    });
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

RigaCsv campiFatto(const QString& alunno, const FattoDiAlunno& f, double secondiFluenza)
{
    return {alunno,
            CellaCsv::numero(qint64(f.fatto.primo)),
            CellaCsv::numero(qint64(f.fatto.secondo)),
            CellaCsv::numero(f.fatto.forma),
            CellaCsv::numero(f.tentativi),
            CellaCsv::numero(f.esatte),
            QString::fromStdString(ultime3(f.ultime)),
            CellaCsv::numero(f.millisecondiMediani),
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
        // A key with no entry in nomi is written as the key itself.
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
    // A lazy model holds only its first rows until fetchMore is called; looping until canFetchMore
    // is false makes rowCount cover the whole table.
    while (modello.canFetchMore({}))
        modello.fetchMore({});
    ScrittoreCsv csv(uscita);
    QStringList intestazione;
    for (int c = 0; c < modello.columnCount(); ++c)
        intestazione.append(modello.headerData(c, Qt::Horizontal).toString());
    csv.riga(intestazione);
    for (int r = 0; r < modello.rowCount(); ++r) {
        RigaCsv celle;
        for (int c = 0; c < modello.columnCount(); ++c)
            celle.append(CellaCsv::valore(modello.index(r, c).data(Qt::DisplayRole)));
        csv.riga(celle);
    }
    return csv.riuscito();
}

bool salvaTabella(QAbstractItemModel& modello, const QString& file, QString* errore)
{
    QSaveFile uscita(file);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so when any
    // step fails the object is destroyed uncommitted and the target stays as it was.
    if (!apriPrivato(uscita) || !esportaTabella(modello, uscita) || !uscita.commit()) {
        if (errore)
            *errore = uscita.errorString();
        return false;
    }
    return true;
}

} // namespace numerella::docente
