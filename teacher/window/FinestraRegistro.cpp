/*
 * Builds the register window: a stack of views, the menus and tool bar that switch among them, and
 * a status bar that describes the open store. Every read and deletion goes through one
 * FiloRegistro, which runs a function against the store's Letture on the reader's thread and hands
 * the result to a callback tied to a Turno. The window keeps three turns, for opening and the
 * status bar, the count before a deletion and the deletion, so each can be dropped on its own.
 * Opening takes the reader away from the views, builds a new one, counts its practices and only
 * then gives the reader back to every view. Showing a view pushes the previous one on a history of
 * at most 20 for Back, and closing saves the geometry and the last main view before letting the
 * reader go.
 */
#include "teacher/window/FinestraRegistro.h"

#include "platform/Impostazioni.h"
#include "platform/Interfacce.h"
#include "register/PraticaRegistrata.h"
#include "teacher/actions/AzioniDati.h"
#include "teacher/actions/Csv.h"
#include "teacher/data/FiloRegistro.h"
#include "teacher/dialogs/DialogoImportazione.h"
#include "teacher/dialogs/DialogoImpostazioni.h"
#include "teacher/printouts/Stampe.h"
#include "teacher/views/Vista.h"
#include "teacher/views/VistaAlunni.h"
#include "teacher/views/VistaAlunno.h"
#include "teacher/views/VistaNomiDaAssegnare.h"
#include "teacher/views/VistaPratica.h"
#include "teacher/views/VistaSbagliate.h"
#include "teacher/views/VistaTabellina.h"
#include "teacher/window/Ruolo.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace numerella::docente {

namespace {

// The window's own memory (size, last view), apart from the settings that the pupil's program reads.
QSettings memoria()
{
    // An INI file per user under its own application name, so saving the geometry and the view
    // never writes into the settings file.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("numerella"),
                     QStringLiteral("numerella-registro"));
}

// Returns the chosen path, or an empty string on Cancel, which esportaTabella takes as the teacher
// giving up; `proposta` is the suggested file in the Documents folder.
QString chiediFileCsv(QWidget* finestra, const QString& proposta)
{
    return QFileDialog::getSaveFileName(finestra, QStringLiteral("Esporta la tabella"), proposta,
                                        QStringLiteral("File CSV (*.csv)"));
}

