#include "Invarianti.h"

#include "Programma.h"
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

// One operation line, read back.
struct RigaLetta
{
    int forma = 0;
    long numero1 = 0, numero2 = 0; // the two numbers shown: the addends (shape 1), or addend and sum
    long esatta = 0;
    bool risposta = false; // an answer half follows the question
    QString data;
    bool giusta = false;
    long secondi = 0;
};

// Reads a line; an error in words when it is not of the documented form.
QString leggi(const std::string& testo, RigaLetta& r)
{
    static const QString numero = QStringLiteral("( \\d|[1-9]\\d)");
    static const QRegularExpression forme[3] = {
        QRegularExpression(QStringLiteral("^%1 \\+ %1 =  \\?$").arg(numero)),
        QRegularExpression(QStringLiteral("^ \\? \\+ %1 = %1$").arg(numero)),
        QRegularExpression(QStringLiteral("^%1 \\+  \\? = %1$").arg(numero)),
    };
    static const QRegularExpression risposta(QStringLiteral("^( {0,3})\\((\\d{0,3})\\)([ *])(  \\d| \\d{2,}| -\\d+) Tp$"));

    const QString riga = qs(testo);
    if (riga.size() < 12)
        return QStringLiteral("shorter than a question half");
    const QString domanda = riga.left(12);
    for (int f = 0; f < 3 && !r.forma; ++f) {
        const QRegularExpressionMatch m = forme[f].match(domanda);
        if (!m.hasMatch())
            continue;
        r.forma = f + 1;
        r.numero1 = m.captured(1).trimmed().toLong();
        r.numero2 = m.captured(2).trimmed().toLong();
    }
    if (!r.forma)
        return QStringLiteral("no question half of a known shape");
    r.esatta = r.forma == 1 ? r.numero1 + r.numero2 : r.numero2 - r.numero1;
    if (r.esatta < 0)
        return QStringLiteral("an addend above its sum");
    if (riga.size() == 12)
        return {};

    const QRegularExpressionMatch m = risposta.match(riga.mid(12));
    if (!m.hasMatch())
        return QStringLiteral("an answer half not of the documented form (or more than one)");
    r.risposta = true;
    const QString spazio = m.captured(1);
    r.data = m.captured(2);
    r.giusta = m.captured(3) == QLatin1String(" ");
    r.secondi = m.captured(4).trimmed().toLong();
    if (!r.data.isEmpty() && spazio.size() != 4 - r.data.size())
        return QStringLiteral("the answer in brackets does not fill six characters");
    if (r.giusta != (r.data == QString::number(r.esatta)))
        return QStringLiteral("marked %1 but the answer is %2")
            .arg(r.giusta ? QStringLiteral("right") : QStringLiteral("wrong"),
                 r.data == QString::number(r.esatta) ? QStringLiteral("right") : QStringLiteral("wrong"));
    const bool ordinaria = !r.data.isEmpty() && r.secondi >= 0 && r.secondi <= 99;
    if (ordinaria && riga.size() != 25)
        return QStringLiteral("an ordinary operation line of %1 characters instead of 25").arg(riga.size());
    return {};
}

// The action buttons of the exercise window, as bits.
enum Azione
{
    Verifica = 1,
    Operazione = 2,
    Esercizio = 4,
    Fine = 8,
    Stampa = 16,
};
const char* const kAzioni[] = {"CmdVerifica", "CmdOperazione", "CmdEsercizio", "CmdFine", "CmdStampa"};

