/*
 * Loads the sound and printing modules with QPluginLoader at their first use. SuonoDaModulo and
 * FabbricaStampanteDaModulo each hold a CaricatoreModulo and ask it for its instance only while
 * provato() is false, so the load is tried once. If the module does not load, or its object is not
 * the expected interface, sounds are dropped and printing gets a StampanteAssente, which reports
 * kStampaNonRiuscita through Messaggi. The list of fonts comes from an OrigineFont, the system one
 * unless another is given, so it never needs the module.
 */
#include "platform/CaricatoreModuli.h"

#include <QPluginLoader>
#include <QtDebug>

namespace numerella {

namespace {

// The printer of a program whose printing module could not be loaded: it prints nothing and tells the
// pupil once, as a printer that does not start.
class StampanteAssente : public Stampante
{
public:
    StampanteAssente(Messaggi& messaggi, QStringList fonts) : m_messaggi(messaggi), m_fonts(std::move(fonts)) {}

    QStringList fonts() override { return m_fonts; }
    void impostaFont(const QString&) override {}
    void impostaDimensione(double) override {}
    void impostaGrassetto(bool) override {}
    void impostaX(int) override {}
    void impostaY(int) override {}
    void stampaRiga(const QString&) override { guasto(); }
    void stampaImmagine(QWidget*) override { guasto(); }
    bool fineDocumento() override
    {
        guasto();
        return false;
    }

private:
    void guasto()
    {
        // Only the first failing call of each printer shows the message; every later line, picture
        // or end of document is silent.
        if (m_detto)
            return;
        m_detto = true;
        m_messaggi.mostra(kStampaNonRiuscita);
    }

    Messaggi& m_messaggi;
    QStringList m_fonts;
    bool m_detto = false;
};

} // namespace

CaricatoreModulo::CaricatoreModulo(QString percorso) : m_percorso(std::move(percorso)) {}

// The module stays loaded: what it made may still be in use while the program ends.
CaricatoreModulo::~CaricatoreModulo() = default;

QObject* CaricatoreModulo::istanza()
{
    // After the first try, a failed load keeps returning nullptr, with no new attempt and no
    // second warning.
    if (m_provato)
        return m_istanza;
    m_provato = true;
    // The loader stays in a member so that errore() can still read its errorString after the try.
    m_caricatore = std::make_unique<QPluginLoader>(m_percorso);
    m_istanza = m_caricatore->instance();
    if (!m_istanza)
        qWarning().noquote() << "numerella: module not loaded:" << m_caricatore->errorString();
    return m_istanza;
}

QString CaricatoreModulo::errore() const
{
    // With no loader yet, or with a loaded instance, there is no error to report.
    return m_caricatore && !m_istanza ? m_caricatore->errorString() : QString();
}

SuonoDaModulo::SuonoDaModulo(QString percorsoModulo) : m_modulo(std::move(percorsoModulo)) {}
SuonoDaModulo::~SuonoDaModulo() = default;

void SuonoDaModulo::riproduci(const std::string& file)
{
    // An object that is not a ModuloSuono leaves m_suono null for good, since the module counts as
    // tried.
    if (!m_modulo.provato())
        if (auto* modulo = qobject_cast<ModuloSuono*>(m_modulo.istanza()))
            m_suono = modulo->creaSuono();
    if (m_suono)
        m_suono->riproduci(file);
}

FabbricaStampanteDaModulo::FabbricaStampanteDaModulo(Messaggi& messaggi, QString percorsoModulo,
                                                     std::unique_ptr<OrigineFont> origine)
    : m_messaggi(messaggi), m_origine(origine ? std::move(origine) : std::make_unique<OrigineFontSistema>()),
      m_modulo(std::move(percorsoModulo))
{}

FabbricaStampanteDaModulo::~FabbricaStampanteDaModulo() = default;

QStringList FabbricaStampanteDaModulo::elencoFont()
{
    return fontDellaStampante(*m_origine);
}

std::unique_ptr<Stampante> FabbricaStampanteDaModulo::crea(const QString& cosa)
{
    if (!m_modulo.provato())
        if (auto* modulo = qobject_cast<ModuloStampa*>(m_modulo.istanza()))
            m_fabbrica = modulo->creaFabbrica(m_messaggi);
    if (m_fabbrica)
        return m_fabbrica->crea(cosa);
    // A new StampanteAssente is made for each call, so the fault message is shown once per printer
    // asked for, not once per program.
    return std::make_unique<StampanteAssente>(m_messaggi, elencoFont());
}

} // namespace numerella
