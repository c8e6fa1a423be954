/*
 * Turns one question of a practice into state held in Modulo1 and StatoOperativo. livello picks
 * the two addends, either from a review fact or by drawing from the range's recipe. visualizza
 * then fixes the shape, the expected answer and the operation's line, and reopens the question for
 * judging. verifica judges one answer against RispostaEsatta and updates the counts, the times and
 * the same line, and it marks the end of an exercise or practice. rispostaFinePratica clears every
 * line when the pupil answers No at the end.
 */
#include "core/Drill.h"

#include "core/Scelte.h"

#include <cmath>

namespace numerella {

namespace {

constexpr double kSecondiAlGiorno = 86400.0;

// floor(n * r) + base for the next random value r.
long pesca(FonteCasuale& caso, int n, int base)
{
    // A value r in [0, 1) gives a number from base to base+n-1; for example, n=10, base=1, r=0.37
    // gives floor(3.7)+1 = 4.
    return long(std::floor(double(n) * double(caso.prossimo()))) + base;
}

std::string spazioPer(long numero)
{
    // Pads numbers below 10 with one space so the columns line up: 7 becomes " 7" and 12 stays
    // "12".
    return numero < 10 ? " " : "";
}

// Length in characters of a UTF-8 text.
std::size_t caratteri(const std::string& s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

void livello(Modulo1& r, ContestoDrill& c, const Fatto* ripasso)
{
    // Reseeds from the clock on every question; a review fact's addends are then used as they are,
    // with no check of the sum.
    c.caso.semina(c.orologio.secondi());
    if (ripasso) {
        r.Addendo1 = ripasso->primo;
        r.Addendo2 = ripasso->secondo;
    } else if (const Fascia* fascia = fasciaDi(r.Fascia)) {
        const Ricetta* x = &fascia->ricetta;
        // Rejection loop: it draws both addends again until their sum falls within [minima,
        // massima]. When risemina is set, it reseeds before each try.
        for (;;) {
            if (x->risemina)
                c.caso.semina(c.orologio.secondi());
            r.Addendo1 = pesca(c.caso, x->n1, x->base1);
            r.Addendo2 = pesca(c.caso, x->n2, x->base2);
            const long somma = r.Addendo1 + r.Addendo2;
            if (somma >= x->minima && somma <= x->massima)
                break;
        }
    }
    r.Spazio1 = spazioPer(r.Addendo1);
    r.Spazio2 = spazioPer(r.Addendo2);
}

Domanda visualizza(Modulo1& r, StatoOperativo& s, ContestoDrill& c, int forma)
{
    Domanda d;
    const long formaMin = r.FormaMin;
    const long formaMax = r.FormaMax;
    // A shape from 1 to 3 from the caller wins. Otherwise the shape is drawn evenly in [FormaMin,
    // FormaMax]; with 1..3 and r=0.5, floor(1.5)=1 gives shape 2.
    if (forma >= 1 && forma <= 3)
        r.Forma = std::int16_t(forma);
    else
        r.Forma =
            std::int16_t(formaMin + long(std::floor(double(c.caso.prossimo()) * double(formaMax - formaMin + 1))));

    const long a1 = r.Addendo1;
    const long a2 = r.Addendo2;
    const long somma = a1 + a2;
    std::string riga;
    switch (r.Forma) {
    case 1: // a1 + a2 = [ ]
        d.numero1 = testo(a1);
        d.numero2 = testo(a2);
        // Somma holds the expected answer: the sum in shape 1, the missing addend a2 in shapes 2
        // and 3 (7, 5 in shape 2: " ? +  7 = 12", answer 5).
        r.Somma = std::int16_t(somma);
        d.colonnaNumero1 = Colonna::Sinistra;
        d.colonnaNumero2 = Colonna::Centrale;
        d.colonnaRisultato = Colonna::Destra;
        riga = r.Spazio1 + testo(a1) + " + " + r.Spazio2 + testo(a2) + " =  ?";
        break;
    case 2: // [ ] + a1 = sum
    case 3: // a1 + [ ] = sum
        d.numero1 = testo(a1);
        d.numero2 = testo(somma);
        r.Somma = std::int16_t(a2);
        r.SpazioSomma = spazioPer(somma);
        if (r.Forma == 2) {
            d.colonnaRisultato = Colonna::Sinistra;
            d.colonnaNumero1 = Colonna::Centrale;
            riga = " ? + " + r.Spazio1 + testo(a1) + " = " + r.SpazioSomma + testo(somma);
        } else {
            d.colonnaNumero1 = Colonna::Sinistra;
            d.colonnaRisultato = Colonna::Centrale;
            riga = r.Spazio1 + testo(a1) + " +  ? = " + r.SpazioSomma + testo(somma);
        }
        d.colonnaNumero2 = Colonna::Destra;
        break;
    default: // no mode gives another shape: the question on screen stays as it was
        break;
    }
    // The answer and the list line are only written for a drawn shape; any other shape leaves
    // those of the previous question.
    if (r.Forma >= 1 && r.Forma <= 3) {
        d.disegnata = true;
        r.RispostaEsatta = testo(r.Somma);
        r.ElencoOperazioni(r.NumeroOperazione) = riga;
    }
    // The answer box is emptied for the new question.
    r.Risposta.clear();
    // Reopens judging, so verifica counts exactly one answer for this question.
    s.giudicata = false;
    r.TempoInizio = c.orologio.secondi();
    return d;
}

Verdetto verifica(Modulo1& r, StatoOperativo& s, const std::string& testoRisposta, ContestoDrill& c)
{
    Verdetto v;
    // An operation is judged once: pressing Enter again must not count the same answer twice.
    if (s.giudicata)
        return v;
    s.giudicata = true;
    v.giudicata = true;

    // Compares r.Risposta as text; testoRisposta only goes into the list line.
    v.esatta = r.Risposta == r.RispostaEsatta;
    if (v.esatta) {
        c.suono.riproduci(c.cartellaProgramma + "/positivo.wav");
        v.esito = kEsatto;
        r.EsatteEsercizio = r.EsatteEsercizio + 1;
        r.TotaleEsatte = std::int16_t(r.TotaleEsatte + 1);
        s.MarcaErrore = " ";
        const long k = r.EsatteEsercizio;
        // Image index: the k-th correct answer gives k, the k-th wrong one gives
        // kOperazioniPerEsercizio + k, and anything out of range gives 0.
        v.immagine = (k >= 1 && k <= kOperazioniPerEsercizio) ? int(k) : 0;
    } else {
        v.esito = kErrato;
        r.ErrateEsercizio = std::int16_t(r.ErrateEsercizio + 1);
        s.MarcaErrore = "*";
        const long k = r.ErrateEsercizio;
        v.immagine = (k >= 1 && k <= kOperazioniPerEsercizio) ? int(kOperazioniPerEsercizio + k) : 0;
    }

    v.fineEsercizio = r.OperazioneN == kOperazioniPerEsercizio;
    v.istruzione = v.fineEsercizio ? kIstruzioneNuovoEsercizio : kIstruzioneNuovaOperazione;

    r.TempoFine = c.orologio.secondi();
    // Example across midnight: shown at 86399.5 and answered at 1.0 gives -86398.5 + 86400 = 1.5
    // s, so TempoParziale is 1 and millisecondi is 1500.
    double trascorsi = double(r.TempoFine.valore()) - double(r.TempoInizio.valore());
    // The clock starts again at midnight: a question shown before it and answered after it.
    if (trascorsi < 0)
        trascorsi += kSecondiAlGiorno;
    r.TempoParziale = long(std::floor(trascorsi));
    s.millisecondi = long(std::llround(trascorsi * 1000.0));
    r.TestoTempoParziale = Str(r.TempoParziale);
    VarIntero& tempoEsercizio = r.TempoEsercizio(r.EsercizioN);
    tempoEsercizio = tempoEsercizio + r.TempoParziale;
    r.TestoTempoEsercizio(r.EsercizioN) = Str(tempoEsercizio);
    // The times shown are capped at their constants, while the stored totals keep the full values.
    v.tempoParziale =
        r.TempoParziale <= kSecondiOperazioneMostrati ? r.TestoTempoParziale : testo(kSecondiOperazioneMostrati);
    v.tempoTotale = tempoEsercizio <= kSecondiEsercizioMostrati ? r.TestoTempoEsercizio(r.EsercizioN)
                                                                : testo(kSecondiEsercizioMostrati);

    // Pads the answer so the pad plus the answer takes four characters. An answer of more than
    // three characters also keeps the previous pad.
    switch (caratteri(testoRisposta)) {
    case 1:
        r.SpazioRisposta = "   ";
        break;
    case 2:
        r.SpazioRisposta = "  ";
        break;
    case 3:
        r.SpazioRisposta = " ";
        break;
    default: // an empty box keeps the pad of the previous check
        break;
    }
    r.SpazioTempo = r.TempoParziale < 10 ? " " : "";
    r.ElencoOperazioni(r.NumeroOperazione) +=
        r.SpazioRisposta + "(" + testoRisposta + ")" + s.MarcaErrore + r.SpazioTempo + r.TestoTempoParziale + " Tp";

    v.abilitaMenu = resocontiDisponibili(r.NumeroOperazione);
    // On the practice's last operation, it resets the exercise counter and builds the question
    // asking whether to show the operations.
    if (r.NumeroOperazione == kOperazioniPerPratica) {
        v.finePratica = true;
        r.EsercizioN = 0;
        const std::string a_capo(1, char(kTastoInvio));
        v.messaggio = "Hai eseguito 4 esercizi.      " + a_capo + a_capo + "Vuoi visualizzare le operazioni eseguite?" +
                      a_capo + "(Se rispondi NO l'esercizio sar\u00e0 perso)";
        v.titolo = "FINE ESERCITAZIONE";
    }
    return v;
}

bool rispostaFinePratica(Modulo1& r, int risposta)
{
    if (risposta != kRispostaNo)
        return false;
    for (long k = 1; k <= kOperazioniPerPratica; ++k)
        r.ElencoOperazioni(k).clear();
    return true;
}

} // namespace numerella