// A modal dialog whose calendar starts one year before today; OK returns the chosen day, and
// Cancel returns an invalid QDate, which cancellaVecchie takes as giving up.
QDate chiediGiorno(QWidget* finestra)
{
    QDialog dialogo(finestra);
    dialogo.setWindowTitle(QStringLiteral("Cancella le pratiche più vecchie"));
    auto* spiegazione =
        new QLabel(QStringLiteral("Saranno cancellate le pratiche iniziate prima del giorno scelto."), &dialogo);
    auto* calendario = new QCalendarWidget(&dialogo);
    calendario->setSelectedDate(QDate::currentDate().addYears(-1));
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    auto* colonna = new QVBoxLayout(&dialogo);
    colonna->addWidget(spiegazione);
    colonna->addWidget(calendario);
    colonna->addWidget(pulsanti);
    // Only the OK button makes exec() return Accepted; Cancel and closing the dialog both reject.
    QObject::connect(pulsanti, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(pulsanti, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    return dialogo.exec() == QDialog::Accepted ? calendario->selectedDate() : QDate();
}

// The result of opening and counting, built on the reader's thread and passed to the window's
// callback. When aperto is false only errore, descrizione, suServer and passwordRifiutata are
// filled, and pratiche, invio and ruolo keep their defaults.
struct Apertura
{
    bool aperto = false;
    bool suServer = false;
    QString errore, descrizione;
    bool passwordRifiutata = false;
    qint64 pratiche = 0;
    StatoInvio invio;
    std::optional<Ruolo> ruolo; // on the school's server
};

// Runs on the reader's thread. It opens the store only when it is not already open, so the later
// calls from aggiornaStato just count again. On failure it returns before counting; the role is
// asked of the roster only for the server, so a local store leaves ruolo empty.
Apertura apriEConta(Accesso& accesso)
{
    Letture& a = accesso.letture();
    Apertura r;
    r.suServer = a.suServer();
    r.descrizione = a.descrizione();
    if (!a.aperto() && !a.apri()) {
        r.errore = a.errore();
        // An authentication error is told apart so that apriLocaleDopoServer can say the server
        // answered but refused the password, rather than that it could not be reached.
        r.passwordRifiutata = a.guasto().tipo == ErroreRegistro::Tipo::Autenticazione;
        return r;
    }
    r.aperto = true;
    r.pratiche = a.contaPratiche();
    r.invio = a.statoInvio();
    if (r.suServer)
        r.ruolo = accesso.anagrafe().ruolo().valore();
    return r;
}

// The stores moved aside as damaged beside this PC's store.
QStringList spostati()
{
    // Damaged stores are looked for in the default store's folder, named as its file plus
    // ".corrotto-" and a suffix, sorted by name; testoStato reports the last of that list.
    const QFileInfo registro(percorsoArchivioPredefinito());
    return QDir(registro.absolutePath())
        .entryList({registro.fileName() + QStringLiteral(".corrotto-*")}, QDir::Files, QDir::Name);
}

// The status bar's text of an open store: its practices and, for this PC's, what waits for the server and any
// damaged store moved aside.
QString testoStato(const Apertura& r)
{
    // For example "Registro: <descrizione>. Pratiche: 12."; a server store stops here, with its
    // role's text added when there is one, so what follows concerns only this PC's store.
    QString testo = QStringLiteral("Registro: %1. Pratiche: %2.").arg(r.descrizione).arg(r.pratiche);
    if (r.suServer)
        return r.ruolo ? testo + u' ' + testoRuolo(*r.ruolo) : testo;
    // The count of practices waiting is also shown when it is zero but the server gave an error,
    // so a failing server is never hidden.
    if (r.invio.inAttesa > 0 || !r.invio.ultimoErrore.isEmpty())
        testo += QStringLiteral(" In attesa di invio al server: %1.").arg(r.invio.inAttesa);
    if (!r.invio.ultimoErrore.isEmpty())
        testo += QStringLiteral(" Ultimo errore del server: %1").arg(r.invio.ultimoErrore.trimmed());
    const QStringList danneggiati = spostati();
    if (!danneggiati.isEmpty())
        testo += QStringLiteral(" Un registro danneggiato è stato messo da parte come %1 e ne è stato "
                                "iniziato uno nuovo.")
                     .arg(danneggiati.constLast());
    return testo;
}

} // namespace

// Each service that the caller left empty gets its default here, so tests may replace any of them
// and the rest still work.
FinestraRegistro::FinestraRegistro(ServiziRegistro servizi, QWidget* genitore)
    : QMainWindow(genitore), m_servizi(std::move(servizi))
{
    setObjectName(QStringLiteral("FinestraRegistro"));
    setWindowTitle(QStringLiteral("Registro di NUMERELLA.1"));
    if (!m_servizi.fileCsv)
        m_servizi.fileCsv = [this](const QString& proposta) { return chiediFileCsv(this, proposta); };
    if (!m_servizi.giornoLimite)
        m_servizi.giornoLimite = [this] { return chiediGiorno(this); };
    // The default returns false when the dialog is cancelled or its file cannot be written (after
    // showing the file's path); the Settings action reopens the register only on true.
    if (!m_servizi.impostazioni)
        m_servizi.impostazioni = [this](QWidget* finestra) {
            DialogoImpostazioni dialogo(leggiImpostazioni(), m_servizi.mancaPerLaVoce, finestra);
            if (dialogo.exec() != QDialog::Accepted)
                return false;
            if (!dialogo.salva()) {
                // QChar(13) splits the message into lines here and in the other messages of this
                // file.
                m_servizi.messaggi.mostra(QStringLiteral("Le impostazioni non si sono potute scrivere nel file") +
                                          QChar(13) + QDir::toNativeSeparators(fileImpostazioniUtente()));
                return false;
            }
            return true;
        };

    // Every view is a child of the stack, and the stack of the window, so Qt deletes them with the
    // window.
    m_pila = new QStackedWidget(this);
    m_alunni = new VistaAlunni(m_pila);
    m_alunno = new VistaAlunno(m_pila);
    m_pratica = new VistaPratica(m_pila);
    m_sbagliate = new VistaSbagliate(m_pila);
    m_tabellina = new VistaTabellina(m_pila);
    m_classi = new VistaClassi(m_pila);
    m_nomi = new VistaNomiDaAssegnare(m_pila);
    // m_viste lists each view once; the loops below wire their errors, hand out the reader and
    // find the view to restore at start.
    m_viste = {m_alunni, m_alunno, m_pratica, m_sbagliate, m_tabellina, m_classi, m_nomi};
    if (!m_servizi.classi.fileAnagrafe)
        m_servizi.classi.fileAnagrafe = [this] {
            return QFileDialog::getOpenFileName(this, QStringLiteral("Importa gli alunni"), QString(),
                                                QStringLiteral("File CSV (*.csv *.txt);;Tutti i file (*)"));
        };
    if (!m_servizi.classi.confermaImportazione)
        m_servizi.classi.confermaImportazione = [](QWidget* genitore, const PianoImportazione& piano,
                                                   const QString& anno) {
            return DialogoImportazione(piano, anno, genitore).exec() == QDialog::Accepted;
        };
    // Given after the roster's defaults are filled, so the Classes view gets the real dialogs
    // unless a test set its own.
    m_classi->usaServizi(m_servizi.classi);
    for (Vista* v : std::as_const(m_viste)) {
        m_pila->addWidget(v);
        // Any view's error ends up in the window's message box.
        connect(v, &Vista::errore, this, &FinestraRegistro::errore);
    }
    setCentralWidget(m_pila);
    m_stato = new QLabel(this);
    m_stato->setObjectName(QStringLiteral("StatoRegistro"));
    statusBar()->addWidget(m_stato, 1);
    // The actions exist before the first call to mostra, so m_indietro and m_stampa are set when
    // aggiornaAzioni first runs.
    creaAzioni();

    // The pupil's page opens on the same period the list shows.
    connect(m_alunni, &VistaAlunni::alunnoAperto, this, [this](const Alunno& a) {
        m_alunno->mostra(a, m_alunni->periodo());
        mostra(m_alunno);
    });
    // The practice is shown together with the pupil it belongs to.
    connect(m_alunno, &VistaAlunno::praticaAperta, this, [this](const QString& id) {
        m_pratica->mostra(id, m_alunno->alunnoMostrato());
        mostra(m_pratica);
    });
    connect(m_pratica, &VistaPratica::stampaChiesta, this, &FinestraRegistro::stampa);

    QSettings m = memoria();
    // restoreGeometry fails on an empty or unusable value, as on the first start, and the window
    // then takes 900 by 640.
    if (!restoreGeometry(m.value(QStringLiteral("geometria")).toByteArray()))
        resize(900, 640);
    // The view saved by closeEvent is restored only when it is a main view with that object name.
    // If it is the Pupils list, mostra pushes nothing, since the list is already the stack's
    // current widget; otherwise the list goes into the history, so Back leads to it.
    Vista* prima = m_alunni;
    for (Vista* v : std::as_const(m_viste))
        if (v->principale() && v->objectName() == m.value(QStringLiteral("vista")).toString())
            prima = v;
    mostra(prima);
}

FinestraRegistro::~FinestraRegistro() = default;

void FinestraRegistro::creaAzioni()
{
    // Each action belongs to the window and carries an object name by which it can be found;
    // `gestore` may be a member function or a lambda, as connect takes both.
    auto azione = [this](const QString& testo, const QString& nome, const QKeySequence& tasti, auto gestore) {
        auto* a = new QAction(testo, this);
        a->setObjectName(nome);
        a->setShortcut(tasti);
        connect(a, &QAction::triggered, this, gestore);
        return a;
    };
    QAction* esporta = azione(QStringLiteral("&Esporta la tabella in CSV..."), QStringLiteral("AzioneEsporta"),
                              QKeySequence(Qt::CTRL | Qt::Key_E), &FinestraRegistro::esportaTabella);
    m_stampa = azione(QStringLiteral("&Stampa..."), QStringLiteral("AzioneStampa"), QKeySequence::Print,
                      &FinestraRegistro::stampa);
    // Quitting goes through close(), so closeEvent still saves the window's memory and lets the
    // reader go.
    QAction* esci = azione(QStringLiteral("E&sci"), QStringLiteral("AzioneEsci"), QKeySequence::Quit, &QWidget::close);
    QAction* alunni = azione(QStringLiteral("&Alunni"), QStringLiteral("AzioneAlunni"),
                             QKeySequence(Qt::CTRL | Qt::Key_1), &FinestraRegistro::mostraAlunni);
    QAction* sbagliate = azione(QStringLiteral("Somme più &sbagliate"), QStringLiteral("AzioneSbagliate"),
                                QKeySequence(Qt::CTRL | Qt::Key_2), &FinestraRegistro::mostraSbagliate);
    QAction* tabellina = azione(QStringLiteral("&Tabellina"), QStringLiteral("AzioneTabellina"),
                                QKeySequence(Qt::CTRL | Qt::Key_3), &FinestraRegistro::mostraTabellina);
    QAction* classi = azione(QStringLiteral("&Classi"), QStringLiteral("AzioneClassi"),
                             QKeySequence(Qt::CTRL | Qt::Key_4), &FinestraRegistro::mostraClassi);
    QAction* nomi = azione(QStringLiteral("&Nomi da assegnare"), QStringLiteral("AzioneNomiDaAssegnare"),
                           QKeySequence(Qt::CTRL | Qt::Key_5), &FinestraRegistro::mostraNomiDaAssegnare);
    m_indietro = azione(QStringLiteral("&Indietro"), QStringLiteral("AzioneIndietro"), QKeySequence::Back,
                        &FinestraRegistro::indietro);
    QAction* aggiorna = azione(QStringLiteral("A&ggiorna"), QStringLiteral("AzioneAggiorna"), QKeySequence::Refresh,
                               &FinestraRegistro::aggiorna);
    // Find is connected twice: Qt calls slots in connection order, so the list is shown first and
    // then its filter gets the keyboard focus.
    QAction* trova = azione(QStringLiteral("&Cerca un nome"), QStringLiteral("AzioneCerca"), QKeySequence::Find,
                            &FinestraRegistro::mostraAlunni);
    connect(trova, &QAction::triggered, this, [this] { m_alunni->filtro()->setFocus(Qt::ShortcutFocusReason); });
    // Opens this PC's store even when the settings name a server.
    QAction* locale = azione(QStringLiteral("Apri il registro di &questo computer"), QStringLiteral("AzioneLocale"),
                             QKeySequence(), [this] { avvia(true); });
    m_cancellaAlunno =
        azione(QStringLiteral("Cancella le pratiche dell'&alunno..."), QStringLiteral("AzioneCancellaAlunno"),
               QKeySequence::Delete, &FinestraRegistro::cancellaAlunno);
    QAction* vecchie =
        azione(QStringLiteral("Cancella le pratiche più &vecchie di..."), QStringLiteral("AzioneCancellaVecchie"),
               QKeySequence(), &FinestraRegistro::cancellaVecchie);
    // The register is reopened only when the settings were saved, since they may now name another
    // store.
    QAction* impostazioni = azione(QStringLiteral("&Impostazioni..."), QStringLiteral("AzioneImpostazioni"),
                                   QKeySequence::Preferences, [this] {
                                       if (m_servizi.impostazioni(this))
                                           avvia();
                                   });

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addActions({esporta, m_stampa});
    file->addSeparator();
    file->addAction(esci);
    QMenu* visualizza = menuBar()->addMenu(QStringLiteral("&Visualizza"));
    visualizza->addActions({alunni, sbagliate, tabellina, m_indietro, trova});
    // Inserted before Back, so the menu reads Pupils, Most missed, Tabellina, Classes, Names to
    // assign, Back, Find.
    visualizza->insertActions(m_indietro, {classi, nomi});
    visualizza->addSeparator();
    visualizza->addActions({aggiorna, locale});
    QMenu* registro = menuBar()->addMenu(QStringLiteral("&Registro"));
    registro->addActions({m_cancellaAlunno, vecchie});
    registro->addSeparator();
    registro->addAction(impostazioni);

    QToolBar* barra = addToolBar(QStringLiteral("Strumenti"));
    barra->setObjectName(QStringLiteral("BarraStrumenti"));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barra->addActions({m_indietro, alunni, sbagliate, tabellina, aggiorna});
    // The tool bar likewise gets Classes and Names to assign between Tabellina and Refresh.
    barra->insertActions(aggiorna, {classi, nomi});
    barra->addSeparator();
    barra->addActions({esporta, m_stampa});

    // AzioniDati gets no reader while m_aperto is false, so its actions never reach a store that
    // is still opening or that failed; after its work it refreshes the window.
    m_azioniDati = new AzioniDati(
        *this, m_servizi.messaggi, [this] { return m_aperto ? m_lettore.get() : nullptr; },
        [this] { FinestraRegistro::aggiorna(); });
    // Its actions sit in the Registro menu above Settings, set apart by a separator.
    registro->insertActions(impostazioni, m_azioniDati->azioni());
    registro->insertSeparator(impostazioni);
}

Vista* FinestraRegistro::vistaCorrente() const
{
    // The cast holds because only views from m_viste are added to the stack.
    return static_cast<Vista*>(m_pila->currentWidget());
}

QString FinestraRegistro::statoTesto() const
{
    return m_stato->text();
}

void FinestraRegistro::mostra(Vista* vista)
{
    // Showing the view already on screen adds nothing to the history; the 21st entry drops the
    // oldest, so Back can go at most 20 steps.
    if (vistaCorrente() != vista) {
        m_storia.append(vistaCorrente());
        if (m_storia.size() > 20)
            m_storia.removeFirst();
    }
    m_pila->setCurrentWidget(vista);
    aggiornaAzioni();
}

void FinestraRegistro::aggiornaAzioni()
{
    if (m_indietro)
        m_indietro->setEnabled(!m_storia.isEmpty());
    if (m_stampa)
        m_stampa->setEnabled(vistaCorrente()->stampabile());
}

void FinestraRegistro::indietro()
{
    if (m_storia.isEmpty())
        return;
    // Going back does not go through mostra, so it adds no entry and repeated Back walks further
    // down the history.
    m_pila->setCurrentWidget(m_storia.takeLast());
    aggiornaAzioni();
}

void FinestraRegistro::mostraAlunni()
{
    mostra(m_alunni);
}

void FinestraRegistro::mostraSbagliate()
{
    // For the pupil on screen or chosen in the list; for the class otherwise.
    m_sbagliate->mostra(vistaCorrente()->alunnoMostrato(), m_alunni->periodo());
    mostra(m_sbagliate);
}

void FinestraRegistro::mostraTabellina()
{
    // For the pupil on screen or chosen in the list; for the class otherwise.
    m_tabellina->mostra(vistaCorrente()->alunnoMostrato(), m_alunni->periodo(), secondiFluenza());
    mostra(m_tabellina);
}

void FinestraRegistro::mostraClassi()
{
    // Classes and names are read again each time they are shown; the other views load through
    // their own mostra calls.
    m_classi->ricarica();
    mostra(m_classi);
}

void FinestraRegistro::mostraNomiDaAssegnare()
{
    m_nomi->ricarica();
    mostra(m_nomi);
}

void FinestraRegistro::aggiorna()
{
    // Nothing to refresh before any store has been asked for.
    if (!m_lettore)
        return;
    aggiornaStato();
    m_alunni->ricarica();
    // The list is always reloaded, as other views take their period and pupil from it; the current
    // view is reloaded too unless it is the list, which would be loaded twice.
    if (vistaCorrente() != m_alunni)
        vistaCorrente()->ricarica();
}

void FinestraRegistro::errore(const QString& testo)
{
    m_servizi.messaggi.mostra(testo);
}

// Yes turns the register on in this user's settings and writes them, showing the file on failure;
// No leaves them as they are. Either way avvia goes on to open a store.
void FinestraRegistro::offriAccensione()
{
    Impostazioni imp = leggiImpostazioni();
    const QString domanda =
        QStringLiteral("Il registro dei risultati è spento: NUMERELLA.1 non conserva le pratiche degli alunni.") +
        QChar(13) +
        QStringLiteral("Vuoi accenderlo per questo utente? Di ogni pratica saranno conservati il nome scritto "
                       "dall'alunno, il giorno, la fascia, le risposte, il voto e i tempi, nel file %1 di questo "
                       "computer.")
            .arg(QDir::toNativeSeparators(percorsoArchivioPredefinito()));
    if (m_servizi.messaggi.mostra(domanda, Messaggi::SiNoInformazione, QStringLiteral("Registro di NUMERELLA.1")) !=
        Messaggi::Si)
        return;
    imp.registro.attivo = true;
    if (!scriviImpostazioniUtente(imp))
        m_servizi.messaggi.mostra(QStringLiteral("Le impostazioni non si sono potute scrivere nel file") + QChar(13) +
                                  QDir::toNativeSeparators(fileImpostazioniUtente()));
}

// Opens the server's register when the settings name an active server and soloLocale is false,
// otherwise this PC's.
void FinestraRegistro::avvia(bool soloLocale)
{
    const Impostazioni imp = leggiImpostazioni();
    if (!imp.registro.attivo)
        offriAccensione();
    if (imp.server.attivo() && !soloLocale) {
        // The server settings are copied into the factory, so it does not depend on `imp` once
        // avvia returns.
        const ImpostazioniServer server = imp.server;
        apriArchivio([server] { return registroServer(server); });
    } else {
        apriArchivio([] { return registroLocale(); });
    }
}

// The order matters: m_aperto goes false first so AzioniDati gets no reader, the views let go of
// the old reader before it is replaced, and only then is the new reader built.
void FinestraRegistro::apriArchivio(std::function<std::unique_ptr<Letture>()> fabbrica)
{
    m_aperto = false;
    m_stato->setText(QStringLiteral("Apertura del registro..."));
    // The views let go of the old reader, and of what they read from it, before it goes.
    for (Vista* v : std::as_const(m_viste))
        v->usaFilo(nullptr);
    m_alunni->ricarica();
    // Nor does the window wait for the old one: a server still being tried is left to give up by itself,
    // and what was asked of it is dropped.
    m_turnoConta.annulla();
    m_turnoCancella.annulla();
    m_azioniDati->annulla();
    // Assigning the new reader destroys the old one, now that nothing refers to it.
    m_lettore = std::make_unique<FiloRegistro>(std::move(fabbrica));
    // The result comes back to this callback, which decides between falling back to this PC,
    // reporting the failure and handing out the new reader.
    m_lettore->chiedi<Apertura>(m_turnoRegistro, &apriEConta, [this](Apertura r, const ErroreRegistro&) {
        m_suServer = r.suServer;
        if (!r.aperto) {
            // A server that failed leads to the offer of this PC's store rather than to an error
            // box.
            if (r.suServer) {
                apriLocaleDopoServer(r.errore, r.passwordRifiutata);
                return;
            }
            m_stato->setText(QStringLiteral("Nessun registro aperto"));
            errore(r.errore + u'.');
            emit archivioPronto(false);
            return;
        }
        // Only a store that opened gets its figures shown, its role passed to the data actions and
        // its reader given to every view, and then the list and the current view are reloaded.
        m_aperto = true;
        m_stato->setText(testoStato(r));
        m_azioniDati->impostaRuolo(r.ruolo);
        for (Vista* v : std::as_const(m_viste))
            v->usaFilo(m_lettore.get());
        m_alunni->ricarica();
        if (vistaCorrente() != m_alunni)
            vistaCorrente()->ricarica();
        emit archivioPronto(true);
    });
}

// Yes starts another opening whose own result later emits archivioPronto; No emits it at once with
// false, leaving the reason in the status bar.
void FinestraRegistro::apriLocaleDopoServer(const QString& errore, bool passwordRifiutata)
{
    // The server answered when it refused the password.
    m_stato->setText(passwordRifiutata ? QStringLiteral("Il server della scuola ha rifiutato la password")
                                       : QStringLiteral("Il server della scuola non si raggiunge"));
    const QString domanda = errore + u'.' + QChar(13) + QStringLiteral("Vuoi leggere il registro di questo computer?");
    if (m_servizi.messaggi.mostra(domanda, Messaggi::SiNoInformazione, QStringLiteral("Registro di NUMERELLA.1")) ==
        Messaggi::Si) {
        apriArchivio([] { return registroLocale(); });
        return;
    }
    emit archivioPronto(false);
}

void FinestraRegistro::aggiornaStato()
{
    // Nothing is asked while opening or after a failed opening.
    if (!m_lettore || !m_aperto)
        return;
    // The same text as at opening: what waits for the server stays in view after a deletion or a refresh.
    m_lettore->chiedi<Apertura>(m_turnoRegistro, &apriEConta, [this](const Apertura& r, const ErroreRegistro&) {
        // A failed count leaves the previous text in place.
        if (r.aperto)
            m_stato->setText(testoStato(r));
    });
}

// A view without a table shows which tables can be exported; otherwise the suggested file is, for
// example, tabellina.csv in the Documents folder.
void FinestraRegistro::esportaTabella()
{
    Vista* vista = vistaCorrente();
    if (!vista->tabellaMostrata()) {
        m_servizi.messaggi.mostra(QStringLiteral("Si esportano le tabelle: gli alunni, le pratiche di un alunno e "
                                                 "le somme più sbagliate."));
        return;
    }
    const QString cartella = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString percorso =
        m_servizi.fileCsv(QDir(cartella).filePath(vista->nomeEsportazione() + QStringLiteral(".csv")));
    if (!percorso.isEmpty())
        esportaTabellaIn(percorso);
}

// Returns false when the view has no table or the file cannot be written, after showing the path
// and the reason; on success the status bar names the file for eight seconds.
bool FinestraRegistro::esportaTabellaIn(const QString& percorso)
{
    QAbstractItemModel* modello = vistaCorrente()->tabellaMostrata();
    if (!modello)
        return false;
    QString errore;
    if (!docente::salvaTabella(*modello, percorso, &errore)) {
        m_servizi.messaggi.mostra(QStringLiteral("Il file non si è potuto scrivere:") + QChar(13) +
                                  QDir::toNativeSeparators(percorso) + QChar(13) + errore);
        return false;
    }
    statusBar()->showMessage(QStringLiteral("Tabella esportata in %1").arg(QDir::toNativeSeparators(percorso)), 8000);
    return true;
}

// Checked here because the practice view's print request also reaches this method.
void FinestraRegistro::stampa()
{
    if (vistaCorrente()->stampabile())
        vistaCorrente()->stampa(m_servizi.stampanti, m_servizi.messaggi);
}

// Asks the current view which pupil to delete; with none, or with no reader, the teacher is told
// to pick one in the list.
void FinestraRegistro::cancellaAlunno()
{
    const std::optional<Alunno> alunno = vistaCorrente()->alunnoDaCancellare();
    if (!alunno || !m_lettore) {
        m_servizi.messaggi.mostra(QStringLiteral("Scegli prima un alunno nell'elenco degli alunni."));
        return;
    }
    const QString nome = alunno->nome;
    // Every practice of the pupil, whatever period the list shows: the spellings of the whole register (a
    // period may leave some out), and the count of them all.
    using Tutte = std::pair<qint64, QStringList>;
    // Counted on the reader's thread with the count turn, so reopening the store drops a count
    // still running.
    m_lettore->chiedi<Tutte>(
        m_turnoConta,
        [chiave = chiaveAlunno(nome), varianti = alunno->varianti, iscritto = alunno->iscritto](Letture& a) {
            // With no period the list covers the whole register: the pupil matching the name's key
            // and the same enrolment gives the count of complete and unfinished practices and
            // every spelling.
            for (const Alunno& tutto : a.alunni(Periodo{}))
                if (tutto.iscritto == iscritto && chiaveAlunno(tutto.nome) == chiave)
                    return Tutte{tutto.complete + tutto.incompiute, tutto.varianti};
            // When no such pupil is found, the practices of the spellings already known are
            // counted instead.
            return Tutte{qint64(a.pratiche(varianti).size()), varianti};
        },
        [this, nome, iscritto = alunno->iscritto](const Tutte& tutte, const ErroreRegistro&) {
            const qint64 quante = tutte.first;
            const QStringList varianti = tutte.second;
            // One practice reads "l'unica pratica", and 7 read "tutte le 7 pratiche".
            const QString domanda = QStringLiteral("Vuoi cancellare %1 di %2?")
                                        .arg(quante == 1 ? QStringLiteral("l'unica pratica")
                                                         : QStringLiteral("tutte le %1 pratiche").arg(quante),
                                             nome);
            cancellaDopoConferma(
                domanda, [varianti, iscritto](Letture& a) { return a.cancellaAlunno(varianti, iscritto); },
                [this, nome](int cancellate) {
                    // The count reported is the one the store returned, which may differ from the
                    // one asked about.
                    statusBar()->showMessage(QStringLiteral("Cancellate %1 pratiche di %2.").arg(cancellate).arg(nome),
                                             8000);
                    // The pupil's page has nothing left to show.
                    if (vistaCorrente() == m_alunno)
                        mostra(m_alunni);
                });
        });
}

void FinestraRegistro::cancellaVecchie()
{
    if (!m_lettore)
        return;
    // An invalid day means the teacher gave up, and nothing is counted.
    const QDate giorno = m_servizi.giornoLimite();
    if (!giorno.isValid())
        return;
    m_lettore->chiedi<qint64>(
        m_turnoConta,
        [giorno](Letture& a) {
            // The period ends the day before the chosen one, matching cancellaPrimaDi, which
            // deletes the practices begun before that day.
            return a.contaPratiche(Periodo{{}, giorno.addDays(-1)});
        },
        [this, giorno](qint64 quante, const ErroreRegistro&) {
            const QString data = giorno.toString(QStringLiteral("dd/MM/yyyy"));
            // A role that does not see every class is told that the others' practices are not its to delete.
            const QString soloProprie = m_azioniDati->ruolo() ? testoSoloProprie(*m_azioniDati->ruolo()) : QString();
            // With nothing to delete the teacher is told so and no confirmation is asked.
            if (quante <= 0) {
                m_servizi.messaggi.mostra(
                    (QStringLiteral("Non ci sono pratiche iniziate prima del %1. ").arg(data) + soloProprie).trimmed());
                return;
            }
            cancellaDopoConferma(
                QStringLiteral("Vuoi cancellare le %1 pratiche iniziate prima del %2?").arg(quante).arg(data),
                [giorno](Letture& a) { return a.cancellaPrimaDi(giorno); },
                [this, soloProprie](int cancellate) {
                    statusBar()->showMessage(
                        (QStringLiteral("Cancellate %1 pratiche. ").arg(cancellate) + soloProprie).trimmed(), 8000);
                });
        });
}

void FinestraRegistro::cancellaDopoConferma(const QString& domanda, std::function<int(Letture&)> cancella,
                                            std::function<void(int)> fatto)
{
    const QString testo = domanda + QChar(13) + QStringLiteral("Le pratiche cancellate non si possono recuperare.");
    if (m_servizi.messaggi.mostra(testo, Messaggi::SiNoInformazione, QStringLiteral("Cancella le pratiche")) !=
        Messaggi::Si)
        return;
    // The deletion runs on the reader's thread with its own turn; the callback checks the error
    // before using the count.
    m_lettore->chiedi<int>(m_turnoCancella, cancella, [this, fatto](int cancellate, const ErroreRegistro& guasto) {
        // With a role, a refused permission gets a message naming the role and the action.
        if (guasto.tipo == ErroreRegistro::Tipo::Permesso && m_azioniDati->ruolo()) {
            errore(testoPermesso(m_azioniDati->ruolo()->nome, QStringLiteral("cancellare queste pratiche"), guasto));
            return;
        }
        // Any other error, or a negative count, shows the store's error text and skips `fatto` and
        // the refresh.
        if (guasto || cancellate < 0) {
            errore(guasto.testo + u'.');
            return;
        }
        fatto(cancellate);
        // The refresh also recounts the status bar, so what waits for the server stays correct
        // after the deletion.
        aggiorna();
    });
}

void FinestraRegistro::closeEvent(QCloseEvent* evento)
{
    QSettings m = memoria();
    m.setValue(QStringLiteral("geometria"), saveGeometry());
    Vista* vista = vistaCorrente();
    // A view that is not a main one is saved as the Pupils list, so the next start never opens on
    // a pupil's page or a practice.
    m.setValue(QStringLiteral("vista"), vista->principale() ? vista->objectName() : m_alunni->objectName());
    // The connection is closed in its thread; a server still being tried is waited for two seconds at most,
    // then left to give up by itself.
    for (Vista* v : std::as_const(m_viste))
        v->usaFilo(nullptr);
    // The turns are dropped before the reader goes, so no late result reaches a window that is
    // closing.
    m_turnoRegistro.annulla();
    m_turnoConta.annulla();
    m_turnoCancella.annulla();
    m_azioniDati->annulla();
    m_lettore.reset();
    m_aperto = false;
    // QDeadlineTimer(2000) is in milliseconds.
    FiloRegistro::attendiTutti(QDeadlineTimer(2000));
    QMainWindow::closeEvent(evento);
}

} // namespace numerella::docente
