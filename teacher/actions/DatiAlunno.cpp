/*
 * Gathers one pupil's stored data (DatiIscritto) into files for a data-access request, and words
 * the texts for erasing it. salvaDatiAlunno picks free file names in the chosen folder, creates
 * the folder, writes the CSV, then writes the PDF only if the CSV succeeded. The CSV dumps the
 * four tables in kSezioni order; the PDF renders documentoHtml through QTextDocument onto A4
 * pages. Both are written through QSaveFile opened by apriPrivato. The other functions read the
 * latest enrolment, count rows and compose the Italian sentences that ask, report or warn, naming
 * the role when part of the pupil's data lies in classes it cannot see.
 */
#include "teacher/actions/DatiAlunno.h"

#include "platform/FilePrivato.h"
#include "teacher/actions/Csv.h"
#include "teacher/actions/FineAnno.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace numerella::docente {

namespace {

// Pairs a section's name in the CSV with a pointer to the DatiIscritto member holding its table,
// so one loop serves all four; the name grafie goes with the assegnazioni table.
struct Sezione
{
    QString nome;
    const TabellaDati DatiIscritto::*tabella;
};

// This order is the order of the CSV's sections and of sezioniDatiAlunno().
const Sezione kSezioni[] = {{QStringLiteral("iscrizioni"), &DatiIscritto::iscrizioni},
                            {QStringLiteral("grafie"), &DatiIscritto::assegnazioni},
                            {QStringLiteral("pratiche"), &DatiIscritto::pratiche},
                            {QStringLiteral("operazioni"), &DatiIscritto::operazioni}};

// A value as text: NULL is empty.
QString testo(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// Reads a table's rows by column name.
class Colonne
{
public:
    explicit Colonne(const TabellaDati& t) : m_t(t) {}
    QString di(const QVariantList& riga, const QString& colonna) const
    {
        // A column the table lacks, or a row shorter than the column list, gives an empty text
        // instead of an out-of-range read.
        const qsizetype i = m_t.colonne.indexOf(colonna);
        return i >= 0 && i < riga.size() ? testo(riga[i]) : QString();
    }
    // Of the last row (the latest year: enrolments are by year).
    QString ultimo(const QString& colonna) const
    {
        return m_t.righe.isEmpty() ? QString() : di(m_t.righe.constLast(), colonna);
    }

private:
    const TabellaDati& m_t;
};

QString quando(const QString& iso)
{
    // A text that does not parse as an ISO date-time is shown as it came, so an empty end time
    // stays empty.
    const QDateTime t = QDateTime::fromString(iso, Qt::ISODate);
    return t.isValid() ? t.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : iso;
}

QString siNo(const QString& uno)
{
    // Only "1" and "true" read as yes; an empty or NULL value reads as no.
    return uno == u"1" || uno == u"true" ? QStringLiteral("sì") : QStringLiteral("no");
}

QString plurale(qint64 n, const QString& uno, const QString& tanti)
{
    // Zero takes the plural: 0 pratiche, 1 pratica, 2 pratiche.
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? uno : tanti);
}

// An HTML table: the titles, then the rows (texts already escaped).
QString tabellaHtml(const QStringList& titoli, const QList<QStringList>& righe)
{
    // Each title and cell is HTML-escaped here, so callers pass plain text.
    QString h = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
    for (const QString& t : titoli)
        h += QStringLiteral("<th>%1</th>").arg(t.toHtmlEscaped());
    h += QStringLiteral("</tr>");
    for (const QStringList& r : righe) {
        h += QStringLiteral("<tr>");
        for (const QString& c : r)
            h += QStringLiteral("<td>%1</td>").arg(c.toHtmlEscaped());
        h += QStringLiteral("</tr>");
    }
    return h + QStringLiteral("</table>");
}

// A file of `cartella` named `base` and `estensione`, " (2)" and on added when one is there already.
QString fileNuovo(const QString& cartella, const QString& base, const QString& estensione)
{
    const QDir dir(cartella);
    QString file = dir.filePath(base + estensione);
    // If base.pdf exists, base (2).pdf is tried, then base (3).pdf and on; existence is checked
    // only here, not when the file is written.
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(estensione));
    return file;
}

