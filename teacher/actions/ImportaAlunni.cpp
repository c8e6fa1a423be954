/*
 * Imports the pupils read from a roster file into a school year. pianificaImportazione works only
 * on the data it is given: it sorts the rows into new, present and other-class, picks the classes
 * to make, and gives each new pupil a name to type. pianificaNelRegistro reads that data from the
 * store and plans again until no proposed name is taken among those the role cannot see.
 * salvaImportazione writes the new pupils in one call, importaAlunni joins planning and saving,
 * and importaDaRigaDiComando drives it all from the command line and prints the report.
 */
#include "teacher/actions/ImportaAlunni.h"

#include "teacher/data/RegistroDaScrivere.h"

#include "core/Regole.h"
#include "platform/Impostazioni.h"
#include "platform/RegistroRisultati.h"
#include "register/PraticaRegistrata.h"
#include "register/reads/Letture.h"
#include "register/roster/NomiDaDigitare.h"
#include "register/store/ArchivioLocale.h"
#include "register/store/Schema.h"

#include <QHash>
#include <QSet>
#include <cstdio>
#include <memory>

namespace numerella::docente {

namespace {

QString chiaveClasse(const QString& classe)
{
    // Class names compare by key: spaces trimmed and collapsed, case folded. So " 2  a" and "2A"
    // are the same class.
    return classe.simplified().toCaseFolded();
}

QString chiavePersona(const QString& classe, const QString& cognome, const QString& nome)
{
    // The three keys are joined by '\n', which simplified() never leaves inside a part. This keeps
    // different splits of the same letters from colliding.
    return chiaveClasse(classe) + u'\n' + cognome.simplified().toCaseFolded() + u'\n' +
           nome.simplified().toCaseFolded();
}

// `nome`, or the first of "nome 2", "nome 3", ... (cut to the name box) that is free: its key neither in
// `prese` nor in `nascoste`.
QString libero(const QString& nome, const QSet<QString>& prese, const QSet<QString>& nascoste)
{
    // Both sets hold keys made by chiaveAlunno, so a candidate is compared by its key and never by
    // its spelling.
    const auto preso = [&](const QString& n) {
        const QString chiave = chiaveAlunno(n);
        return prese.contains(chiave) || nascoste.contains(chiave);
    };
    if (!preso(nome))
        return nome;
    for (int n = 2;; ++n) {
        const QString coda = u' ' + QString::number(n);
        // The name is cut so that, with its number, it fits in kCaratteriNome characters.
        // trimmed() drops a space left at the cut. For example, "Luca R." taken gives "Luca R. 2",
        // then "Luca R. 3".
        const QString candidato = nome.left(kCaratteriNome - coda.size()).trimmed() + coda;
        if (!preso(candidato))
            return candidato;
    }
}

QString nomeCompleto(const QString& cognome, const QString& nome)
{
    // Without a surname, the name alone, with no leading space.
    return cognome.isEmpty() ? nome : cognome + u' ' + nome;
}

} // namespace

QString motivoSenzaClasse(const AnteprimaAnagrafe& anteprima, const QString& classe)
{
    // A class given on the command line (not null) must be non-empty after simplifying and at most
    // kCaratteriClasse characters long. An empty but non-null text counts as an empty name.
    if (!classe.isNull()) {
        const QString c = classe.simplified();
        if (c.isEmpty())
            return QStringLiteral("Il nome della classe è vuoto.");
        if (c.size() > kCaratteriClasse)
            return QStringLiteral("Il nome della classe è troppo lungo (più di %1 caratteri).").arg(kCaratteriClasse);
        return {};
    }
    // Without a given class, the file must have a Classe column.
    if (!anteprima.haClasse)
        return QStringLiteral("Il file non ha la colonna Classe: con --classe NOME tutti i suoi alunni vanno in quella "
                              "classe.");
    return {};
}

PianoImportazione pianificaImportazione(const AnteprimaAnagrafe& anteprima, const QString& classe,
                                        const QList<Classe>& classi, const QList<Iscritto>& iscritti,
                                        const QStringList& chiavi, const QSet<QString>& nascoste)
{
    PianoImportazione piano;
    piano.rifiutate = anteprima.rifiutate;
    // The classes by their key, with the spelling the store (or the file, for a new one) has.
    QHash<QString, QString> nomiClassi;
    QHash<qint64, QString> classeDi;
    for (const Classe& c : classi) {
        nomiClassi.insert(chiaveClasse(c.nome), c.nome);
        classeDi.insert(c.id, c.nome);
    }
    QSet<QString> presenti;
    for (const Iscritto& i : iscritti)
        presenti.insert(chiavePersona(classeDi.value(i.classe), i.cognome, i.nome));

    QList<AlunnoLetto> daAggiungere;
    for (AlunnoLetto a : anteprima.alunni) {
        // With a given class, a file without the column puts everyone into it. With the column,
        // rows of other classes are counted in altreClassi and skipped.
        if (!classe.isNull()) {
            if (!anteprima.haClasse)
                a.classe = classe.simplified();
            else if (chiaveClasse(a.classe) != chiaveClasse(classe)) {
                ++piano.altreClassi;
                continue;
            }
        }
        const QString kc = chiaveClasse(a.classe);
        if (!nomiClassi.contains(kc)) {
            nomiClassi.insert(kc, a.classe.simplified());
            piano.classiNuove << a.classe.simplified();
        }
        a.classe = nomiClassi.value(kc);
        // A pupil is present only with the same class, surname and name keys. Someone of the same
        // name in another class is added as new.
        if (presenti.contains(chiavePersona(a.classe, a.cognome, a.nome)))
            piano.presenti << a;
        else
            daAggiungere << a;
    }
    // The classes that get nobody are not made.
    QSet<QString> conAlunni;
    for (const AlunnoLetto& a : daAggiungere)
        conAlunni.insert(chiaveClasse(a.classe));
    // A new class whose every row was already present is dropped from the plan.
    piano.classiNuove.removeIf([&conAlunni](const QString& c) { return !conAlunni.contains(chiaveClasse(c)); });

    // One proposal over the whole year: the pupils already there, then the new ones.
    QList<AlunnoDaNominare> dellAnno;
    for (const Iscritto& i : iscritti)
        dellAnno.append({i.cognome, i.nome, i.nomeDaDigitare});
    for (const AlunnoLetto& a : daAggiungere)
        dellAnno.append({a.cognome, a.nome, QString()});
    // The proposals come back in input order: the first iscritti.size() are the stored pupils, and
    // the rest follow daAggiungere's order.
    const QList<NomeProposto> proposte = proponiNomiDaDigitare(dellAnno);
    // Taken names are the year's keys that can be seen, plus the name key of every stored pupil.
    QSet<QString> prese(chiavi.cbegin(), chiavi.cend());
    for (const Iscritto& i : iscritti)
        prese.insert(chiaveAlunno(i.nomeDaDigitare));
    for (qsizetype k = 0; k < iscritti.size(); ++k)
        if (proposte[k].cambiato) {
            const Iscritto& i = iscritti[k];
            piano.daRivedere.append({classeDi.value(i.classe), i.cognome, i.nome, i.nomeDaDigitare, proposte[k].nome});
        }
    for (qsizetype k = 0; k < daAggiungere.size(); ++k) {
        const AlunnoLetto& a = daAggiungere[k];
        // A stored name keeps its pupil: a proposal that meets one (a name kept unchanged, an assigned
        // spelling) gets a number.
        const QString nome = libero(proposte[iscritti.size() + k].nome, prese, nascoste);
        // Each name given is marked taken at once, so no two new pupils in one plan get the same
        // name.
        prese.insert(chiaveAlunno(nome));
        piano.nuovi.append({a.classe, a.cognome, a.nome, nome, a.riga});
    }
    return piano;
}

EsitoImportazione pianificaNelRegistro(AccessoAnagrafe& registro, const AnteprimaAnagrafe& anteprima,
                                       const QString& anno, const QString& classe)
{
    EsitoImportazione esito;
    // The class is checked here too, so direct callers of importaAlunni get the same refusal.
    if (const QString motivo = motivoSenzaClasse(anteprima, classe); !motivo.isEmpty()) {
        esito.errore = motivo;
        return esito;
    }
    const auto fallito = [&esito](const QString& cosa, const ErroreRegistro& errore) {
        esito.errore = cosa + QStringLiteral(": ") + errore.testo;
        return esito;
    };
    const auto classi = registro.classi(anno);
    if (!classi)
        return fallito(QStringLiteral("Le classi dell'anno %1 non si possono leggere").arg(anno), classi.errore());
    // The pupils of every class of the year, gathered into one list for a single plan.
    QList<Iscritto> iscritti;
    for (const Classe& c : *classi) {
        const auto suoi = registro.iscritti(c.id);
        if (!suoi)
            return fallito(QStringLiteral("Gli alunni della classe %1 non si possono leggere").arg(c.nome),
                           suoi.errore());
        iscritti += *suoi;
    }
    const auto chiavi = registro.chiavi(anno);
    if (!chiavi)
        return fallito(QStringLiteral("I nomi dell'anno %1 non si possono leggere").arg(anno), chiavi.errore());
    // On the server the names of the classes the role does not see are not read: the names proposed are
    // asked of the database, and those it says are taken are planned again, until none is.
    const QSet<QString> viste(chiavi->cbegin(), chiavi->cend());
    QSet<QString> nascoste;
    // Each pass asks the store only about new names it has not yet seen or heard of. The keys it
    // reports taken join `nascoste`, and the plan is made again. For example, "Luca R." taken in a
    // hidden class gives "Luca R. 2" on the next pass. The plan returned is the first one whose
    // names are all reported free.
    for (;;) {
        esito.piano = pianificaImportazione(anteprima, classe, *classi, iscritti, *chiavi, nascoste);
        QStringList proposte;
        for (const AlunnoAggiunto& a : std::as_const(esito.piano.nuovi))
            if (const QString k = chiaveAlunno(a.nomeDaDigitare); !viste.contains(k) && !nascoste.contains(k))
                proposte << k;
        const auto prese = registro.chiaviNascoste(anno, proposte);
        if (!prese)
            return fallito(QStringLiteral("I nomi dell'anno %1 non si possono leggere").arg(anno), prese.errore());
        if (prese->isEmpty())
            return esito;
        nascoste += *prese;
    }
}

QString salvaImportazione(AccessoAnagrafe& registro, const QString& anno, const PianoImportazione& piano,
                          ErroreRegistro* errore)
{
    // An empty plan returns the empty string without calling the store.
    if (piano.nuovi.isEmpty())
        return {};
    QList<NuovoIscritto> nuovi;
    for (const AlunnoAggiunto& a : piano.nuovi)
        nuovi.append({a.classe, a.cognome, a.nome, a.nomeDaDigitare});
    // Every new pupil goes to the store in a single call, and an error means none was added.
    const auto aggiunti = registro.aggiungiIscritti(anno, nuovi);
    if (aggiunti)
        return {};
    const ErroreRegistro& e = aggiunti.errore();
    if (errore)
        *errore = e;
    // Someone added a pupil or a class of the same name meanwhile: a new try plans again.
    if (e.tipo == ErroreRegistro::Tipo::Duplicato)
        return QStringLiteral("Nessun alunno aggiunto: nel frattempo un nome da digitare o una classe "
                              "sono stati presi nel registro. Riprovare.");
    // A permission failure gets its own wording, and any other failure a generic one; the store's
    // text follows either.
    return (e.tipo == ErroreRegistro::Tipo::Permesso
                ? QStringLiteral("Il registro non permette a questo utente di aggiungere alunni")
                : QStringLiteral("Nessun alunno aggiunto")) +
           QStringLiteral(": ") + e.testo;
}

EsitoImportazione importaAlunni(AccessoAnagrafe& registro, const AnteprimaAnagrafe& anteprima, const QString& anno,
                                const QString& classe)
{
    EsitoImportazione esito = pianificaNelRegistro(registro, anteprima, anno, classe);
    if (!esito.errore.isEmpty())
        return esito;
    esito.errore = salvaImportazione(registro, anno, esito.piano);
    // After a failed save the new pupils and classes are cleared, so the report does not list
    // additions that did not happen. Present and rejected rows stay.
    if (!esito.errore.isEmpty()) {
        esito.piano.nuovi.clear();
        esito.piano.classiNuove.clear();
    }
    return esito;
}

QStringList resocontoImportazione(const PianoImportazione& piano, const QString& anno)
{
    QStringList righe;
    const auto quanti = [](qsizetype n, const char* uno, const char* tanti) {
        // Singular only for exactly 1; zero takes the plural: "0 alunni aggiunti".
        return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? uno : tanti));
    };
    righe << QStringLiteral("Anno scolastico %1: %2, %3, %4.")
                 .arg(anno, quanti(piano.nuovi.size(), "alunno aggiunto", "alunni aggiunti"),
                      quanti(piano.rifiutate.size(), "riga rifiutata", "righe rifiutate"),
                      quanti(piano.presenti.size(), "alunno già presente", "alunni già presenti"));
    if (!piano.classiNuove.isEmpty())
        righe << QStringLiteral("Classi nuove: %1.").arg(piano.classiNuove.join(QStringLiteral(", ")));
    if (piano.altreClassi > 0)
        righe << QStringLiteral("Alunni di altre classi lasciati fuori: %1.").arg(piano.altreClassi);
    if (!piano.nuovi.isEmpty())
        righe << QStringLiteral("Aggiunti (classe, cognome, nome, nome da digitare):");
    for (const AlunnoAggiunto& a : piano.nuovi)
        righe << QStringLiteral("  %1\t%2\t%3\t%4").arg(a.classe, a.cognome, a.nome, a.nomeDaDigitare);
    if (!piano.rifiutate.isEmpty())
        righe << QStringLiteral("Righe rifiutate:");
    for (const RigaRifiutata& r : piano.rifiutate)
        righe << QStringLiteral("  riga %1: %2 (%3)").arg(r.riga).arg(r.motivo, r.testo);
    for (const NomeDaRivedere& d : piano.daRivedere)
        righe << QStringLiteral("Da rivedere: %1 (%2) scrive «%3», che ora è anche il nome di un alunno nuovo; "
                                "si propone «%4».")
                     .arg(nomeCompleto(d.cognome, d.nome), d.classe, d.nomeDaDigitare, d.proposto);
    return righe;
}

