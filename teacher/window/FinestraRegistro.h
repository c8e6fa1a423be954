#pragma once
// The teacher's main window: the Pupils, pupil, practice and most-missed views over the register that the
// settings name, with menus, a tool bar and a status bar that says where the data comes from.
#include "teacher/data/FiloRegistro.h"
#include "teacher/data/Registro.h"
#include "teacher/views/VistaClassi.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QStackedWidget;

namespace numerella {
class FabbricaStampante;
class Messaggi;
} // namespace numerella

namespace numerella::docente {

class AzioniDati;
class Vista;
class VistaAlunni;
class VistaAlunno;
class VistaPratica;
class VistaSbagliate;
class VistaTabellina;
class VistaNomiDaAssegnare;

// What the window asks of the outside world, behind seams that tests replace.
struct ServiziRegistro
{
    Messaggi& messaggi;
    FabbricaStampante& stampanti;
    // The file a table is exported to (empty: the teacher gave up); by default a save dialog.
    std::function<QString(const QString& proposta)> fileCsv;
    // A day before which practices are deleted (invalid: the teacher gave up); by default a dialog.
    std::function<QDate()> giornoLimite;
    // What this PC lacks for the voice, for the Settings dialog; may be empty.
    std::function<QString()> mancaPerLaVoce;
    // Opens the settings dialog and returns true when the teacher saved; by default the real dialog.
    std::function<bool(QWidget* finestra)> impostazioni;
    // The roster's file and the import's preview; by default an open dialog and DialogoImportazione.
    ServiziClassi classi;
};

class FinestraRegistro : public QMainWindow
{
    Q_OBJECT
public:
    explicit FinestraRegistro(ServiziRegistro servizi, QWidget* genitore = nullptr);
    ~FinestraRegistro() override;

    // Reads the settings and opens the register they name (this PC's when soloLocale).
    void avvia(bool soloLocale = false);
    // Opens the given store at once (for tests and tools).
    void apriArchivio(std::function<std::unique_ptr<Letture>()> fabbrica);

    // The actions, by name, as menus and tool bar share them.
    void esportaTabella();
    bool esportaTabellaIn(const QString& percorso);
    void stampa();
    void cancellaAlunno();
    void cancellaVecchie();
    // Asks the Yes/No box (`domanda`, then that deleted practices cannot be recovered); on Yes deletes on the
    // reader's thread, then tells `fatto` the count and refreshes the views, or shows the store's error.
    void cancellaDopoConferma(const QString& domanda, std::function<int(Letture&)> cancella,
                              std::function<void(int)> fatto);
    void mostraAlunni();
    void mostraSbagliate();
    // The map of facts of the pupil on screen or chosen, or of the class.
    void mostraTabellina();
    void indietro();
    void aggiorna();
    // The school year's classes and pupils; the names that belong to no pupil.
    void mostraClassi();
    void mostraNomiDaAssegnare();

    VistaAlunni* alunni() const { return m_alunni; }
    VistaAlunno* alunno() const { return m_alunno; }
    VistaPratica* pratica() const { return m_pratica; }
    VistaSbagliate* sbagliate() const { return m_sbagliate; }
    VistaTabellina* tabellina() const { return m_tabellina; }
    VistaClassi* classi() const { return m_classi; }
    VistaNomiDaAssegnare* nomiDaAssegnare() const { return m_nomi; }
    Vista* vistaCorrente() const;
    QString statoTesto() const;
    // A pupil's data and the end of the school year (menu Registro).
    AzioniDati* azioniDati() const { return m_azioniDati; }

signals:
    // The register is open (or could not be) and its figures are in the status bar.
    void archivioPronto(bool aperto);

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void creaAzioni();
    void mostra(Vista* vista);
    // The actions that depend on the view shown.
    void aggiornaAzioni();
    void apriLocaleDopoServer(const QString& errore, bool passwordRifiutata);
    void aggiornaStato();
    void errore(const QString& testo);
    void offriAccensione();

    ServiziRegistro m_servizi;
    std::unique_ptr<FiloRegistro> m_lettore;
    // The window's requests: opening and the status bar; the count before a deletion; the deletion.
    Turno m_turnoRegistro{this}, m_turnoConta{this}, m_turnoCancella{this};
    bool m_aperto = false;
    bool m_suServer = false;
    QStackedWidget* m_pila;
    VistaAlunni* m_alunni;
    VistaAlunno* m_alunno;
    VistaPratica* m_pratica;
    VistaSbagliate* m_sbagliate;
    VistaTabellina* m_tabellina;
    VistaClassi* m_classi;
    VistaNomiDaAssegnare* m_nomi;
    QList<Vista*> m_viste;
    QList<Vista*> m_storia;
    QLabel* m_stato;
    QAction* m_indietro = nullptr;
    QAction* m_stampa = nullptr;
    QAction* m_cancellaAlunno = nullptr;
    AzioniDati* m_azioniDati = nullptr;
};

} // namespace numerella::docente