// The rows of the exercise window's state table: which action buttons are shown, whether the keypad is on,
// and the instruction line.
struct StatoFinestra
{
    const char* nome;
    int pulsanti;
    bool tastierino;
    const std::string* istruzione;
};
const StatoFinestra kStati[] = {
    {"first question of an exercise", Fine, true, &kDigitaIlRisultato},
    {"later question", 0, true, &kDigitaIlRisultato},
    {"answer typed", Verifica, true, &kIstruzioneVerifica},
    {"operation done", Operazione, false, &kIstruzioneNuovaOperazione},
    {"exercise done", Esercizio | Fine | Stampa, false, &kIstruzioneNuovoEsercizio},
    // The answer box stays editable after a check: typing then offers the check again.
    {"answer typed again after the check", Verifica | Operazione, false, &kIstruzioneVerifica},
    {"answer typed again after the last check", Verifica | Esercizio, false, &kIstruzioneVerifica},
};

QString pulsantiInParole(int bit)
{
    QStringList nomi;
    for (int i = 0; i < 5; ++i)
        if (bit & (1 << i))
            nomi.append(QString::fromLatin1(kAzioni[i]));
    return QLatin1Char('{') + nomi.join(QStringLiteral(", ")) + QLatin1Char('}');
}

template <class W = QWidget> W* in(QWidget* finestra, const char* nome)
{
    return finestra->findChild<W*>(QString::fromLatin1(nome));
}

} // namespace

QString Controllore::controllaRiga(const std::string& riga)
{
    if (riga.empty())
        return {};
    RigaLetta r;
    return leggi(riga, r);
}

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
    for (int k = 0; k <= 5; ++k) {
        n(("TempoEsercizio" + std::to_string(k)).c_str(), r.TempoEsercizio(k));
        v(("TestoTempoEsercizio" + std::to_string(k)).c_str(), r.TestoTempoEsercizio(k));
    }
    for (int k = 0; k <= 45; ++k)
        v(("ElencoOperazioni" + std::to_string(k)).c_str(), r.ElencoOperazioni(k));
    v("Messaggio", r.Messaggio);
    v("TitoloMsg", r.TitoloMsg);
    v("StileMsg", r.StileMsg);
    n("RispostaMsg", r.RispostaMsg);
    return o.str();
}

QString Controllore::nomeCambiato(const std::string& prima, const std::string& dopo)
{
    if (prima == dopo || qs(dopo) == FrmAttestato::nomeConIniziale(qs(prima)))
        return {};
    return QStringLiteral("the pupil's name changed from \"%1\" to \"%2\"").arg(qs(prima), qs(dopo));
}

QStringList Controllore::controlla(Programma& p)
{
    QStringList errori;
    registro(p, errori);
    nome(p, errori);
    esercizio(p, errori);
    attestato(p, errori);
    if (m_opzioni.resocontiAggiornati)
        riepilogo(p, errori);
    finestre(p, errori);
    errori += p.messaggi.errori;
    p.messaggi.errori.clear();
    errori += p.stampanti.errori;
    p.stampanti.errori.clear();
    return errori;
}

