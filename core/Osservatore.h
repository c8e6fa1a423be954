#pragma once
// The moments of a practice that others outside the windows need (the results register, the voice), told
// by the practice's one writer to whoever listens. Plain C++: listeners live in the platform layer.
#include "core/Modulo1.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace numerella {

// One operation as it was answered: the numbers on screen, the shape, the answers and the log line.
struct OperazioneSvolta
{
    int numero = 0;     // slot 1 to 40
    long primo = 0;     // Addendo1
    long secondo = 0;   // Addendo2
    int forma = 0;      // 1: a + b = ?   2: ? + a = s   3: a + ? = s
    std::string attesa; // RispostaEsatta
    std::string data;   // the answer as typed (the answer box's text)
    bool esatta = false;
    long secondi = 0; // TempoParziale
    std::string riga; // the log line, exactly as the review window shows it

    // The question was brought back by the review of facts, not drawn by the range's recipe.
    bool ripasso = false;
    // The answer's time as measured, to the millisecond (secondi floors it).
    long millisecondi = 0;

    friend bool operator==(const OperazioneSvolta&, const OperazioneSvolta&) = default;
};

// A copy of one practice, handed to listeners when it ends; it owns everything it holds.
struct Resoconto
{
    std::string nome;      // NomeAlunno as typed
    long fascia = 0;       // range code 1 to 6
    std::string modo;      // the mode as the start window's list names it ("Calcolo della somma")
    bool completa = false; // its fortieth answer judged
    int risposte = 0;      // operations judged at least once
    int esatte = 0;        // TotaleEsatte
    int voto = 0;          // as the certificate would show it
    std::string giudizio;
    std::array<long, 4> tempi{};              // the four exercise times, in seconds (0 for one not reached)
    std::vector<OperazioneSvolta> operazioni; // in order of their slot, only those judged

    friend bool operator==(const Resoconto&, const Resoconto&) = default;
};

// How a practice's copy is handed over: listeners may keep it as long as they like (on any thread); the
// practice never changes it once told.
using ResocontoCondiviso = std::shared_ptr<const Resoconto>;

class OsservatorePratica
{
public:
    virtual ~OsservatorePratica() = default;
    // The pupil's name has been accepted at the start window (NomeAlunno, as typed); told again when the
    // same name is accepted again.
    virtual void nomeScelto(const std::string& /*nome*/) {}
    // A new practice begins: the one before it, if it had answers, has been told; its first question is to come.
    virtual void praticaIniziata() {}
    // A question is on screen: Addendo1, Addendo2, Forma, Somma and NumeroOperazione describe it.
    virtual void domandaMostrata(const Modulo1&) {}
    // An answer has just been judged (once per operation); esito is the verdict word shown on screen.
    virtual void rispostaGiudicata(const Modulo1&, bool /*esatta*/, const std::string& /*esito*/) {}
    // The judged answer has been added to the practice in progress: `inCorso` is its copy as it stands (the
    // totals filled in, the operation just judged last), valid only during the call.
    virtual void rispostaRegistrata(const Resoconto& /*inCorso*/) {}
    // The fortieth answer of a practice has been judged, before the end-of-practice question is asked.
    virtual void praticaFinita(const ResocontoCondiviso&) {}
    // A practice with at least one answer was left: restarted, ended, or the program closed.
    virtual void praticaIncompiuta(const ResocontoCondiviso&) {}
    // A text the pupil meets in a box or on the certificate, which a voice may read (the end-of-practice
    // question, the certificate's grade line).
    virtual void testoMostrato(const std::string&) {}
    // The pupil asked to hear the question on screen again (the repeat key); nothing on screen changed.
    virtual void domandaRipetuta(const Modulo1&) {}
};

} // namespace numerella
