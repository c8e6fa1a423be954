#pragma once
// Sound and printing live in modules of the program's own that are loaded when the program first plays or
// prints, so that starting it loads neither Qt Multimedia nor Qt Print Support. Each module is a Qt plugin
// with one of the interfaces below; the program reaches it through SuonoDaModulo and
// FabbricaStampanteDaModulo (CaricatoreModuli.h).
#include "core/Strumenti.h"
#include "platform/Interfacce.h"
#include "platform/Stampante.h"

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

} // namespace numerella

#define NUMERELLA_MODULO_SUONO_IID "it.numerella.Numerella.ModuloSuono/1"
#define NUMERELLA_MODULO_STAMPA_IID "it.numerella.Numerella.ModuloStampa/1"
Q_DECLARE_INTERFACE(numerella::ModuloSuono, NUMERELLA_MODULO_SUONO_IID)
Q_DECLARE_INTERFACE(numerella::ModuloStampa, NUMERELLA_MODULO_STAMPA_IID)
