#pragma once
// The practice: the one writer of the practice record. The windows read the record and change it only
// through these functions, which keep its rules (an answer is judged once, the log has forty lines, a
// finished practice starts again), and whoever listens is told of the moments of a practice.
#include "core/Drill.h"
#include "core/Modulo1.h"
#include "core/Osservatore.h"
#include "core/Ripasso.h"
#include "core/Scelte.h"

#include <optional>
#include <string>
#include <vector>

namespace numerella {

class Pratica
{
public:
    // The record lives as long as the practice object, and is written by nothing else.
    Pratica(Modulo1& scheda, ContestoDrill contesto);
    Pratica(const Pratica&) = delete;
    Pratica& operator=(const Pratica&) = delete;

    const Modulo1& scheda() const { return m_r; }

    void aggiungiOsservatore(OsservatorePratica& osservatore);
    void rimuoviOsservatore(OsservatorePratica& osservatore);

    // ---- The choices of the start window ----
    void impostaNome(const std::string& nome);
    // NumeroMin, NumeroMax and Fascia of the range.
    void scegliFascia(const Fascia& fascia);
    // FormaMin, FormaMax and the mode's caption.
    void scegliModo(const Modo& modo);
    // ColoreTema: the accent colour packed as r + 256 g + 65536 b.
    void scegliColoreTema(long accento);

    // ---- The exercise ----
    // A new practice: a practice left with answers is told unfinished first. Returns the range line.
    std::string inizia();
    // The counters of a restart, which the next exercise brings to 1.
    void preparaRipartenza();
    void nuovoEsercizio();
    void prossimaOperazione();
    // Draws the next pair and builds its question; annuncia false for a question that is drawn over at once.
    Domanda nuovaDomanda(bool annuncia = true);
    // The answer typed so far.
    void scriviRisposta(const std::string& risposta);
    // Judges the answer once (the answer box's text is testoRisposta); at the fortieth, the practice is told
    // finished and the end-of-practice question is told as shown.
    Verdetto verifica(const std::string& testoRisposta);
    // The pupil's answer to the end-of-practice question; true when a new practice must start.
    bool rispostaFinePratica(int risposta);
    // Finished and reviewed: a further exercise starts a new practice.
    bool conclusa() const;

    // ---- The review and the certificate ----
    // "ESCI" of the review: the texts of the four exercise times are forgotten.
    void dimenticaTempiMostrati();
    struct Valutazione
    {
        int voto = 0;
        std::string giudizio;
    };
    // The grade of the practice as it stands (Voto and Giudizio), told as shown on the certificate.
    Valutazione valuta();

    // ---- The end of the session ----
    // The program ends: a practice with answers, neither finished nor told, is told unfinished.
    void termina();

    // The copy of the practice as it stands.
    Resoconto resoconto() const;

    // ---- The review of facts ----
    // Turns the review on with the pupil's plan: from the next question on, part of the operations bring back
    // the plan's facts and the facts missed in the practice (with an empty plan, only the missed ones). A
    // plan given again replaces the facts and keeps the share already spent in the practice.
    void impostaRipasso(PianoRipasso piano);
    // Turns the review off (the option is off, or another pupil's name is typed before a new plan): the next
    // questions are drawn by the recipe alone.
    void togliRipasso();
    // The review's plan, when the review is on.
    const PianoRipasso* pianoRipasso() const;
    // The question on screen was brought back by the review.
    bool domandaDaRipasso() const { return m_stato.ripasso; }

private:
    void diIncompiuta();
    // The practice in progress, writable: a copy already told is never changed, so it is copied first.
    Resoconto& inCorso();
    // The copy to tell: the totals of the practice in progress filled in, and from then on the listeners'.
    ResocontoCondiviso daDire();
    void compila(Resoconto& c) const;

    Modulo1& m_r;
    ContestoDrill m_contesto;
    StatoOperativo m_stato;
    std::vector<OsservatorePratica*> m_osservatori;
    // The practice in progress, kept as the copy the listeners will be told (its judged operations, the
    // name, range and mode of the last answer); whether it has been told finished or unfinished; whether
    // the listeners hold it (then it is copied before the next change).
    std::shared_ptr<Resoconto> m_inCorso = std::make_shared<Resoconto>();
    bool m_detta = false;
    bool m_condiviso = false;
    std::optional<Ripasso> m_ripasso;
};

} // namespace numerella
