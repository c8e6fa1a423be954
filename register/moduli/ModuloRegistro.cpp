// The register module: the store and its worker on Qt SQL.
#include "register/ModuloRegistro.h"
#include "register/store/VerificaRegistro.h"
#include "register/worker/Scrittore.h"

#include <QObject>

namespace numerella {

// A Qt plugin under the register module's interface id; Q_INTERFACES lets qobject_cast reach it as
// ModuloRegistro.
class ModuloRegistroSql : public QObject, public ModuloRegistro
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NUMERELLA_MODULO_REGISTRO_IID)
    Q_INTERFACES(numerella::ModuloRegistro)

public:
    std::unique_ptr<ScrittoreRegistro> creaScrittore(const ConfigurazioneRegistro& configurazione) override
    {
        return avviaScrittore(configurazione);
    }

    // Appends every check's text, good or faulty, to `righe`, which is dereferenced unchecked. The
    // answer is true only if no line is guasto, so an empty check list counts as passed.
    bool verifica(const ConfigurazioneRegistro& configurazione, QStringList* righe) override
    {
        bool tutto = true;
        for (const RigaVerifica& r : verificaRegistro(configurazione)) {
            righe->append(r.testo);
            tutto &= !r.guasto;
        }
        return tutto;
    }
};

} // namespace numerella

#include "ModuloRegistro.moc"
