/*
 * Asks AT-SPI over D-Bus whether a screen reader is running, and builds the program's voice from
 * the loaded module at the first sentence unless one is. VoceDaModulo decides once, at its first
 * pronuncia; after that every sentence goes to the module's voice or is dropped. diagnosiVoce
 * checks the plugin file, the service executable and the espeak-ng module before loading the
 * module, so the first missing piece in that order is the one reported.
 */
#include "platform/VoceDaModulo.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

namespace numerella {

bool lettoreSchermoAttivo()
{
    QDBusConnection sessione = QDBusConnection::sessionBus();
    if (!sessione.isConnected())
        return false;
    QDBusMessage domanda =
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    // The Properties Get call takes the interface name first and then the property name.
    domanda << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled");
    // Asking must not start the accessibility bus: where it does not run, no screen reader does.
    domanda.setAutoStartService(false);
    // Without an accessibility bus the call fails at once; a bus that does not answer is given half a second.
    const QDBusMessage risposta = sessione.call(domanda, QDBus::Block, 500);
    if (risposta.type() != QDBusMessage::ReplyMessage || risposta.arguments().isEmpty())
        return false;
    // The property arrives wrapped in a D-Bus variant, so it is unwrapped twice before being read
    // as a bool.
    return risposta.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

VoceDaModulo::VoceDaModulo(QString percorsoModulo, double velocita, LettoreSchermo lettoreSchermo)
    : m_modulo(std::move(percorsoModulo)), m_velocita(velocita), m_lettoreSchermo(std::move(lettoreSchermo))
{}

VoceDaModulo::~VoceDaModulo() = default;

void VoceDaModulo::pronuncia(const std::string& frase)
{
    // m_provata is set before the screen reader check, so a screen reader found at the first
    // sentence keeps the voice silent for this object's whole life, and a module that fails to
    // load is never asked for again.
    if (!m_provata) {
        m_provata = true;
        if (m_lettoreSchermo && m_lettoreSchermo()) {
            qWarning().noquote() << "numerella: a screen reader is running: the voice stays quiet";
            return;
        }
        if (auto* modulo = qobject_cast<ModuloVoce*>(m_modulo.istanza()))
            m_voce = modulo->creaVoce(m_velocita);
    }
    if (m_voce)
        m_voce->pronuncia(frase);
}

QString diagnosiVoce(const QString& percorsoModulo)
{
    const QString pacchetto = QStringLiteral("Manca %1: installare il pacchetto %2.");
    // Qt looks for its plugins in each of its library folders.
    bool plugin = false;
    for (const QString& cartella : QCoreApplication::libraryPaths())
        plugin = plugin || QFileInfo::exists(cartella + QStringLiteral("/texttospeech/libqtexttospeech_speechd.so"));
    if (!plugin)
        return pacchetto.arg(QStringLiteral("il collegamento di Qt con speech-dispatcher"),
                             QStringLiteral("qt6-speech-speechd-plugin"));
    if (QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")).isEmpty())
        return pacchetto.arg(QStringLiteral("il servizio di sintesi vocale speech-dispatcher"),
                             QStringLiteral("speech-dispatcher"));
    if (!QFileInfo::exists(QStringLiteral("/usr/lib/speech-dispatcher-modules/sd_espeak-ng")))
        return pacchetto.arg(QStringLiteral("la voce espeak-ng di speech-dispatcher"),
                             QStringLiteral("speech-dispatcher-espeak-ng"));
    CaricatoreModulo modulo(percorsoModulo);
    auto* voce = qobject_cast<ModuloVoce*>(modulo.istanza());
    if (!voce)
        return pacchetto.arg(QStringLiteral("il modulo della voce del programma"), QStringLiteral("numerella"));
    // With every file in place, the module's own diagnosis decides, by making the voice and
    // reporting what it lacks.
    return voce->diagnosi();
}

} // namespace numerella
