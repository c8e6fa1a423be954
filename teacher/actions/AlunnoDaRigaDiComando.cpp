/*
 * Runs the command-line export and erase of one pupil's data. prepara opens the store, reads the
 * login role when the store is the server, reads the pupils and picks one with cercaAlunno,
 * leaving an exit code in Preparato when a step fails. Each command then asks the store's
 * riservatezza part to read or erase, prints its report on standard output and its problems on
 * standard error, and returns 0, 1 or 2.
 */
#include "teacher/actions/AlunnoDaRigaDiComando.h"

#include "teacher/actions/DatiAlunno.h"
#include "teacher/data/RegistroDaScrivere.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace numerella::docente {

namespace {

// Problems go to standard error, each prefixed with the program's name.
void avvisa(const QString& testo)
{
    std::fprintf(stderr, "numerella-registro: %s\n", qPrintable(testo));
}

void scrivi(const QString& riga)
{
    // Each report line is flushed at once, so it reaches a pipe or file before the process goes
    // on.
    std::printf("%s\n", riga.toUtf8().constData());
    std::fflush(stdout);
}

// simplified trims and collapses inner blanks, and case folding drops case, so "  Rossi   MARIO "
// compares as "rossi mario".
QString perConfronto(const QString& testo)
{
    return testo.simplified().toCaseFolded();
}

// Matches the name to type; with a surname, surname and name in either order; without one, the
// name alone. `cercato` must already have gone through perConfronto.
bool haNome(const AlunnoDelRegistro& a, const QString& cercato)
{
    return perConfronto(a.nomeDaDigitare) == cercato ||
           (!a.cognome.isEmpty() && (perConfronto(a.cognome + u' ' + a.nome) == cercato ||
                                     perConfronto(a.nome + u' ' + a.cognome) == cercato)) ||
           (a.cognome.isEmpty() && perConfronto(a.nome) == cercato);
}

// The store opened, the pupil found; `codice` the exit code when not (1 or 2).
struct Preparato
{
    RegistroDaScrivere registro;
    std::optional<AlunnoDelRegistro> alunno;
    QString ruolo; // the server's login role; empty on this PC's file
    int codice = 0;
};

void prepara(Preparato& p, const QString& nome, const QString& anno, bool soloLocale)
{
    // A null anno means none was given. A given one must be a school year that annoSeguente
    // accepts, and it is checked before the store is opened, so a bad year does nothing and gives
    // 2.
    if (!anno.isNull() && annoSeguente(anno.trimmed()).isEmpty()) {
        avvisa(QStringLiteral("anno scolastico non valido: %1 (si scrive 2026/2027)").arg(anno));
        p.codice = 2;
        return;
    }
    if (!p.registro.apri(soloLocale, avvisa)) {
        avvisa(p.registro.errore());
        p.codice = 1;
        return;
    }
    // Only the server has a login role to read; on this PC's file ruolo stays empty.
    if (p.registro.server()) {
        const auto ruolo = p.registro.anagrafe().ruolo();
        if (!ruolo) {
            avvisa(ruolo.errore().testo + u'.');
            p.codice = 1;
            return;
        }
        p.ruolo = ruolo->nome;
    }
    const auto alunni = p.registro.anagrafe().alunni();
    if (!alunni) {
        avvisa(alunni.errore().testo + u'.');
        p.codice = 1;
        return;
    }
    QString errore;
    // No match, or several persons, gives code 2 like a bad year, while the store failures above
    // give 1.
    p.alunno = cercaAlunno(*alunni, nome, anno.trimmed(), &errore);
    if (!p.alunno) {
        avvisa(errore);
        p.codice = 2;
    }
}

} // namespace

