#pragma once
// What must hold after every event, whatever the pupil did: the practice record within its ranges and in
// step with its log, every log line of the documented form, the exercise window in one row of its state
// table, the certificate's grade agreeing with its counts, no window loaded and out of sight, and none
// left without a way forward.
#include "core/Modulo1.h"

#include <QHash>
#include <QStringList>
#include <string>

namespace numerella::casuale {

class Programma;

struct OpzioniControllo
{
    // Open reports show the practice in progress: no line of the review and no count of the certificate
    // belongs to an earlier practice (within one practice the review keeps what it showed when it opened,
    // so a shown line is the start of the line logged now, and the certificate's counts can only be lower).
    bool resocontiDellaPratica = false;
    // Stricter: the open review shows exactly what the print-out would print now, and the open certificate
    // the record's counts. Within one practice this asks the review to follow every answer.
    bool resocontiComeLaStampa = false;
    // The results register on: after every event, each practice told so far is in its store once
    // (ControlloRegistro.h).
    bool registro = false;
    // With the register, the review of facts on: each pupil's facts are read when the name is accepted, and
    // every fact not yet fluent is due (the review's day is a month ahead).
    bool ripasso = false;
};

// Whether the check of open reports against the practice in progress is switched off (it is on: the review
// follows the practice and the certificate of an ended practice is closed).
inline constexpr bool kSospesoControlloResoconti = false;

class Controllore
{
public:
    explicit Controllore(OpzioniControllo opzioni = {}) : m_opzioni(opzioni) {}

    // Every fault found, in words; empty when all holds.
    QStringList controlla(Programma& p);

    // The practice record as text, for comparing it before and after an event. The grade, which the
    // certificate works out through the practice each time it shows it, is left out.
    static std::string fotografia(const Modulo1& r);

    // A fault in an operation line of log slot `slot`, in words; empty when the line is empty, a question
    // half, or a question with one answer half of the documented form.
    static QString controllaRiga(const std::string& riga);

private:
    void scheda(Programma& p, QStringList& errori);
    void nome(Programma& p, QStringList& errori);
    void esercizio(Programma& p, QStringList& errori);
    void attestato(Programma& p, QStringList& errori);
    void riepilogo(Programma& p, QStringList& errori);
    void riepilogoComeLaStampa(Programma& p, QStringList& errori);
    void finestre(Programma& p, QStringList& errori);

    OpzioniControllo m_opzioni;
    QHash<int, std::string> m_righeValide; // the last valid line seen in each slot: checked only when it changes
};

} // namespace numerella::casuale
