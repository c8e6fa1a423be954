/*
 * Exports a school year before its practices are deleted. esportaAnno reads the year's classes,
 * each class's roster and list rows, and writes one CSV file per class and then one of the whole
 * year. salvaElenchiPdf then prints each gathered class list as a PDF file. Both append every path
 * they write to EsportazioneAnno::file and stop at the first failure with errore set, so the list
 * always names what was written.
 */
#include "teacher/actions/FineAnno.h"

#include "platform/FilePrivato.h"
#include "platform/StampanteQt.h"
#include "register/access/AccessoAnagrafe.h"
#include "teacher/actions/Csv.h"
#include "teacher/printouts/Stampe.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace numerella::docente {

namespace {

// `errore` must not be null: the failures here write through it, and esportaPratiche gets the same
// pointer.
bool scriviCsv(Letture& a, const Periodo& periodo, const QString& file, QString* errore)
{
    QSaveFile uscita(file);
    if (!apriPrivato(uscita)) {
        *errore = QStringLiteral("Il file %1 non si può scrivere: %2")
                      .arg(QDir::toNativeSeparators(file), uscita.errorString());
        return false;
    }
    if (!esportaPratiche(a, periodo, uscita, errore))
        return false;
    if (!uscita.commit()) {
        *errore = QStringLiteral("Il file %1 non si può scrivere: %2")
                      .arg(QDir::toNativeSeparators(file), uscita.errorString());
        return false;
    }
    return true;
}

QString nomeDellAnno(const QString& anno)
{
    // "2026/2027" becomes "2026-2027", because '/' separates folders in a path.
    return QString(anno).replace(u'/', u'-');
}

} // namespace

Periodo periodoDellAnno(const QString& anno)
{
    if (annoSeguente(anno).isEmpty())
        return Periodo{};
    const int primo = anno.left(4).toInt();
    // The first four characters give the first calendar year: "2026/2027" spans 2026-09-01 to
    // 2027-08-31.
    return Periodo{QDate(primo, 9, 1), QDate(primo + 1, 8, 31)};
}

QString perNomeDiFile(const QString& testo)
{
    // Backslash, slash, colon, '*', '?', '"', '<', '>', '|' and control characters 0–31 each
    // become '_'. simplified() then trims the text and collapses its runs of spaces.
    static const QRegularExpression vietati(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    return QString(testo).replace(vietati, QStringLiteral("_")).simplified();
}

EsportazioneAnno esportaAnno(Letture& a, const QString& anno, const QString& cartella)
{
    EsportazioneAnno e;
    e.anno = anno;
    const Periodo anno_ = periodoDellAnno(anno);
    // The year is checked before the folder is made, so an invalid year creates nothing on disk.
    if (annoSeguente(anno).isEmpty()) {
        e.errore = QStringLiteral("Anno scolastico non valido: %1").arg(anno);
        return e;
    }
    if (!creaCartellaPrivata(cartella)) {
        e.errore = QStringLiteral("La cartella %1 non si può creare").arg(QDir::toNativeSeparators(cartella));
        return e;
    }
    AccessoAnagrafe anagrafe(a);
    const auto classi = anagrafe.classi(anno);
    if (!classi) {
        e.errore = classi.errore().testo;
        return e;
    }
    // The count is taken before any file is written; a reader failure is seen through guasto().
    e.pratiche = a.contaPratiche(anno_);
    if (a.guasto()) {
        e.errore = a.errore();
        return e;
    }
    const QDir dir(cartella);
    for (const Classe& c : *classi) {
        ClasseDellAnno classe{c, {}, {}};
        const auto iscritti = anagrafe.iscritti(c.id);
        if (!iscritti) {
            e.errore = iscritti.errore().testo;
            return e;
        }
        classe.iscritti = *iscritti;
        // The class's period keeps the year's days and adds the class id, so its CSV and list hold
        // only that class.
        Periodo suo = anno_;
        suo.classe = c.id;
        const QString file =
            dir.filePath(QStringLiteral("Pratiche %1 classe %2.csv").arg(nomeDellAnno(anno), perNomeDiFile(c.nome)));
        if (!scriviCsv(a, suo, file, &e.errore))
            return e;
        e.file << file;
        classe.elenco = a.alunni(suo);
        if (a.guasto()) {
            e.errore = a.errore();
            return e;
        }
        e.classi << classe;
    }
    // Every practice of the year, those of names assigned to no pupil too: nothing deleted afterwards is left out.
    const QString tutte = dir.filePath(QStringLiteral("Pratiche %1 tutte.csv").arg(nomeDellAnno(anno)));
    // The year's whole period without a class id, so practices of names tied to no pupil are
    // included too.
    if (!scriviCsv(a, anno_, tutte, &e.errore))
        return e;
    e.file << tutte;
    return e;
}

bool salvaElenchiPdf(EsportazioneAnno& e, const QString& cartella, const QDate& oggi, Messaggi& messaggi)
{
    const Periodo anno = periodoDellAnno(e.anno);
    // The list's day is `oggi`, or the year's last day once that day has passed. For 2025/2026 and
    // oggi 2026-09-10, the day is 2026-08-31. With an invalid year, anno.a is invalid and `oggi`
    // is used.
    const QDate giorno = anno.a.isValid() && oggi > anno.a ? anno.a : oggi;
    for (const ClasseDellAnno& c : std::as_const(e.classi)) {
        const QString file = QDir(cartella).filePath(
            QStringLiteral("Elenco %1 classe %2.pdf").arg(nomeDellAnno(e.anno), perNomeDiFile(c.classe.nome)));
        // A new PDF printer is made for each class, each with its own output file.
        FabbricaStampanteQt pdf(messaggi);
        pdf.impostaFileOutput(file);
        // A file that does not exist after printing also counts as a failure.
        if (!stampaElenco(pdf, messaggi, c.elenco, giorno, {}, c.classe.nome, e.anno) || !QFileInfo::exists(file)) {
            e.errore = QStringLiteral("Il file %1 non si può scrivere").arg(QDir::toNativeSeparators(file));
            return false;
        }
        e.file << file;
    }
    return true;
}

} // namespace numerella::docente