void Controllore::registro(Programma& p, QStringList& errori)
{
    const Modulo1& r = p.registro;
    const long n = r.NumeroOperazione;
    for (int k : {0, 41, 42, 43, 44, 45})
        if (!r.ElencoOperazioni(k).empty())
            errori.append(QStringLiteral("log slot %1 written: \"%2\"").arg(k).arg(qs(r.ElencoOperazioni(k))));
    for (int k = 1; k <= 40; ++k) {
        const std::string& riga = r.ElencoOperazioni(k);
        if (m_righeValide.value(k) == riga)
            continue;
        const QString e = controllaRiga(riga);
        if (e.isEmpty())
            m_righeValide.insert(k, riga);
        else
            errori.append(QStringLiteral("log slot %1 \"%2\": %3").arg(k).arg(qs(riga), e));
    }

    if (!p.praticaIniziata) {
        if (n != 0 || r.OperazioneN != 0 || r.EsercizioN != 0 || r.TotaleEsatte != 0 || r.EsatteEsercizio != 0 ||
            r.ErrateEsercizio != 0)
            errori.append(QStringLiteral("counters moved before any practice started"));
        return;
    }
    const auto fuori = [&errori](const char* nome, long valore, long minimo, long massimo) {
        if (valore < minimo || valore > massimo)
            errori.append(QStringLiteral("%1 = %2, outside %3 to %4").arg(QLatin1String(nome)).arg(valore).arg(minimo).arg(massimo));
        return valore < minimo || valore > massimo;
    };
    bool male = fuori("NumeroOperazione", n, 1, 40);
    male |= fuori("OperazioneN", r.OperazioneN, 1, 10);
    male |= fuori("EsercizioN", r.EsercizioN, 0, 4);
    male |= fuori("EsatteEsercizio", r.EsatteEsercizio, 0, 10);
    male |= fuori("ErrateEsercizio", r.ErrateEsercizio, 0, 10);
    male |= fuori("TotaleEsatte", r.TotaleEsatte, 0, n);
    if (r.EsercizioN == 0 && n != 40) {
        errori.append(QStringLiteral("EsercizioN is 0 before the end of the practice (operation %1)").arg(n));
        male = true;
    }
    if (male)
        return;
    // Exercise k covers slots 10(k - 1) + 1 to 10k.
    const long eser = r.EsercizioN == 0 ? 4 : r.EsercizioN;
    if (n != 10 * (eser - 1) + r.OperazioneN)
        errori.append(QStringLiteral("operation %1 is not operation %2 of exercise %3").arg(n).arg(long(r.OperazioneN)).arg(eser));

    // The counters agree with the marks of the log, and the exercise time with the seconds logged.
    long esatte = 0, esatteEser = 0, errateEser = 0, secondiEser = 0;
    for (long k = 1; k <= n; ++k) {
        RigaLetta l;
        const std::string& riga = r.ElencoOperazioni(k);
        if (riga.empty()) {
            errori.append(QStringLiteral("log slot %1 of the current practice is empty").arg(k));
            continue;
        }
        if (!leggi(riga, l).isEmpty())
            continue;
        if (!l.risposta && k < n)
            errori.append(QStringLiteral("log slot %1 was left without an answer").arg(k));
        esatte += l.risposta && l.giusta;
        if (k > 10 * (eser - 1)) {
            esatteEser += l.risposta && l.giusta;
            errateEser += l.risposta && !l.giusta;
            secondiEser += l.risposta ? l.secondi : 0;
        }
    }
    if (esatte != r.TotaleEsatte)
        errori.append(QStringLiteral("TotaleEsatte %1, but the log holds %2 right answers").arg(r.TotaleEsatte).arg(esatte));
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
    const QString nome = qs(p.registro.NomeAlunno);
    if (nome.contains(QChar::ReplacementCharacter))
        errori.append(QStringLiteral("the pupil's name \"%1\" holds a broken character").arg(nome));
    if (nome.toUcs4().size() > 15)
        errori.append(QStringLiteral("the pupil's name \"%1\" is longer than 15 characters").arg(nome));
    if (Finestra* inizio = p.finestra(QStringLiteral("FrmInizio")))
        if (in(inizio, "Frame2")->isHidden() && nome.isEmpty())
            errori.append(QStringLiteral("a range can be chosen with no name"));
    if (Finestra* attestato = p.finestra(QStringLiteral("FrmAttestato"))) {
        const QString mostrato = in<QLabel>(attestato, "lblNome")->text();
        // Once written with its capital initial, the name stays as it is at every further activation.
        if (!mostrato.isEmpty() && (mostrato != nome || FrmAttestato::nomeConIniziale(nome) != nome))
            errori.append(QStringLiteral("the certificate shows \"%1\"; the name is \"%2\" and would be written again as \"%3\"")
                              .arg(mostrato, nome, FrmAttestato::nomeConIniziale(nome)));
    }
}

