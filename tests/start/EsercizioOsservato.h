#pragma once
// The real exercise window, watched: its load handler first notes what it finds in the record and on its
// own controls, then runs as usual. The start window's calls reach the real window through its typed
// methods, so a test of the start window checks them against the window itself.
#include "windows/exercise/FrmOperativoMeno.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <string>

namespace numerella::prova {

// What the load handler found when it ran.
struct CaricamentoVisto
{
    long NumeroMin = -1, NumeroMax = -1, Fascia = -1, FormaMin = -1, FormaMax = -1;
    std::string ColoreTema;
    QString didascalia;
    QColor sfondo;
    QColor accento;
};

class EsercizioOsservato : public FrmOperativoMeno
{
public:
    static inline int caricamenti = 0;
    static inline CaricamentoVisto visto;

    using FrmOperativoMeno::FrmOperativoMeno;

    void Form_Load() override
    {
        ++caricamenti;
        const Modulo1& r = s.pratica.scheda();
        visto = {r.NumeroMin,
                 r.NumeroMax,
                 r.Fascia,
                 r.FormaMin,
                 r.FormaMax,
                 r.ColoreTema,
                 findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 area()->palette().color(QPalette::Window),
                 findChild<QWidget*>(QStringLiteral("CmdStampa"))->palette().color(QPalette::Button)};
        FrmOperativoMeno::Form_Load();
    }
};

} // namespace numerella::prova
