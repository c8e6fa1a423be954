#pragma once
// Sound, printing and the voice live in modules of the program's own that are loaded when the program first
// plays, prints or speaks, so that starting it loads none of Qt Multimedia, Qt Print Support and Qt
// TextToSpeech. Each module is a Qt plugin with one of the interfaces below; the program reaches it through
// SuonoDaModulo and FabbricaStampanteDaModulo (CaricatoreModuli.h) and VoceDaModulo (VoceDaModulo.h).
#include "core/Strumenti.h"
#include "platform/Interfacce.h"
#include "platform/Stampante.h"
#include "platform/Voce.h"

#include <QtPlugin>
#include <memory>

namespace numerella {

class ModuloSuono
{
public:
    virtual ~ModuloSuono() = default;
    // A player of WAVE files; its player is created at its first sound.
    virtual std::unique_ptr<Suono> creaSuono() = 0;
};

class ModuloStampa
{
public:
    virtual ~ModuloStampa() = default;
    // The default printer, telling its faults to the pupil through `messaggi`.
    virtual std::unique_ptr<FabbricaStampante> creaFabbrica(Messaggi& messaggi) = 0;
};

class ModuloVoce
{
public:
    virtual ~ModuloVoce() = default;
    // The Italian voice of the speech service at the rate velocita (-1 slower, 0, 1 faster); a voice that
    // stays silent, with one line on the standard error, when there is none.
    virtual std::unique_ptr<Voce> creaVoce(double velocita) = 0;
    // What the speech service lacks to read aloud in Italian, and the package that brings it; empty when
    // nothing is missing.
    virtual QString diagnosi() = 0;
};

} // namespace numerella

#define NUMERELLA_MODULO_SUONO_IID "it.numerella.Numerella.ModuloSuono/1"
#define NUMERELLA_MODULO_STAMPA_IID "it.numerella.Numerella.ModuloStampa/1"
#define NUMERELLA_MODULO_VOCE_IID "it.numerella.Numerella.ModuloVoce/1"
Q_DECLARE_INTERFACE(numerella::ModuloSuono, NUMERELLA_MODULO_SUONO_IID)
Q_DECLARE_INTERFACE(numerella::ModuloStampa, NUMERELLA_MODULO_STAMPA_IID)
Q_DECLARE_INTERFACE(numerella::ModuloVoce, NUMERELLA_MODULO_VOCE_IID)