QString documentoHtml(const DatiIscritto& d, const QDateTime& preparato)
{
    const Colonne isc(d.iscrizioni), ass(d.assegnazioni), pra(d.pratiche), ope(d.operazioni);
    const QString cognome = isc.ultimo(QStringLiteral("cognome"));
    const QString nome = isc.ultimo(QStringLiteral("nome"));
    // Without a surname the heading shows the first name alone.
    const QString persona = cognome.isEmpty() ? nome : cognome + u' ' + nome;
    QString h = QStringLiteral("<html><body><h1>Dati di %1</h1>").arg(persona.toHtmlEscaped());
    h += QStringLiteral("<p>Tutto ciò che il registro di NUMERELLA.1 conserva di questo alunno, preparato il %1 "
                        "per una richiesta di accesso ai dati.</p>")
             .arg(preparato.toString(QStringLiteral("dd/MM/yyyy 'alle' HH:mm")));

    h += QStringLiteral("<h2>Classi</h2>");
    QList<QStringList> righe;
    for (const QVariantList& r : d.iscrizioni.righe)
        righe.append({isc.di(r, QStringLiteral("anno")), isc.di(r, QStringLiteral("classe")),
                      isc.di(r, QStringLiteral("cognome")), isc.di(r, QStringLiteral("nome")),
                      isc.di(r, QStringLiteral("nome_da_digitare"))});
    h += tabellaHtml({QStringLiteral("Anno scolastico"), QStringLiteral("Classe"), QStringLiteral("Cognome"),
                      QStringLiteral("Nome"), QStringLiteral("Nome da digitare")},
                     righe);

    h += QStringLiteral("<h2>Altri modi in cui ha scritto il nome</h2>");
    if (d.assegnazioni.righe.isEmpty())
        h += QStringLiteral("<p>Nessuno.</p>");
    righe.clear();
    for (const QVariantList& r : d.assegnazioni.righe)
        righe.append({ass.di(r, QStringLiteral("anno")), ass.di(r, QStringLiteral("grafia"))});
    if (!righe.isEmpty())
        h += tabellaHtml({QStringLiteral("Anno scolastico"), QStringLiteral("Nome scritto")}, righe);

    // The heading counts every practice row, including one that has no operations.
    h += QStringLiteral("<h2>Pratiche: %1</h2>").arg(d.pratiche.righe.size());
    if (d.pratiche.righe.isEmpty())
        h += QStringLiteral("<p>Nessuna.</p>");
    for (const QVariantList& p : d.pratiche.righe) {
        const QString id = pra.di(p, QStringLiteral("id"));
        h += QStringLiteral("<h3>Pratica del %1</h3>").arg(quando(pra.di(p, QStringLiteral("inizio"))).toHtmlEscaped());
        QStringList tempi;
        for (const char* t : {"tempo1", "tempo2", "tempo3", "tempo4"})
            tempi << pra.di(p, QString::fromLatin1(t));
        const QString utente = pra.di(p, QStringLiteral("utente"));
        h += tabellaHtml(
            {QStringLiteral("Nome scritto"), QStringLiteral("Computer"), QStringLiteral("Utente"),
             QStringLiteral("Fine"), QStringLiteral("Fascia"), QStringLiteral("Modo"), QStringLiteral("Completa"),
             QStringLiteral("Risposte"), QStringLiteral("Esatte"), QStringLiteral("Voto"), QStringLiteral("Giudizio"),
             QStringLiteral("Secondi per esercizio")},
            {{pra.di(p, QStringLiteral("nome")), pra.di(p, QStringLiteral("computer")),
              utente.isEmpty() ? QStringLiteral("(non conservato)") : utente, quando(pra.di(p, QStringLiteral("fine"))),
              pra.di(p, QStringLiteral("fascia")), pra.di(p, QStringLiteral("modo")),
              siNo(pra.di(p, QStringLiteral("completa"))), pra.di(p, QStringLiteral("risposte")),
              pra.di(p, QStringLiteral("esatte")), pra.di(p, QStringLiteral("voto")),
              pra.di(p, QStringLiteral("giudizio")), tempi.join(QStringLiteral(", "))}});
        righe.clear();
        for (const QVariantList& o : d.operazioni.righe) {
            // An operation belongs to a practice when its pratica column equals the practice's id
            // as text; every operation row is scanned once for each practice.
            if (ope.di(o, QStringLiteral("pratica")) != id)
                continue;
            // Stored milliseconds become seconds with one decimal and a comma, so 1500 gives 1,5;
            // when they are missing the stored secondi column is shown instead.
            const QString ms = ope.di(o, QStringLiteral("millisecondi"));
            righe.append({ope.di(o, QStringLiteral("numero")), ope.di(o, QStringLiteral("riga")),
                          siNo(ope.di(o, QStringLiteral("esatta"))),
                          ms.isEmpty() ? ope.di(o, QStringLiteral("secondi"))
                                       : QString::number(ms.toLongLong() / 1000.0, 'f', 1).replace(u'.', u','),
                          siNo(ope.di(o, QStringLiteral("ripasso")))});
        }
        // A practice without operations shows only its summary table.
        if (!righe.isEmpty())
            h += QStringLiteral("<p></p>") +
                 tabellaHtml({QStringLiteral("N."), QStringLiteral("Operazione e risposta"), QStringLiteral("Esatta"),
                              QStringLiteral("Secondi"), QStringLiteral("Ripasso")},
                             righe);
    }
    return h + QStringLiteral("</body></html>");
}

} // namespace

