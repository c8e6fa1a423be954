#pragma once
// The start window: the pupil types a name, picks the question mode and one of six number ranges;
// the range buttons start the drill in the exercise window. Its menu opens the grading scale and the
// information program; its exits close the background window and itself.
#include "platform/Finestra.h"

class QComboBox;
class QFrame;
class QLineEdit;

namespace numerella {

struct Fascia;
struct ColoriModo;
class Pulsante;

class FrmInizio : public Finestra
{
    Q_OBJECT
public:
    // The window's name, by which the window manager knows it.
    static inline const QString kNome = QStringLiteral("FrmInizio");

    explicit FrmInizio(Servizi& servizi);

    void Form_Load() override;
    // Closing the window is one of the exits.
    void Form_QueryUnload() override;

    // Runs for each character typed into the name box before the box takes it; 0 discards the key.
    void TxtNome_KeyPress(int& KeyAscii);
    void cmdAvanti_Click();

    // The dispatch of a range choice to the exercise window, in the mode of the list.
    void Smistamento();
    void coloraTema();

    // Menus and exits.
    void mnuValutazione_Click();
    void mnuInfo_Click();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void creaTitolo();
    void creaCornici();
    void creaMenu();
    void impostaOrdineFuoco();

    bool nomeVuoto() const;
    void accettaNome();
    void rifiutaNome();
    void nomeModificato(const QString& testo);
    void sceltaFascia(const Fascia& fascia);
    void applicaTema(const ColoriModo& colori);
    // Every exit: closes the background window and this one.
    void esci();

    QComboBox* Combo1;
    QFrame* Frame1;
    QFrame* Frame2;
    QLineEdit* txtNome;
    Pulsante* Command1;
    Pulsante* cmdAvanti;
};

} // namespace numerella