std::optional<AlunnoDelRegistro> cercaAlunno(const QList<AlunnoDelRegistro>& alunni, const QString& nome,
                                             const QString& anno, QString* errore)
{
    // The wanted name goes through perConfronto once here, and every stored name is compared
    // against it in haNome.
    const QString cercato = perConfronto(nome);
    QList<AlunnoDelRegistro> trovati;
    QStringList persone;
    for (const AlunnoDelRegistro& a : alunni) {
        // The year filter applies only when anno is not empty, and an empty name matches nobody.
        if ((!anno.isEmpty() && a.anno != anno) || cercato.isEmpty() || !haNome(a, cercato))
            continue;
        trovati << a;
        // One person in several years gives several rows; persone keeps distinct persons, so that
        // case is not taken as ambiguous.
        if (!persone.contains(a.persona))
            persone << a.persona;
    }
    if (trovati.isEmpty()) {
        if (errore)
            *errore = anno.isEmpty()
                          ? QStringLiteral("nessun alunno si chiama «%1»").arg(nome.simplified())
                          : QStringLiteral("nessun alunno si chiama «%1» nell'anno %2").arg(nome.simplified(), anno);
        return std::nullopt;
    }
    // With two or more distinct persons of that name, every matching row is listed with its class
    // and year, so the user can give the name to type or --anno.
    if (persone.size() > 1) {
        QStringList chi;
        for (const AlunnoDelRegistro& a : trovati)
            chi << QStringLiteral("%1 %2 (%3 %4)").arg(a.cognome, a.nome, a.classe, a.anno).simplified();
        if (errore)
            *errore = QStringLiteral("più alunni si chiamano «%1»: %2; scrivi il nome da digitare o anche --anno")
                          .arg(nome.simplified(), chi.join(QStringLiteral(", ")));
        return std::nullopt;
    }
    // For one person this is the first matching row, which in the order alunni comes in is its
    // latest year.
    return trovati.constFirst();
}

int esportaAlunnoDaRigaDiComando(const QString& nome, const QString& cartella, const QString& anno, bool soloLocale,
                                 const QDateTime& adesso)
{
    // The folder is checked before anything is opened, and its absence gives code 2.
    if (cartella.trimmed().isEmpty()) {
        avvisa(QStringLiteral("--esporta-alunno vuole --cartella, la cartella dei file"));
        return 2;
    }
    Preparato p;
    prepara(p, nome, anno, soloLocale);
    if (p.codice)
        return p.codice;
    const AlunnoDelRegistro& alunno = *p.alunno;
    const auto dati = p.registro.riservatezza().datiIscritto(alunno.id);
    if (!dati) {
        avvisa(dati.errore().testo + u'.');
        return 1;
    }
    QString errore;
    const FileDatiAlunno file = salvaDatiAlunno(*dati, alunno, cartella, adesso, &errore);
    if (!errore.isEmpty()) {
        avvisa(errore + u'.');
        return 1;
    }
    scrivi(QStringLiteral("Dati di %1 esportati in %2: %3 e %4.")
               .arg(alunno.chi(), QDir::toNativeSeparators(cartella), QFileInfo(file.csv).fileName(),
                    QFileInfo(file.pdf).fileName()));
    // The files are written by now. Anything the role could not read is reported and makes the
    // exit code 1.
    if (dati->fuoriVista.vuota())
        return 0;
    scrivi(QStringLiteral("Non esportate: %1 in classi che %2 non vede: può esportarle la segreteria.")
               .arg(cosaFuoriVista(dati->fuoriVista), chiRuolo(p.ruolo)));
    return 1;
}

int cancellaAlunnoDaRigaDiComando(const QString& nome, const QString& anno, bool soloLocale)
{
    Preparato p;
    prepara(p, nome, anno, soloLocale);
    if (p.codice)
        return p.codice;
    const auto n = p.registro.riservatezza().cancellaIscritto(p.alunno->id);
    if (!n) {
        avvisa(n.errore().testo + u'.');
        return 1;
    }
    scrivi(resocontoCancellazione(p.alunno->chi(), *n, p.ruolo));
    if (!n->rimasti.vuota())
        scrivi(QStringLiteral("Non cancellate: %1 in classi che %2 non vede: può cancellarle la segreteria.")
                   .arg(cosaFuoriVista(n->rimasti), chiRuolo(p.ruolo)));
    // Ripulitura tells whether the server rewrote its files, and one line says whether the erased
    // rows are still readable there.
    if (n->ripulitura == Ripulitura::Riscritte)
        scrivi(QStringLiteral("I file del server sono stati riscritti senza le righe cancellate (VACUUM FULL)."));
    else if (n->ripulitura == Ripulitura::AlProprietario)
        scrivi(QStringLiteral("Le righe cancellate restano leggibili nei file del server finché il proprietario "
                              "del database non esegue VACUUM FULL (vedi il README)."));
    // Rows erased but some left in classes beyond the role's reach give 1.
    return n->rimasti.vuota() ? 0 : 1;
}

} // namespace numerella::docente