void Controllore::esercizio(Programma& p, QStringList& errori)
{
    auto* f = qobject_cast<FrmOperativoMeno*>(p.finestra(QStringLiteral("FrmOperativoMeno")));
    if (!f)
        return;
    const Modulo1& r = p.registro;
    const bool giudicata = f->stato().giudicata;

    int pulsanti = 0;
    for (int i = 0; i < 5; ++i)
        if (QWidget* b = in(f, kAzioni[i]); b && !b->isHidden())
            pulsanti |= 1 << i;
    const bool tastierino = in(f, "fraTastierino")->isEnabled();
    const QString istruzione = in<QLabel>(f, "LblIstruzione")->text();
    const StatoFinestra* stato = nullptr;
    for (const StatoFinestra& s : kStati)
        if (s.pulsanti == pulsanti && s.tastierino == tastierino && istruzione == qs(*s.istruzione))
            stato = &s;
    if (!stato) {
        errori.append(QStringLiteral("exercise window in no state of its table: buttons %1, keypad %2, instruction \"%3\"")
                          .arg(pulsantiInParole(pulsanti), tastierino ? QStringLiteral("on") : QStringLiteral("off"), istruzione));
    } else {
        const long op = r.OperazioneN;
        const bool coerente = (pulsanti == Fine && op == 1) || (pulsanti == 0 && op >= 2) ||
                              (pulsanti & Verifica && !(pulsanti & ~Verifica)) ||
                              (pulsanti & Operazione && op <= 9) || (pulsanti & Esercizio && op == 10);
        if (!coerente)
            errori.append(QStringLiteral("exercise window shows \"%1\" at operation %2 of the exercise")
                              .arg(QLatin1String(stato->nome))
                              .arg(op));
        if (giudicata == tastierino)
            errori.append(QStringLiteral("keypad %1 while the operation is %2")
                              .arg(tastierino ? QStringLiteral("on") : QStringLiteral("off"),
                                   giudicata ? QStringLiteral("judged") : QStringLiteral("not judged")));
    }

    if (in<QLabel>(f, "Label1")->text() != qs(r.TestoModo))
        errori.append(QStringLiteral("mode line \"%1\", the mode chosen \"%2\"").arg(in<QLabel>(f, "Label1")->text(), qs(r.TestoModo)));
    const QString box = in<QLineEdit>(f, "TxtRisultato")->text();
    static const QRegularExpression cifre(QStringLiteral("^\\d{0,3}$"));
    if (!cifre.match(box).hasMatch())
        errori.append(QStringLiteral("answer box holds \"%1\"").arg(box));
    if (qs(r.Risposta) != box)
        errori.append(QStringLiteral("Risposta \"%1\" differs from the answer box \"%2\"").arg(qs(r.Risposta), box));

    if (!p.praticaIniziata || r.NumeroOperazione < 1 || r.NumeroOperazione > 40)
        return;
    const long eser = r.EsercizioN == 0 ? 4 : r.EsercizioN;
    if (in<QLabel>(f, "LblEsercizio")->text() != QString::number(eser) ||
        in<QLabel>(f, "LblOperazione")->text() != QString::number(long(r.OperazioneN)))
        errori.append(QStringLiteral("counters show exercise %1 operation %2, the record %3 and %4")
                          .arg(in<QLabel>(f, "LblEsercizio")->text(), in<QLabel>(f, "LblOperazione")->text())
                          .arg(eser)
                          .arg(long(r.OperazioneN)));
    for (int k = 1; k <= 10; ++k) {
        if (in(f, qPrintable(QStringLiteral("Image%1").arg(k)))->isHidden() == (k <= r.EsatteEsercizio))
            errori.append(QStringLiteral("smiling face %1 %2 with %3 right answers")
                              .arg(k)
                              .arg(k <= r.EsatteEsercizio ? QStringLiteral("hidden") : QStringLiteral("shown"))
                              .arg(long(r.EsatteEsercizio)));
        if (in(f, qPrintable(QStringLiteral("Image%1").arg(10 + k)))->isHidden() == (k <= r.ErrateEsercizio))
            errori.append(QStringLiteral("sad face %1 %2 with %3 wrong answers")
                              .arg(k)
                              .arg(k <= r.ErrateEsercizio ? QStringLiteral("hidden") : QStringLiteral("shown"))
                              .arg(r.ErrateEsercizio));
    }
    const long judged = r.EsatteEsercizio + r.ErrateEsercizio;
    if (judged != r.OperazioneN - (giudicata ? 0 : 1))
        errori.append(QStringLiteral("%1 answers counted at operation %2 (%3)")
                          .arg(judged)
                          .arg(long(r.OperazioneN))
                          .arg(giudicata ? QStringLiteral("judged") : QStringLiteral("not judged")));
    const long n = r.NumeroOperazione;
    const bool menu = n > 11 || (n == 11 && giudicata);
    for (const char* voce : {"mnuStampa", "mnuAttestato"})
        if (in<QAction>(f, voce)->isEnabled() != menu)
            errori.append(QStringLiteral("%1 %2 at operation %3").arg(QLatin1String(voce),
                                                                      menu ? QStringLiteral("off") : QStringLiteral("on")).arg(n));

    RigaLetta l;
    if (!leggi(r.ElencoOperazioni(n), l).isEmpty())
        return;
    const QString esito = in<QLabel>(f, "LblEsito")->text();
    const QString atteso = !giudicata ? QString() : l.giusta ? qs(kEsatto) : qs(kErrato);
    if (esito != atteso || l.risposta != giudicata)
        errori.append(QStringLiteral("verdict \"%1\" for the line \"%2\"").arg(esito, qs(r.ElencoOperazioni(n))));
    if (in<QLabel>(f, "LblNumero1")->text() != QString::number(l.numero1) ||
        in<QLabel>(f, "LblNumero2")->text() != QString::number(l.numero2))
        errori.append(QStringLiteral("numbers %1 and %2 on screen for the line \"%3\"")
                          .arg(in<QLabel>(f, "LblNumero1")->text(), in<QLabel>(f, "LblNumero2")->text(),
                               qs(r.ElencoOperazioni(n))));
    if (qs(r.RispostaEsatta) != QString::number(l.esatta))
        errori.append(QStringLiteral("RispostaEsatta %1 for the line \"%2\"").arg(qs(r.RispostaEsatta), qs(r.ElencoOperazioni(n))));
}

