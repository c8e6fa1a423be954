#pragma once
// "STAMPA DELLE OPERAZIONI": the operation log of the practice, forty lines in four columns of ten
// with the time of each exercise under its column, and the print-out of the same on one sheet.
#include "platform/Finestra.h"

#include <QList>
#include <QPoint>

class QLabel;

namespace numerella {

class Pulsante;

class FrmStampa : public Finestra
{
    Q_OBJECT
public:
    // The window's name, by which the window manager knows it.
    static inline const QString kNome = QStringLiteral("FrmStampa");

    explicit FrmStampa(Servizi& servizi);

    void Form_Load() override;

    // Where the print-out puts log line i (1 to 40), in twips, for the base row rigaBase: the first two
    // exercises side by side at the top, the last two below them, one empty row between.
    static QPoint postoRiga(long i, long rigaBase);
    // The last log slot that the window and the print-out show: slots 1 to 40 only.
    static long ultimaRiga(long numeroOperazione);

    // Prints the operations sheet on the default printer.
    void stampa();
    // Shows the practice record as it is now, exactly what the print-out would print: called whenever
    // the practice changes while the window is open. Nothing is shown without a fixed-pitch font.
    void aggiorna();
    // Gets the window ready for the print button: the keyboard focus on "STAMPA LE OPERAZIONI".
    void preparaStampa();

private:
    void Command1_Click();
    // What a screen reader says of the window as the focus lands on a button: all it shows, as sentences.
    void leggiAlFuoco();

    QList<QLabel*> LblOp; // LblOp[k - 1] is LblOp(k)
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    Pulsante* Command1;
    Pulsante* cmdStampaS;
    Pulsante* Command2;
    QString m_font; // the fixed-pitch font found when the window was loaded; empty when there was none
};

} // namespace numerella
