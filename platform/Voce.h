#pragma once
// A voice that reads the exercise aloud, and the listener of the practice that tells it what to say.
#include "core/Frasi.h"
#include "core/Osservatore.h"

#include <string>

namespace numerella {

class Voce
{
public:
    virtual ~Voce() = default;
    // Says the sentence and returns at once; a sentence still being said is cut short. Without a speech
    // service the voice is silent.
    virtual void pronuncia(const std::string& frase) = 0;
};

// Reads aloud the question when it appears, the verdict after each check and the texts of the end of a
// practice (the closing question, the certificate's grade line).
class LettoreVoce : public OsservatorePratica
{
public:
    explicit LettoreVoce(Voce& voce) : m_voce(voce) {}

    void domandaMostrata(const Modulo1& r) override
    {
        m_domanda = fraseDomanda(r);
        dici(m_domanda);
    }
    void rispostaGiudicata(const Modulo1&, bool, const std::string& esito) override { dici(fraseEsito(esito)); }
    void testoMostrato(const std::string& testo) override { dici(fraseTesto(testo)); }
    void domandaRipetuta(const Modulo1&) override { dici(m_domanda); }

private:
    void dici(const std::string& frase)
    {
        if (!frase.empty())
            m_voce.pronuncia(frase);
    }

    Voce& m_voce;
    std::string m_domanda; // the question on screen, said again on request
};

} // namespace numerella