void Controllore::attestato(Programma& p, QStringList& errori)
{
    const Modulo1& r = p.registro;
    if (!r.Giudizio.empty() && r.Giudizio != giudizioDi(r.Voto))
        errori.append(QStringLiteral("Giudizio \"%1\" for the grade %2").arg(qs(r.Giudizio)).arg(r.Voto));
    Finestra* f = p.finestra(QStringLiteral("FrmAttestato"));
    if (!f)
        return;
    static const QRegularExpression perche(QStringLiteral("^Per aver dato (\\d+) risposte esatte su (\\d+)$"));
    const QString testoPerche = in<QLabel>(f, "lblPerche")->text();
    const QRegularExpressionMatch m = perche.match(testoPerche);
    if (!m.hasMatch()) {
        errori.append(QStringLiteral("certificate reason \"%1\"").arg(testoPerche));
        return;
    }
    const auto esatte = std::int16_t(m.captured(1).toInt());
    const long operazioni = m.captured(2).toLong();
    const QString giudizio = in<QLabel>(f, "lblRapporto")->text();
    if (giudizio != qs(giudizioDi(votoDi(esatte, operazioni))))
        errori.append(QStringLiteral("certificate grade \"%1\" for %2 right answers out of %3").arg(giudizio).arg(esatte).arg(operazioni));
    auto* stampa = in<QAbstractButton>(f, "Command2");
    const QString nonStampabile = QStringLiteral("ATTESTATO NON STAMPABILE");
    if (giudizio == QLatin1String(kNonClassificato) && stampa->isEnabled())
        errori.append(QStringLiteral("an unclassified certificate can be printed"));
    if (stampa->isEnabled() == (stampa->text() == nonStampabile))
        errori.append(QStringLiteral("print button \"%1\" is %2").arg(stampa->text(), stampa->isEnabled() ? "on" : "off"));
    for (const char* nome : {"Command2", "Command1", "CmdFine"})
        if (in(f, nome)->isHidden())
            errori.append(QStringLiteral("certificate button %1 hidden").arg(QLatin1String(nome)));
    if (p.stampanti.ultimo.immagini && !p.stampanti.ultimo.pulsantiNellImmagine.isEmpty())
        errori.append(QStringLiteral("the printed certificate shows %1").arg(p.stampanti.ultimo.pulsantiNellImmagine.join(", ")));
    if (m_opzioni.resocontiAggiornati && (esatte != r.TotaleEsatte || operazioni != r.NumeroOperazione))
        errori.append(QStringLiteral("open certificate shows %1 of %2, the practice is at %3 of %4")
                          .arg(esatte).arg(operazioni).arg(r.TotaleEsatte).arg(long(r.NumeroOperazione)));
}

