#pragma once
// The results register lives in a module of the program's own (register/, on Qt SQL), loaded at its
// first use, so that the pupil's program links no Qt SQL. RegistroRisultati.h is the program's side.
#include "register/PraticaRegistrata.h"

#include <QStringList>
#include <QtPlugin>
#include <memory>

namespace numerella {

class ModuloRegistro
{
public:
    virtual ~ModuloRegistro() = default;
    // Starts the register's worker thread: it opens the store, deletes what is too old, sends what waits.
    virtual std::unique_ptr<ScrittoreRegistro> creaScrittore(const ConfigurazioneRegistro& configurazione) = 0;
    // For the installation check: whether the PC's store can be written and the server takes a practice, one
    // line per finding; false when something is wrong.
    virtual bool verifica(const ConfigurazioneRegistro& configurazione, QStringList* righe) = 0;
};

} // namespace numerella

#define NUMERELLA_MODULO_REGISTRO_IID "it.numerella.Numerella.ModuloRegistro/4"
Q_DECLARE_INTERFACE(numerella::ModuloRegistro, NUMERELLA_MODULO_REGISTRO_IID)
