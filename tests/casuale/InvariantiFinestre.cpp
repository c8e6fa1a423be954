// The checks of the windows: the exercise window against its state table and its log line, the
// certificate against its own counts, the open review against the print-out.
#include "Invarianti.h"

#include "Programma.h"
#include "RigaLog.h"
#include "core/Drill.h"
#include "core/Valutazione.h"
#include "platform/Finestra.h"
#include "platform/FoglioOperazioni.h"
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

// Each value is 1 << i for the button named at index i of kAzioni, e.g. Esercizio is 4 = 1 << 2
// and stands for "CmdEsercizio".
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
// A state is recognised by all three columns together: the buttons shown, the keypad and the
// instruction text.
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

// Turns a set of button bits into names, e.g. 5 gives "{CmdVerifica, CmdEsercizio}".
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

// The window is matched to a row of kStati, checked against OperazioneN and the judged flag, and
// then compared field by field with the record and with the current slot's log line.
void Controllore::esercizio(Programma& p, QStringList& errori)
{
    auto* f = qobject_cast<FrmOperativoMeno*>(p.finestra(QStringLiteral("FrmOperativoMeno")));
    if (!f)
        return;
    const Modulo1& r = p.scheda;
    const bool giudicata = f->giudicata();

    int pulsanti = 0;
    // A button that cannot be found counts as hidden.
    for (int i = 0; i < 5; ++i)
        if (QWidget* b = in(f, kAzioni[i]); b && !b->isHidden())
            pulsanti |= 1 << i;
    const bool tastierino = in(f, "fraTastierino")->isEnabled();
    const QString istruzione = in<QLabel>(f, "LblIstruzione")->text();
    const StatoFinestra* stato = nullptr;
    // When several rows match, the last one is kept.
    for (const StatoFinestra& s : kStati)
        if (s.pulsanti == pulsanti && s.tastierino == tastierino && istruzione == qs(*s.istruzione))
            stato = &s;
    if (!stato) {
        errori.append(
            QStringLiteral("exercise window in no state of its table: buttons %1, keypad %2, instruction \"%3\"")
                .arg(pulsantiInParole(pulsanti), tastierino ? QStringLiteral("on") : QStringLiteral("off"),
                     istruzione));
    } else {
        const long op = r.OperazioneN;
        // The buttons have to suit the operation: Fine alone only at operation 1, none only from
        // operation 2 on, Operazione only up to operation 9 and Esercizio only at operation 10;
        // Verifica alone suits any operation.
        const bool coerente = (pulsanti == Fine && op == 1) || (pulsanti == 0 && op >= 2) ||
                              (pulsanti & Verifica && !(pulsanti & ~Verifica)) || (pulsanti & Operazione && op <= 9) ||
                              (pulsanti & Esercizio && op == 10);
        if (!coerente)
            errori.append(QStringLiteral("exercise window shows \"%1\" at operation %2 of the exercise")
                              .arg(QLatin1String(stato->nome))
                              .arg(op));
        // The keypad must be on exactly while the operation is not yet judged.
        if (giudicata == tastierino)
            errori.append(QStringLiteral("keypad %1 while the operation is %2")
                              .arg(tastierino ? QStringLiteral("on") : QStringLiteral("off"),
                                   giudicata ? QStringLiteral("judged") : QStringLiteral("not judged")));
    }

    if (in<QLabel>(f, "Label1")->text() != qs(r.TestoModo))
        errori.append(QStringLiteral("mode line \"%1\", the mode chosen \"%2\"")
                          .arg(in<QLabel>(f, "Label1")->text(), qs(r.TestoModo)));
    const QString box = in<QLineEdit>(f, "TxtRisultato")->text();
    // The answer box may hold only zero to three digits and has to match Risposta.
    static const QRegularExpression cifre(QStringLiteral("^\\d{0,3}$"));
    if (!cifre.match(box).hasMatch())
        errori.append(QStringLiteral("answer box holds \"%1\"").arg(box));
    if (qs(r.Risposta) != box)
        errori.append(QStringLiteral("Risposta \"%1\" differs from the answer box \"%2\"").arg(qs(r.Risposta), box));

    // The counter checks below need a started practice and an operation number inside the
    // practice.
    if (!p.praticaIniziata || r.NumeroOperazione < 1 || r.NumeroOperazione > kOperazioniPerPratica)
        return;
    const long eser = r.EsercizioN == 0 ? 4 : r.EsercizioN;
    if (in<QLabel>(f, "LblEsercizio")->text() != QString::number(eser) ||
        in<QLabel>(f, "LblOperazione")->text() != QString::number(long(r.OperazioneN)))
        errori.append(QStringLiteral("counters show exercise %1 operation %2, the record %3 and %4")
                          .arg(in<QLabel>(f, "LblEsercizio")->text(), in<QLabel>(f, "LblOperazione")->text())
                          .arg(eser)
                          .arg(long(r.OperazioneN)));
    for (int k = 1; k <= 10; ++k) {
        // Image1 to Image10 are the smiling faces and Image11 to Image20 the sad ones; face k is
        // shown only when k is within the count, e.g. 3 right answers show Image1 to Image3.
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
    // The judged answers count every earlier operation, plus the current one once judged; e.g. at
    // OperazioneN 4 there are 3 before the verdict and 4 after it.
    if (judged != r.OperazioneN - (giudicata ? 0 : 1))
        errori.append(QStringLiteral("%1 answers counted at operation %2 (%3)")
                          .arg(judged)
                          .arg(long(r.OperazioneN))
                          .arg(giudicata ? QStringLiteral("judged") : QStringLiteral("not judged")));
    const long n = r.NumeroOperazione;
    // Printing and the certificate are offered once operation 11 is judged, e.g. off at operation
    // 11 before the check and on after it.
    const bool menu = n > 11 || (n == 11 && giudicata);
    for (const char* voce : {"mnuStampa", "mnuAttestato"})
        if (in<QAction>(f, voce)->isEnabled() != menu)
            errori.append(QStringLiteral("%1 %2 at operation %3")
                              .arg(QLatin1String(voce), menu ? QStringLiteral("off") : QStringLiteral("on"))
                              .arg(n));

    RigaLetta l;
    // A line that does not parse was already reported by scheda, so the comparisons that need its
    // fields are skipped.
    if (!leggiRiga(r.ElencoOperazioni(n), l).isEmpty())
        return;
    const QString esito = in<QLabel>(f, "LblEsito")->text();
    // The verdict is empty until the operation is judged, then kEsatto or kErrato as the line
    // says, and the line has to hold an answer exactly when the window is judged.
    const QString atteso = !giudicata ? QString() : l.giusta ? qs(kEsatto) : qs(kErrato);
    if (esito != atteso || l.risposta != giudicata)
        errori.append(QStringLiteral("verdict \"%1\" for the line \"%2\"").arg(esito, qs(r.ElencoOperazioni(n))));
    if (in<QLabel>(f, "LblNumero1")->text() != QString::number(l.numero1) ||
        in<QLabel>(f, "LblNumero2")->text() != QString::number(l.numero2))
        errori.append(QStringLiteral("numbers %1 and %2 on screen for the line \"%3\"")
                          .arg(in<QLabel>(f, "LblNumero1")->text(), in<QLabel>(f, "LblNumero2")->text(),
                               qs(r.ElencoOperazioni(n))));
    if (qs(r.RispostaEsatta) != QString::number(l.esatta))
        errori.append(QStringLiteral("RispostaEsatta %1 for the line \"%2\"")
                          .arg(qs(r.RispostaEsatta), qs(r.ElencoOperazioni(n))));
}

void Controllore::attestato(Programma& p, QStringList& errori)
{
    const Modulo1& r = p.scheda;
    // A stored judgment has to be the one giudizioDi gives for the stored grade.
    if (!r.Giudizio.empty() && r.Giudizio != giudizioDi(r.Voto))
        errori.append(QStringLiteral("Giudizio \"%1\" for the grade %2").arg(qs(r.Giudizio)).arg(r.Voto));
    Finestra* f = p.finestra(QStringLiteral("FrmAttestato"));
    if (!f)
        return;
    // Without a reason of this form the counts cannot be read, so the rest of the certificate
    // check is skipped.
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
    // The grade shown is worked out again from the counts the label shows, not from the record.
    if (giudizio != qs(giudizioDi(votoDi(esatte, operazioni))))
        errori.append(QStringLiteral("certificate grade \"%1\" for %2 right answers out of %3")
                          .arg(giudizio)
                          .arg(esatte)
                          .arg(operazioni));
    auto* stampa = in<QAbstractButton>(f, "Command2");
    const QString nonStampabile = QStringLiteral("ATTESTATO NON STAMPABILE");
    if (giudizio == QLatin1String(kNonClassificato) && stampa->isEnabled())
        errori.append(QStringLiteral("an unclassified certificate can be printed"));
    // The print button must be enabled exactly when its text is not the not-printable notice.
    if (stampa->isEnabled() == (stampa->text() == nonStampabile))
        errori.append(
            QStringLiteral("print button \"%1\" is %2").arg(stampa->text(), stampa->isEnabled() ? "on" : "off"));
    for (const char* nome : {"Command2", "Command1", "CmdFine"})
        if (in(f, nome)->isHidden())
            errori.append(QStringLiteral("certificate button %1 hidden").arg(QLatin1String(nome)));
    // Any button visible in a printed window image counts as a fault, whatever the window.
    if (p.stampanti.ultimo.immagini && !p.stampanti.ultimo.pulsantiNellImmagine.isEmpty())
        errori.append(
            QStringLiteral("the printed certificate shows %1").arg(p.stampanti.ultimo.pulsantiNellImmagine.join(", ")));
    // The strict option wants the counts to equal the record's; the practice option only rejects
    // counts beyond it, since an open certificate may lag behind.
    const bool diversi = esatte != r.TotaleEsatte || operazioni != r.NumeroOperazione;
    const bool passati = esatte > r.TotaleEsatte || operazioni > r.NumeroOperazione;
    if ((m_opzioni.resocontiComeLaStampa && diversi) || (m_opzioni.resocontiDellaPratica && passati))
        errori.append(QStringLiteral("open certificate shows %1 of %2, the practice is at %3 of %4")
                          .arg(esatte)
                          .arg(operazioni)
                          .arg(r.TotaleEsatte)
                          .arg(long(r.NumeroOperazione)));
}

void Controllore::riepilogo(Programma& p, QStringList& errori)
{
    Finestra* f = p.finestra(QStringLiteral("FrmStampa"));
    if (!f)
        return;
    for (int k = 1; k <= kOperazioniPerPratica; ++k) {
        const std::string mostrata = in<QLabel>(f, qPrintable(QStringLiteral("LblOp%1").arg(k)))->text().toStdString();
        const std::string& ora = p.scheda.ElencoOperazioni(k);
        // Each shown line has to be the start of the line logged now in that slot; the loop stops
        // at the first mismatch, so one fault is reported per check.
        if (ora.compare(0, mostrata.size(), mostrata) != 0) {
            errori.append(QStringLiteral("open review shows \"%1\" in line %2, a line of another practice (now \"%3\")")
                              .arg(qs(mostrata))
                              .arg(k)
                              .arg(qs(ora)));
            break;
        }
    }
}

void Controllore::riepilogoComeLaStampa(Programma& p, QStringList& errori)
{
    auto* f = qobject_cast<FrmStampa*>(p.finestra(QStringLiteral("FrmStampa")));
    // With no fixed-pitch font among those drawn, fontPassoFisso gives an empty result and this
    // check is skipped.
    if (!f || fontPassoFisso(p.stampanti.fonts).isEmpty())
        return;
    // What the print-out would print now, on a printer that neither fails nor speaks.
    const Documento ultimo = p.stampanti.ultimo;
    const long documenti = p.stampanti.documenti;
    // In quiet mode fineDocumento never fails, shows nothing and draws no random number.
    p.stampanti.quieta = true;
    f->stampa();
    p.stampanti.quieta = false;
    const QStringList stampate = p.stampanti.ultimo.righe;
    p.stampanti.ultimo = ultimo;
    p.stampanti.documenti = documenti;

    // E.g. 45 printed lines give 40 operation lines at indexes 1 to 40, after the heading at 0 and
    // before the four times.
    const long righe = stampate.size() - 5; // the heading first, the four times last
    for (int k = 1; k <= kOperazioniPerPratica; ++k) {
        const QString mostrata = in<QLabel>(f, qPrintable(QStringLiteral("LblOp%1").arg(k)))->text();
        // Slots past the printed operation lines have to show an empty label.
        const QString stampata = k <= righe ? stampate.at(k) : QString();
        if (mostrata != stampata) {
            errori.append(QStringLiteral("open review shows \"%1\" in line %2, the print-out \"%3\"")
                              .arg(mostrata)
                              .arg(k)
                              .arg(stampata));
            break;
        }
    }
    static const QRegularExpression tempoStampato(QStringLiteral("^Eser\\. n\\.\\d: Tempo tot\\. (.*) secondi$"));
    for (int k = 1; k <= 4; ++k) {
        const QString mostrato = in<QLabel>(f, qPrintable(QStringLiteral("Label%1").arg(k)))->text();
        // QStringList::value gives an empty string past the end, and a line that does not match
        // captures nothing, so the label is then compared with an empty time.
        const QString stampato = tempoStampato.match(stampate.value(righe + k)).captured(1);
        if (mostrato != QStringLiteral("Tempo totale:    ") + stampato + QStringLiteral(" sec."))
            errori.append(QStringLiteral("open review shows \"%1\" for exercise %2, the print-out \"%3\"")
                              .arg(mostrato)
                              .arg(k)
                              .arg(stampato));
    }
}

} // namespace numerella::casuale
