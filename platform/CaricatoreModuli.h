#pragma once
// The program's side of its sound and printing modules (Moduli.h): each module is loaded at its first
// use and kept until the program ends. A module that is missing or cannot be loaded means what a missing
// device means: silence, or the printer's fault message; the program goes on.
#include "platform/Moduli.h"
#include "platform/OrigineFont.h"

#include <QString>
#include <memory>

class QPluginLoader;

namespace numerella {

// One module file, loaded at the first call of istanza().
class CaricatoreModulo
{
public:
    explicit CaricatoreModulo(QString percorso);
    ~CaricatoreModulo();

    // The module's plugin object, or nullptr (told once on the standard error) when it cannot be loaded.
    QObject* istanza();
    bool provato() const { return m_provato; }
    // Why the module could not be loaded; empty before the first try and after a load.
    QString errore() const;

private:
    QString m_percorso;
    std::unique_ptr<QPluginLoader> m_caricatore;
    QObject* m_istanza = nullptr;
    bool m_provato = false;
};

class SuonoDaModulo : public Suono
{
public:
    explicit SuonoDaModulo(QString percorsoModulo);
    ~SuonoDaModulo() override;

    void riproduci(const std::string& file) override;
    // True once the module has been asked for (at the first sound).
    bool moduloProvato() const { return m_modulo.provato(); }
    // True when the sounds go to the module's player.
    bool attivo() const { return m_suono != nullptr; }

private:
    CaricatoreModulo m_modulo;
    std::unique_ptr<Suono> m_suono;
};

class FabbricaStampanteDaModulo : public FabbricaStampante
{
public:
    FabbricaStampanteDaModulo(Messaggi& messaggi, QString percorsoModulo, std::unique_ptr<OrigineFont> origine = {});
    ~FabbricaStampanteDaModulo() override;

    // Read from the system's fonts, without loading the module: the review window asks for it when it opens.
    QStringList elencoFont() override;
    std::unique_ptr<Stampante> crea(const QString& cosa) override;
    bool moduloProvato() const { return m_modulo.provato(); }

private:
    Messaggi& m_messaggi;
    std::unique_ptr<OrigineFont> m_origine;
    CaricatoreModulo m_modulo;
    std::unique_ptr<FabbricaStampante> m_fabbrica;
};

} // namespace numerella