QStringList sezioniDatiAlunno()
{
    QStringList nomi;
    for (const Sezione& s : kSezioni)
        nomi << s.nome;
    return nomi;
}

bool scriviDatiAlunnoCsv(const DatiIscritto& dati, QIODevice& uscita, QString* errore)
{
    // Each section starts with a row of "tabella" followed by its column names, and each data row
    // starts with the section's name, so the first column tells a reader which table the row comes
    // from.
    ScrittoreCsv csv(uscita);
    for (const Sezione& s : kSezioni) {
        const TabellaDati& t = dati.*s.tabella;
        csv.riga(QStringList{QStringLiteral("tabella")} + t.colonne);
        for (const QVariantList& r : t.righe) {
            RigaCsv celle{s.nome};
            for (const QVariant& v : r)
                celle << CellaCsv::valore(v);
            csv.riga(celle);
        }
        // An empty row, written as a bare CR LF, separates one section from the next.
        csv.riga(RigaCsv{});
    }
    // Writing goes on after a failure; the outcome is checked once here, and errore is set only
    // when it failed.
    if (!csv.riuscito() && errore)
        *errore = QStringLiteral("Scrittura del file non riuscita: ") + uscita.errorString();
    return csv.riuscito();
}

bool salvaDatiAlunnoCsv(const DatiIscritto& dati, const QString& file, QString* errore)
{
    QSaveFile uscita(file);
    // Any failure in opening, writing or committing replaces errore with a message naming the file
    // and giving QSaveFile's error; without a commit the save file discards what it wrote and the
    // target is untouched.
    if (!apriPrivato(uscita) || !scriviDatiAlunnoCsv(dati, uscita, errore) || !uscita.commit()) {
        if (errore)
            *errore = QStringLiteral("Il file %1 non si può scrivere: %2").arg(file, uscita.errorString());
        return false;
    }
    return true;
}

bool salvaDatiAlunnoPdf(const DatiIscritto& dati, const QString& file, const QDateTime& quando, QString* errore)
{
    QSaveFile uscita(file);
    if (!apriPrivato(uscita)) {
        if (errore)
            *errore = QStringLiteral("Il file %1 non si può scrivere: %2").arg(file, uscita.errorString());
        return false;
    }
    {
        // The writer lives inside this block, so it is destroyed before the commit and nothing
        // still writes to the file once it is committed.
        QPdfWriter pdf(&uscita);
        pdf.setTitle(QStringLiteral("Dati di un alunno"));
        pdf.setCreator(QStringLiteral("numerella-registro"));
        // Portrait A4 pages with margins of 15 millimetres on every side.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                      QPageLayout::Millimeter));
        QTextDocument documento;
        documento.setHtml(documentoHtml(dati, quando));
        documento.print(&pdf);
    }
    if (!uscita.commit()) {
        if (errore)
            *errore = QStringLiteral("Il file %1 non si può scrivere: %2").arg(file, uscita.errorString());
        return false;
    }
    return true;
}

FileDatiAlunno salvaDatiAlunno(const DatiIscritto& dati, const AlunnoDelRegistro& alunno, const QString& cartella,
                               const QDateTime& adesso, QString* errore)
{
    // A pupil without a surname is named by the name to type.
    const QString chi =
        alunno.cognome.isEmpty() ? alunno.nomeDaDigitare : QStringLiteral("%1 %2").arg(alunno.cognome, alunno.nome);
    const QString base =
        perNomeDiFile(QStringLiteral("Dati di %1 %2 %3")
                          .arg(chi, alunno.classe, adesso.date().toString(QStringLiteral("yyyy-MM-dd"))));
    // Both names are chosen before the folder is created, each on its own, so the CSV and the PDF
    // may get different numbers when only one of the two names was already taken.
    FileDatiAlunno file{fileNuovo(cartella, base, QStringLiteral(".csv")),
                        fileNuovo(cartella, base, QStringLiteral(".pdf"))};
    QString motivo;
    // The PDF is tried only after the CSV was saved. motivo stays empty when both succeeded, and
    // errore always receives it, so it is empty on success; the names are returned even on
    // failure.
    if (!creaCartellaPrivata(cartella))
        motivo = QStringLiteral("La cartella %1 non si può creare").arg(QDir::toNativeSeparators(cartella));
    else if (salvaDatiAlunnoCsv(dati, file.csv, &motivo))
        salvaDatiAlunnoPdf(dati, file.pdf, adesso, &motivo);
    if (errore)
        *errore = motivo;
    return file;
}

