/*
 * Checks the program's state after each event and returns every fault it finds as text. controlla
 * runs the record, name, exercise-window and certificate checks, the report checks that its
 * options switch on, and the window check, all adding to one list. It then moves in the errors
 * gathered by the fake messages, listener and printers and clears them, so each one is reported
 * only once. m_righeValide remembers the log lines already found valid, so a slot is parsed again
 * only when its text changes. fotografia writes the record as name=value lines so two moments can
 * be compared.
 */
#include "Invarianti.h"

#include "Programma.h"
#include "RigaLog.h"
#include "core/Drill.h"
#include "core/Valutazione.h"
#include "platform/Finestra.h"
#include "windows/exercise/FrmOperativoMeno.h"
#include "windows/reports/FrmAttestato.h"
#include "windows/reports/FrmStampa.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <sstream>

namespace numerella::casuale {

namespace {

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

template <class W = QWidget> W* in(QWidget* finestra, const char* nome)
{
    return finestra->findChild<W*>(QString::fromLatin1(nome));
}

} // namespace

// An empty slot is not a fault; otherwise the fault is whatever leggiRiga reports, and the parsed
// fields are thrown away.
QString Controllore::controllaRiga(const std::string& riga)
{
    if (riga.empty())
        return {};
    RigaLetta r;
    return leggiRiga(riga, r);
}

// Each field gives one "name=value" line; a numeric field with no value is written as "(empty)",
// so it never reads the same as 0.
std::string Controllore::fotografia(const Modulo1& r)
{
    std::ostringstream o;
    const auto v = [&o](const char* nome, const auto& x) { o << nome << '=' << x << '\n'; };
    const auto n = [&o](const char* nome, const VarIntero& x) {
        o << nome << '=' << (x.vuoto() ? std::string("(empty)") : std::to_string(x.valore())) << '\n';
    };
    const auto f = [&o](const char* nome, const VarReale& x) {
        o << nome << '=' << (x.vuoto() ? std::string("(empty)") : std::to_string(x.valore())) << '\n';
    };
    v("NomeAlunno", r.NomeAlunno);
    n("NumeroMin", r.NumeroMin);
    v("NumeroMax", r.NumeroMax);
    n("Fascia", r.Fascia);
    n("FormaMin", r.FormaMin);
    n("FormaMax", r.FormaMax);
    v("ColoreTema", r.ColoreTema);
    v("TestoModo", r.TestoModo);
    n("Addendo1", r.Addendo1);
    n("Addendo2", r.Addendo2);
    v("Forma", r.Forma);
    v("Somma", r.Somma);
    v("RispostaEsatta", r.RispostaEsatta);
    v("Risposta", r.Risposta);
    // The five spacing strings share one line, joined by '|', so an empty one still shows its
    // place.
    v("Spazi", r.Spazio1 + "|" + r.Spazio2 + "|" + r.SpazioSomma + "|" + r.SpazioRisposta + "|" + r.SpazioTempo);
    n("NumeroOperazione", r.NumeroOperazione);
    n("OperazioneN", r.OperazioneN);
    v("EsercizioN", r.EsercizioN);
    n("EsatteEsercizio", r.EsatteEsercizio);
    v("ErrateEsercizio", r.ErrateEsercizio);
    v("TotaleEsatte", r.TotaleEsatte);
    f("TempoInizio", r.TempoInizio);
    f("TempoFine", r.TempoFine);
    n("TempoParziale", r.TempoParziale);
    v("TestoTempoParziale", r.TestoTempoParziale);
    // Times for indexes 0 to 5 and log slots 0 to 45 are included, so the unused slots checked by
    // scheda also appear in the snapshot.
    for (int k = 0; k <= 5; ++k) {
        n(("TempoEsercizio" + std::to_string(k)).c_str(), r.TempoEsercizio(k));
        v(("TestoTempoEsercizio" + std::to_string(k)).c_str(), r.TestoTempoEsercizio(k));
    }
    for (int k = 0; k <= 45; ++k)
        v(("ElencoOperazioni" + std::to_string(k)).c_str(), r.ElencoOperazioni(k));
    return o.str();
}

// The order sets the order of the faults in the result; the fakes' errors always come last.
QStringList Controllore::controlla(Programma& p)
{
    QStringList errori;
    scheda(p, errori);
    nome(p, errori);
    esercizio(p, errori);
    attestato(p, errori);
    if (m_opzioni.resocontiDellaPratica)
        riepilogo(p, errori);
    if (m_opzioni.resocontiComeLaStampa)
        riepilogoComeLaStampa(p, errori);
    finestre(p, errori);
    errori += p.messaggi.errori;
    p.messaggi.errori.clear();
    errori += p.ascolto.errori;
    p.ascolto.errori.clear();
    errori += p.stampanti.errori;
    p.stampanti.errori.clear();
    return errori;
}

void Controllore::scheda(Programma& p, QStringList& errori)
{
    const Modulo1& r = p.scheda;
    const long n = r.NumeroOperazione;
    // These slots lie outside the practice and have to stay empty whatever the pupil does.
    for (int k : {0, 41, 42, 43, 44, 45})
        if (!r.ElencoOperazioni(k).empty())
            errori.append(QStringLiteral("log slot %1 written: \"%2\"").arg(k).arg(qs(r.ElencoOperazioni(k))));
    for (int k = 1; k <= kOperazioniPerPratica; ++k) {
        const std::string& riga = r.ElencoOperazioni(k);
        // QHash::value gives an empty string for a slot not yet seen, so an empty slot passes at
        // once; an invalid line is never cached and is reported on every call until it changes.
        if (m_righeValide.value(k) == riga)
            continue;
        const QString e = controllaRiga(riga);
        if (e.isEmpty())
            m_righeValide.insert(k, riga);
        else
            errori.append(QStringLiteral("log slot %1 \"%2\": %3").arg(k).arg(qs(riga), e));
    }

    // Before any practice has started, every counter has to be 0 and there is nothing further to
    // check.
    if (!p.praticaIniziata) {
        if (n != 0 || r.OperazioneN != 0 || r.EsercizioN != 0 || r.TotaleEsatte != 0 || r.EsatteEsercizio != 0 ||
            r.ErrateEsercizio != 0)
            errori.append(QStringLiteral("counters moved before any practice started"));
        return;
    }
    // The helper reports an out-of-range value and also returns whether it was out of range, so
    // several checks can be joined in `male`.
    const auto fuori = [&errori](const char* nome, long valore, long minimo, long massimo) {
        if (valore < minimo || valore > massimo)
            errori.append(QStringLiteral("%1 = %2, outside %3 to %4")
                              .arg(QLatin1String(nome))
                              .arg(valore)
                              .arg(minimo)
                              .arg(massimo));
        return valore < minimo || valore > massimo;
    };
    bool male = fuori("NumeroOperazione", n, 1, kOperazioniPerPratica);
    male |= fuori("OperazioneN", r.OperazioneN, 1, 10);
    male |= fuori("EsercizioN", r.EsercizioN, 0, 4);
    male |= fuori("EsatteEsercizio", r.EsatteEsercizio, 0, 10);
    male |= fuori("ErrateEsercizio", r.ErrateEsercizio, 0, 10);
    // The right answers can be at most the number of operations reached.
    male |= fuori("TotaleEsatte", r.TotaleEsatte, 0, n);
    // EsercizioN 0 is allowed only at the practice's last operation, where it is read as exercise
    // 4 below.
    if (r.EsercizioN == 0 && n != kOperazioniPerPratica) {
        errori.append(QStringLiteral("EsercizioN is 0 before the end of the practice (operation %1)").arg(n));
        male = true;
    }
    // With a counter out of range, the slot arithmetic below would give wrong faults, so it is
    // skipped.
    if (male)
        return;
    // Exercise k covers slots 10(k - 1) + 1 to 10k.
    const long eser = r.EsercizioN == 0 ? 4 : r.EsercizioN;
    // E.g. exercise 3 at operation 7 has to be slot 27; with EsercizioN 0 at the last operation,
    // exercise 4 is used.
    if (n != 10 * (eser - 1) + r.OperazioneN)
        errori.append(QStringLiteral("operation %1 is not operation %2 of exercise %3")
                          .arg(n)
                          .arg(long(r.OperazioneN))
                          .arg(eser));

    // The counters agree with the marks of the log, and the exercise time with the seconds logged.
    long esatte = 0, esatteEser = 0, errateEser = 0, secondiEser = 0;
    // Lines that do not parse were already reported above and are skipped here, so they add
    // nothing to the totals.
    for (long k = 1; k <= n; ++k) {
        RigaLetta l;
        const std::string& riga = r.ElencoOperazioni(k);
        if (riga.empty()) {
            errori.append(QStringLiteral("log slot %1 of the current practice is empty").arg(k));
            continue;
        }
        if (!leggiRiga(riga, l).isEmpty())
            continue;
        // Only the current slot n may still wait for its answer.
        if (!l.risposta && k < n)
            errori.append(QStringLiteral("log slot %1 was left without an answer").arg(k));
        esatte += l.risposta && l.giusta;
        // E.g. with eser 2, only slots 11 to n count toward the exercise's right and wrong answers
        // and its seconds.
        if (k > 10 * (eser - 1)) {
            esatteEser += l.risposta && l.giusta;
            errateEser += l.risposta && !l.giusta;
            secondiEser += l.risposta ? l.secondi : 0;
        }
    }
    if (esatte != r.TotaleEsatte)
        errori.append(
            QStringLiteral("TotaleEsatte %1, but the log holds %2 right answers").arg(r.TotaleEsatte).arg(esatte));
    if (esatteEser != r.EsatteEsercizio || errateEser != r.ErrateEsercizio)
        errori.append(QStringLiteral("exercise counts %1 right and %2 wrong, but its log lines hold %3 and %4")
                          .arg(long(r.EsatteEsercizio))
                          .arg(r.ErrateEsercizio)
                          .arg(esatteEser)
                          .arg(errateEser));
    if (secondiEser != r.TempoEsercizio(eser))
        errori.append(QStringLiteral("TempoEsercizio(%1) = %2, but its log lines hold %3 seconds")
                          .arg(eser)
                          .arg(long(r.TempoEsercizio(eser)))
                          .arg(secondiEser));
}

void Controllore::nome(Programma& p, QStringList& errori)
{
    const QString nome = qs(p.scheda.NomeAlunno);
    // QString::fromStdString decodes UTF-8 and turns each invalid sequence into the replacement
    // character, so its presence shows a name stored with broken bytes.
    if (nome.contains(QChar::ReplacementCharacter))
        errori.append(QStringLiteral("the pupil's name \"%1\" holds a broken character").arg(nome));
    // Length is counted in code points, so a character that takes two UTF-16 units counts once.
    if (nome.toUcs4().size() > 15)
        errori.append(QStringLiteral("the pupil's name \"%1\" is longer than 15 characters").arg(nome));
    if (Finestra* inizio = p.finestra(QStringLiteral("FrmInizio"))) {
        // A hidden Frame2 means the name was given, and Frame1 has to be enabled exactly then.
        const bool nomeDato = in(inizio, "Frame2")->isHidden();
        if (nomeDato != in(inizio, "Frame1")->isEnabled())
            errori.append(QStringLiteral("the ranges are %1 while the name box is %2")
                              .arg(nomeDato ? QStringLiteral("off") : QStringLiteral("on"),
                                   nomeDato ? QStringLiteral("gone") : QStringLiteral("shown")));
        if (nomeDato && nome.isEmpty())
            errori.append(QStringLiteral("a range can be chosen with no name"));
    }
    if (Finestra* attestato = p.finestra(QStringLiteral("FrmAttestato"))) {
        const QString mostrato = in<QLabel>(attestato, "lblNome")->text();
        // The name with its capital initial, which stays as it is at every further activation.
        const QString iniziale = FrmAttestato::nomeConIniziale(nome);
        // An empty label is not checked; a shown name must equal the name with its initial, and
        // applying nomeConIniziale again must leave it unchanged.
        if (!mostrato.isEmpty() && (mostrato != iniziale || FrmAttestato::nomeConIniziale(iniziale) != iniziale))
            errori.append(QStringLiteral("the certificate shows \"%1\"; the name is \"%2\", shown as \"%3\"")
                              .arg(mostrato, nome, iniziale));
    }
}

void Controllore::finestre(Programma& p, QStringList& errori)
{
    // Once the program has finished, no window needs to be on screen.
    if (p.finito())
        return;
    bool qualcuna = false;
    for (const QString& nome : kFinestre) {
        Finestra* f = p.finestra(nome);
        if (!f)
            continue;
        if (!f->isVisible()) {
            errori.append(QStringLiteral("%1 is loaded but not on screen").arg(nome));
            continue;
        }
        qualcuna = true;
        const Qt::WindowFlags flag = f->windowFlags();
        // A window's own close button counts as a way forward unless the window is frameless; any
        // visible, enabled button also counts.
        bool avanti = flag.testFlag(Qt::WindowCloseButtonHint) && !flag.testFlag(Qt::FramelessWindowHint);
        for (QAbstractButton* b : f->findChildren<QAbstractButton*>())
            avanti |= b->isVisible() && b->isEnabled();
        // The background window counts as having a way forward only while FrmInizio is visible,
        // whatever buttons it has.
        if (nome == QLatin1String("frmSfondo")) {
            Finestra* inizio = p.finestra(QStringLiteral("FrmInizio"));
            avanti = inizio && inizio->isVisible();
        }
        if (!avanti)
            errori.append(QStringLiteral("%1 is left without a way forward").arg(nome));
    }
    if (!qualcuna)
        errori.append(QStringLiteral("the program runs with no window on screen"));
    QStringList estranee;
    // A visible top-level Finestra is stale when the program no longer returns it for its name;
    // the names are sorted so the faults come in a fixed order.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Finestra*>(w); f && f->isVisible() && p.finestra(f->objectName()) != f)
            estranee.append(f->objectName());
    estranee.sort();
    for (const QString& nome : estranee)
        errori.append(QStringLiteral("%1 is on screen but no longer loaded").arg(nome));
}

} // namespace numerella::casuale
