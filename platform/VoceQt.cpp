#include "platform/VoceQt.h"

#include <QTextToSpeech>
#include <QVoice>
#include <QtDebug>

namespace numerella {

int sceltaVoceItaliana(const QList<VoceDisponibile>& voci)
{
    int scelta = -1;
    for (int i = 0; i < voci.size(); ++i) {
        const VoceDisponibile& v = voci.at(i);
        if (v.lingua.language() != QLocale::Italian)
            continue;
        // A variant is written after a '+': the plain voice is the first choice, any Italian one the last.
        if (v.nome.compare(QStringLiteral("Italian"), Qt::CaseInsensitive) == 0)
            return i;
        if (scelta < 0 || (voci.at(scelta).nome.contains(QLatin1Char('+')) && !v.nome.contains(QLatin1Char('+'))))
            scelta = i;
    }
    return scelta;
}

VoceQt::VoceQt(double velocita) : m_motore(std::make_unique<QTextToSpeech>(QStringLiteral("speechd")))
{
    if (m_motore->state() == QTextToSpeech::Error) {
        ammutolisci(QStringLiteral("no speech service: ") + m_motore->errorString(),
                    QStringLiteral("Manca il servizio di sintesi vocale: installare il pacchetto "
                                   "speech-dispatcher-espeak-ng."));
        return;
    }
    QList<VoceDisponibile> voci;
    QList<QVoice> qvoci;
    for (const QLocale& lingua : m_motore->availableLocales()) {
        if (lingua.language() != QLocale::Italian)
            continue;
        m_motore->setLocale(lingua);
        for (const QVoice& v : m_motore->availableVoices()) {
            voci.append({v.name(), v.locale()});
            qvoci.append(v);
        }
    }
    const int scelta = sceltaVoceItaliana(voci);
    if (scelta < 0) {
        ammutolisci(QStringLiteral("no Italian voice in the speech service"),
                    QStringLiteral("Manca la voce italiana: installare il pacchetto speech-dispatcher-espeak-ng."));
        return;
    }
    m_motore->setLocale(voci.at(scelta).lingua);
    m_motore->setVoice(qvoci.at(scelta));
    m_motore->setRate(qBound(-1.0, velocita, 1.0));
    QObject::connect(m_motore.get(), &QTextToSpeech::errorOccurred, m_motore.get(),
                     [this](QTextToSpeech::ErrorReason, const QString& testo) {
                         ammutolisci(QStringLiteral("speech engine error: ") + testo,
                                     QStringLiteral("Il servizio di sintesi vocale ha dato un errore: ") + testo);
                     });
}

VoceQt::~VoceQt() = default;

void VoceQt::ammutolisci(const QString& perche, const QString& mancanza)
{
    if (m_muta)
        return;
    m_muta = true;
    m_mancanza = mancanza;
    qWarning().noquote() << "numerella: the voice is silent:" << perche;
}

void VoceQt::pronuncia(const std::string& frase)
{
    if (m_muta)
        return;
    // Stopped whatever the state says: the service tells the engine that a sentence has begun some time
    // after it has, and a sentence not yet begun waits in the service's queue; both must give way.
    m_motore->stop();
    m_motore->say(QString::fromStdString(frase));
}

} // namespace numerella