QString nomeDaDigitareDi(const DatiIscritto& dati)
{
    // Empty when the pupil has no enrolment rows.
    return Colonne(dati.iscrizioni).ultimo(QStringLiteral("nome_da_digitare"));
}

QString classeDi(const DatiIscritto& dati)
{
    return Colonne(dati.iscrizioni).ultimo(QStringLiteral("classe"));
}

Cancellati contaDati(const DatiIscritto& dati)
{
    // The row counts of each table in the order the Cancellati aggregate takes them, with what
    // lies out of view last.
    return {dati.pratiche.righe.size(), dati.operazioni.righe.size(), dati.assegnazioni.righe.size(),
            dati.iscrizioni.righe.size(), dati.fuoriVista};
}

QString chiRuolo(const QString& ruolo)
{
    // An empty role reads as questo utente.
    return ruolo.isEmpty() ? QStringLiteral("questo utente") : QStringLiteral("il ruolo ") + ruolo;
}

QString cosaFuoriVista(const FuoriVista& f)
{
    QStringList cosa;
    // A zero count is left out, and with both zero the result is empty. Example: 1 enrolment and 3
    // practices give "1 iscrizione e 3 pratiche".
    if (f.iscrizioni > 0)
        cosa << plurale(f.iscrizioni, QStringLiteral("iscrizione"), QStringLiteral("iscrizioni"));
    if (f.pratiche > 0)
        cosa << plurale(f.pratiche, QStringLiteral("pratica"), QStringLiteral("pratiche"));
    return cosa.join(QStringLiteral(" e "));
}

QString resocontoCancellazione(const QString& chi, const Cancellati& n, const QString& ruolo)
{
    // When nothing was left out of view the report names the pupil alone; otherwise it limits
    // itself to what the role sees.
    const QString di = n.rimasti.vuota() ? chi : QStringLiteral("%1 che %2 vede").arg(chi, chiRuolo(ruolo));
    return QStringLiteral("Cancellati i dati di %1: %2 pratiche, %3 operazioni, %4 grafie, %5 iscrizioni.")
        .arg(di)
        .arg(n.pratiche)
        .arg(n.operazioni)
        .arg(n.assegnazioni)
        .arg(n.iscrizioni);
}

QString testoEsportazioneParziale(const QString& chi, const FuoriVista& fuori, const QString& ruolo)
{
    return QStringLiteral("Il file non ha tutti i dati di %1: mancano %2 in classi che %3 non vede. Può esportarli "
                          "tutti la segreteria.")
        .arg(chi, cosaFuoriVista(fuori), chiRuolo(ruolo));
}

QString domandaCancellazione(const QString& alunno, const QString& classe, const Cancellati& c, const QString& ruolo)
{
    QStringList cosa{plurale(c.pratiche, QStringLiteral("pratica"), QStringLiteral("pratiche")),
                     plurale(c.operazioni, QStringLiteral("operazione"), QStringLiteral("operazioni")),
                     plurale(c.assegnazioni, QStringLiteral("grafia"), QStringLiteral("grafie"))};
    // School years are listed only when there is more than one enrolment.
    if (c.iscrizioni > 1)
        cosa << plurale(c.iscrizioni, QStringLiteral("anno scolastico"), QStringLiteral("anni scolastici"));
    const QString chi = classe.isEmpty() ? alunno : QStringLiteral("%1 (%2)").arg(alunno, classe);
    // With nothing outside the role's view the question covers all the data; otherwise a second
    // sentence, after a carriage return, says what remains.
    if (c.rimasti.vuota())
        return QStringLiteral("Cancellare tutti i dati di %1: %2? Dal registro non si potranno più recuperare.")
            .arg(chi, cosa.join(QStringLiteral(", ")));
    // The total picks the pronoun: exactly one remaining item gives cancellarla, and any other
    // count gives cancellarle.
    const qint64 restano = c.rimasti.iscrizioni + c.rimasti.pratiche;
    return QStringLiteral("Cancellare i dati di %1 che %2 può vedere: %3? Dal registro non si potranno più "
                          "recuperare.")
               .arg(chi, chiRuolo(ruolo), cosa.join(QStringLiteral(", "))) +
           QChar(13) +
           QStringLiteral("Restano nel registro %1 dello stesso alunno in classi che %2 non vede: può %3 la "
                          "segreteria.")
               .arg(cosaFuoriVista(c.rimasti), chiRuolo(ruolo),
                    restano == 1 ? QStringLiteral("cancellarla") : QStringLiteral("cancellarle"));
}

} // namespace numerella::docente