namespace {

void avvisa(const QString& testo)
{
    std::fprintf(stderr, "numerella-registro: %s\n", qPrintable(testo));
}

} // namespace

int importaDaRigaDiComando(const QString& file, const QString& anno, const QString& classe, bool soloLocale,
                           const QDate& oggi)
{
    // Without --anno, the school year of `oggi` is used.
    const QString annoScelto = anno.isNull() ? annoScolastico(oggi) : anno.trimmed();
    if (annoSeguente(annoScelto).isEmpty()) {
        avvisa(QStringLiteral("anno scolastico non valido: %1 (si scrive 2026/2027)").arg(anno));
        return 2;
    }
    const AnteprimaAnagrafe anteprima = leggiAnagrafe(file);
    if (!anteprima.valida()) {
        avvisa(anteprima.errore);
        return 1;
    }
    if (const QString motivo = motivoSenzaClasse(anteprima, classe); !motivo.isEmpty()) {
        avvisa(motivo);
        // A bad class given by the user exits with 2, and a file with no Classe column exits with
        // 1.
        return classe.isNull() ? 1 : 2;
    }
    RegistroDaScrivere destinazione;
    // The store's messages while opening go to standard error through avvisa.
    if (!destinazione.apri(soloLocale, avvisa)) {
        avvisa(destinazione.errore());
        return 1;
    }
    const EsitoImportazione esito = importaAlunni(destinazione.anagrafe(), anteprima, annoScelto, classe);
    if (!esito.errore.isEmpty()) {
        avvisa(esito.errore);
        return 1;
    }
    for (const QString& riga : resocontoImportazione(esito.piano, annoScelto))
        std::printf("%s\n", riga.toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

} // namespace numerella::docente
