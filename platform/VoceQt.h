#pragma once
// The voice on Qt TextToSpeech through speech-dispatcher, built into the voice module (Moduli.h).
#include "platform/Voce.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <memory>

class QTextToSpeech;

namespace numerella {

// One voice of the speech service: its name and its language.
struct VoceDisponibile
{
    QString nome;
    QLocale lingua;
};

// The Italian voice to use, or -1: by language and by name, the plain voice ("Italian") before its variants
// ("Italian+Annie"), which recent speech-dispatcher lists first.
int sceltaVoceItaliana(const QList<VoceDisponibile>& voci);

class VoceQt : public Voce
{
public:
    // The Italian voice of speech-dispatcher's engine at the rate velocita (-1 to 1). Without the service or
    // an Italian voice the voice is silent, told once on the standard error. Making it takes seconds (the
    // service started, thousands of voices listed): the program makes it on a thread of its own
    // (VoceInFilo.h), where it then lives.
    explicit VoceQt(double velocita);
    ~VoceQt() override;

    void pronuncia(const std::string& frase) override;
    // The engine, or nullptr when the voice is silent.
    QTextToSpeech* motore() const { return m_muta ? nullptr : m_motore.get(); }
    // What the service lacks to speak Italian, with the package that brings it; empty when nothing.
    QString mancanza() const { return m_mancanza; }

private:
    void ammutolisci(const QString& perche, const QString& mancanza);

    std::unique_ptr<QTextToSpeech> m_motore;
    bool m_muta = false;
    QString m_mancanza;
};

} // namespace numerella
