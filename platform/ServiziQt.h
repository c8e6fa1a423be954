#pragma once
// The real implementations of the program's seams, on Qt.
#include "core/Strumenti.h"
#include "platform/Interfacce.h"

namespace numerella {

class MessaggiQt : public Messaggi
{
public:
    int mostra(const QString& testo, int stile, const QString& titolo) override;
    int mostraDopo(const QString& premessa, const QString& testo, int stile, const QString& titolo) override;
};

class CicalinoQt : public Cicalino
{
public:
    void beep() override;
};

class AvviatoreQt : public Avviatore
{
public:
    bool avvia(const QString& programma) override;
};

class TerminazioneQt : public Terminazione
{
public:
    void terminaSubito() override;
    void nessunaFinestra() override;
};

class OrologioQt : public Orologio
{
public:
    float secondi() override;
    std::string data() override;
};

// Style, quit rule and icon shared by the program and its window tests.
void preparaApplicazione();

} // namespace numerella