void Controllore::riepilogo(Programma& p, QStringList& errori)
{
    auto* f = qobject_cast<FrmStampa*>(p.finestra(QStringLiteral("FrmStampa")));
    if (!f || FrmStampa::cercaFontPassoFisso(p.stampanti.fonts).isEmpty())
        return;
    // What the print-out would print now, on a printer that neither fails nor speaks.
    Modulo1& r = p.registro;
    const VarIntero indice = r.Indice;
    const Documento ultimo = p.stampanti.ultimo;
    const long documenti = p.stampanti.documenti;
    p.stampanti.quieta = true;
    f->stampa();
    p.stampanti.quieta = false;
    const QStringList stampate = p.stampanti.ultimo.righe;
    p.stampanti.ultimo = ultimo;
    p.stampanti.documenti = documenti;
    r.Indice = indice;

    const long righe = stampate.size() - 5; // the heading first, the four times last
    for (int k = 1; k <= 40; ++k) {
        const QString mostrata = in<QLabel>(f, qPrintable(QStringLiteral("LblOp%1").arg(k)))->text();
        const QString stampata = k <= righe ? stampate.at(k) : QString();
        if (mostrata != stampata) {
            errori.append(QStringLiteral("open review shows \"%1\" in line %2, the print-out \"%3\"").arg(mostrata).arg(k).arg(stampata));
            break;
        }
    }
    static const QRegularExpression tempoStampato(QStringLiteral("^Eser\\. n\\.\\d: Tempo tot\\. (.*) secondi$"));
    for (int k = 1; k <= 4; ++k) {
        const QString mostrato = in<QLabel>(f, qPrintable(QStringLiteral("Label%1").arg(k)))->text();
        const QString stampato = tempoStampato.match(stampate.value(righe + k)).captured(1);
        if (mostrato != QStringLiteral("Tempo totale:    ") + stampato + QStringLiteral(" sec."))
            errori.append(QStringLiteral("open review shows \"%1\" for exercise %2, the print-out \"%3\"").arg(mostrato).arg(k).arg(stampato));
    }
}

void Controllore::finestre(Programma& p, QStringList& errori)
{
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
        bool avanti = flag.testFlag(Qt::WindowCloseButtonHint) && !flag.testFlag(Qt::FramelessWindowHint);
        for (QAbstractButton* b : f->findChildren<QAbstractButton*>())
            avanti |= b->isVisible() && b->isEnabled();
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
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Finestra*>(w); f && f->isVisible() && p.finestra(f->objectName()) != f)
            estranee.append(f->objectName());
    estranee.sort();
    for (const QString& nome : estranee)
        errori.append(QStringLiteral("%1 is on screen but no longer loaded").arg(nome));
}

} // namespace numerella::casuale
