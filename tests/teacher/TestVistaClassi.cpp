// The teacher's window on the school's roster, on a real SQLite store in a temporary folder and on the
// private PostgreSQL server: the Classi view (a pupil added by hand with the name to type proposed, a name
// to type changed, a CSV roster previewed then imported, a file that cannot be read), the names that belong
// to no pupil assigned, and what a teacher's role and the office's may do.
#include "PraticheDiProva.h"
#include "ServerPostgres.h"

#include "platform/Impostazioni.h"
#include "register/roster/Anagrafe.h"
#include "register/roster/Classi.h"
#include "register/store/ArchivioLocale.h"
#include "teacher/actions/ImportaAlunni.h"
#include "teacher/dialogs/DialogoImportazione.h"
#include "teacher/views/VistaClassi.h"
#include "teacher/views/VistaNomiDaAssegnare.h"
#include "teacher/window/FinestraRegistro.h"

#include "FakePlatform.h"
#include "FakePrinter.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerella;
using namespace numerella::docente;

namespace {

const QString kAnno = QStringLiteral("2026/2027");

PraticaRegistrata praticaDel(const QString& nome, const QString& giorno)
{
    PraticaRegistrata p = prova::pratica(nome, 40);
    p.inizio = giorno + QStringLiteral("T09:15:07+01:00");
    p.fine = giorno + QStringLiteral("T09:31:40+01:00");
    return p;
}

// The rows of a table as "a|b|c", sorted.
QStringList righe(const QAbstractItemModel& m)
{
    QStringList tutte;
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList campi;
        for (int c = 0; c < m.columnCount(); ++c)
            campi << m.index(r, c).data().toString();
        tutte << campi.join(u'|');
    }
    tutte.sort();
    return tutte;
}

QStringList testi(const QListWidget& l)
{
    QStringList t;
    for (int i = 0; i < l.count(); ++i)
        t << l.item(i)->text();
    return t;
}

// The year's pupils in the store, "class|surname|name|name to type", sorted.
QStringList iscrittiNelRegistro(QSqlDatabase& db)
{
    QStringList tutti;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT c.nome, i.cognome, i.nome, i.nome_da_digitare FROM iscritto i"
                          " JOIN classe c ON c.id = i.classe"));
    while (q.next())
        tutti << QStringLiteral("%1|%2|%3|%4")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
    tutti.sort();
    return tutti;
}

const QStringList kIscrittiIniziali{"2A|Rossi|Luca|Luca", "4B|Verdi|Anna|Anna"};

} // namespace

class TestVistaClassi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aggiuntaAMano_data();
    void aggiuntaAMano();
    void cambioDelNome_data();
    void cambioDelNome();
    void importazione_data();
    void importazione();
    void anteprima();
    void nomiDaAssegnare();
    void dueAssegnazioniDiSeguito();
    void sulServer_data();
    void sulServer();

private:
    // Opens the window on `fabbrica` and shows the Classi view of the test's year.
    void apri(std::function<std::unique_ptr<Letture>()> fabbrica = {});
    // Runs `azione` and waits for `vista` to have read again.
    bool dopo(Vista* vista, const std::function<void()>& azione);
    // Chooses the class `nome` in the Classi view.
    bool scegliClasse(const QString& nome);

    std::unique_ptr<QTemporaryDir> m_cartella;
    std::unique_ptr<prova::MessaggiFinti> m_messaggi;
    std::unique_ptr<prova::FabbricaStampanteFinta> m_stampanti;
    std::unique_ptr<FinestraRegistro> m_finestra;
    std::unique_ptr<ArchivioLocale> m_archivio; // the same store, written beside the window
    QString m_fileAnagrafe;
    std::optional<PianoImportazione> m_piano; // the last preview shown
    bool m_conferma = true;
    std::unique_ptr<prova::ServerPostgres> m_server;
};

void TestVistaClassi::init()
{
    m_cartella = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", m_cartella->filePath(QStringLiteral("dati")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_cartella->filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", m_cartella->filePath(QStringLiteral("sistema")).toLocal8Bit());
    m_archivio = std::make_unique<ArchivioLocale>();
    QVERIFY(m_archivio->apri(percorsoArchivioPredefinito()));
    QSqlDatabase& db = m_archivio->connessione();
    const auto c2a = aggiungiClasse(db, kAnno, QStringLiteral("2A"), nullptr);
    const auto c4b = aggiungiClasse(db, kAnno, QStringLiteral("4B"), nullptr);
    QVERIFY(c2a && c4b);
    QVERIFY(
        aggiungiIscritto(db, *c2a, QStringLiteral("Rossi"), QStringLiteral("Luca"), QStringLiteral("Luca"), nullptr));
    QVERIFY(
        aggiungiIscritto(db, *c4b, QStringLiteral("Verdi"), QStringLiteral("Anna"), QStringLiteral("Anna"), nullptr));
    for (const auto& [nome, giorno] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Luca", "2026-10-01"}, {"Lcua", "2026-10-02"}, {"lcua ", "2026-10-03"}, {"Marco", "2026-10-04"}})
        QVERIFY(m_archivio->scrivi(praticaDel(QLatin1String(nome), QLatin1String(giorno))));
    Impostazioni imp;
    imp.registro.attivo = true;
    QVERIFY(scriviImpostazioniUtente(imp));
    m_messaggi = std::make_unique<prova::MessaggiFinti>();
    m_stampanti = std::make_unique<prova::FabbricaStampanteFinta>();
    m_fileAnagrafe = m_cartella->filePath(QStringLiteral("alunni.csv"));
    m_piano.reset();
    m_conferma = true;
    ServiziRegistro servizi{*m_messaggi, *m_stampanti, {}, {}, {}, [](QWidget*) { return false; }};
    servizi.classi.fileAnagrafe = [this] { return m_fileAnagrafe; };
    servizi.classi.confermaImportazione = [this](QWidget*, const PianoImportazione& piano, const QString& anno) {
        m_piano = piano;
        return anno == kAnno && m_conferma;
    };
    m_finestra = std::make_unique<FinestraRegistro>(servizi);
}

void TestVistaClassi::cleanup()
{
    m_finestra.reset();
    QVERIFY(FiloRegistro::attendiTutti(QDeadlineTimer(30000)));
    QVERIFY2(m_messaggi->problemi().isEmpty(), qPrintable(m_messaggi->problemi()));
    m_messaggi.reset();
    m_stampanti.reset();
    m_archivio.reset();
    m_cartella.reset();
}

bool TestVistaClassi::dopo(Vista* vista, const std::function<void()>& azione)
{
    QSignalSpy caricata(vista, &Vista::caricata);
    azione();
    return caricata.wait(20000);
}

void TestVistaClassi::apri(std::function<std::unique_ptr<Letture>()> fabbrica)
{
    QSignalSpy pronto(m_finestra.get(), &FinestraRegistro::archivioPronto);
    m_finestra->show();
    m_finestra->apriArchivio(fabbrica ? fabbrica : [] { return registroLocale(); });
    QTRY_COMPARE_WITH_TIMEOUT(pronto.size(), 1, 20000);
    QVERIFY(pronto.first().first().toBool());
    QVERIFY(dopo(m_finestra->classi(), [this] { m_finestra->findChild<QAction*>("AzioneClassi")->trigger(); }));
    QCOMPARE(m_finestra->vistaCorrente(), m_finestra->classi());
    QVERIFY(dopo(m_finestra->classi(), [this] { m_finestra->classi()->scegliAnno(kAnno); }));
}

bool TestVistaClassi::scegliClasse(const QString& nome)
{
    return dopo(m_finestra->classi(), [&] { m_finestra->classi()->scegliClasse(nome); }) &&
           m_finestra->classi()
               ->findChild<QLabel*>("TitoloClassi")
               ->text()
               .startsWith(QStringLiteral("Classe ") + nome + u',');
}

void TestVistaClassi::aggiuntaAMano_data()
{
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("aMano");    // the name to type the teacher writes over the proposal
    QTest::addColumn<QString>("proposto"); // what the view proposed
    QTest::addColumn<QString>("rifiuto");  // the box, when the pupil is not added
    QTest::addColumn<QStringList>("classe");
    QTest::addRow("un nome nuovo, senza cognome") << ""
                                                  << "Marta"
                                                  << ""
                                                  << "Marta"
                                                  << "" << QStringList{"Rossi|Luca|Luca", "|Marta|Marta"};
    QTest::addRow("un omonimo della classe") << "Bianchi"
                                             << "Luca"
                                             << ""
                                             << "Luca B."
                                             << "" << QStringList{"Bianchi|Luca|Luca B.", "Rossi|Luca|Luca"};
    QTest::addRow("un omonimo di un'altra classe") << "Neri"
                                                   << "Anna"
                                                   << ""
                                                   << "Anna N."
                                                   << "" << QStringList{"Neri|Anna|Anna N.", "Rossi|Luca|Luca"};
    QTest::addRow("scritto a mano") << "Bianchi"
                                    << "Luca"
                                    << "Lucone"
                                    << "Luca B."
                                    << "" << QStringList{"Bianchi|Luca|Lucone", "Rossi|Luca|Luca"};
    QTest::addRow("a mano, già di un'altra classe")
        << ""
        << "Marco"
        << " ANNA "
        << "Marco"
        << "Il nome «ANNA» è già di un altro alunno di quest'anno." << QStringList{"Rossi|Luca|Luca"};
}

// A pupil added by hand: the name to type proposed from the year's pupils (the first name, the surname's
// initial when taken), which the teacher may write over; a name already taken in the year is refused.
void TestVistaClassi::aggiuntaAMano()
{
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QString, aMano);
    QFETCH(QString, proposto);
    QFETCH(QString, rifiuto);
    QFETCH(QStringList, classe);
    apri();
    VistaClassi* vista = m_finestra->classi();
    QVERIFY(scegliClasse(QStringLiteral("2A")));
    QTest::keyClicks(vista->findChild<QLineEdit*>("CognomeNuovo"), cognome);
    QTest::keyClicks(vista->findChild<QLineEdit*>("NomeNuovo"), nome);
    auto* daDigitare = vista->findChild<QLineEdit*>("NomeDaDigitareNuovo");
    QCOMPARE(daDigitare->text(), proposto);
    if (!aMano.isEmpty()) {
        daDigitare->selectAll();
        QTest::keyClicks(daDigitare, aMano);
        QTest::keyClicks(vista->findChild<QLineEdit*>("NomeNuovo"), QStringLiteral(" ")); // no new proposal
        QCOMPARE(daDigitare->text(), aMano);
    }
    auto* aggiungi = vista->findChild<QPushButton*>("AggiungiAlunno");
    if (rifiuto.isEmpty()) {
        QVERIFY(dopo(vista, [&] { QTest::mouseClick(aggiungi, Qt::LeftButton); }));
    } else {
        m_messaggi->aspetta(rifiuto, Messaggi::SoloOk, {}, Messaggi::Ok);
        QTest::mouseClick(aggiungi, Qt::LeftButton);
    }
    QCOMPARE(righe(vista->modello()), classe);
    QCOMPARE(iscrittiNelRegistro(m_archivio->connessione()).size(), classe.size() + 1);
}

void TestVistaClassi::cambioDelNome_data()
{
    QTest::addColumn<QString>("assegnata"); // a spelling assigned to Anna beforehand
    QTest::addColumn<QString>("nuovo");
    QTest::addColumn<QString>("rifiuto");
    QTest::addColumn<QString>("poi"); // Luca Rossi's name to type then
    QTest::addRow("un nome libero") << ""
                                    << "Luca R."
                                    << ""
                                    << "Luca R.";
    QTest::addRow("lo stesso, in maiuscolo") << ""
                                             << "LUCA"
                                             << ""
                                             << "LUCA";
    QTest::addRow("il nome di un altro") << ""
                                         << " anna"
                                         << "Il nome «anna» è già di un altro alunno di quest'anno."
                                         << "Luca";
    // The view knows the names to type, the store the spellings assigned too.
    QTest::addRow("una grafia assegnata") << "Ana"
                                          << "ana"
                                          << "Il nome «ana» è già di un altro alunno di quest'anno."
                                          << "Luca";
    QTest::addRow("vuoto") << ""
                           << " "
                           << "Il nome da digitare è vuoto."
                           << "Luca";
}

void TestVistaClassi::cambioDelNome()
{
    QFETCH(QString, assegnata);
    QFETCH(QString, nuovo);
    QFETCH(QString, rifiuto);
    QFETCH(QString, poi);
    if (!assegnata.isEmpty()) {
        QSqlQuery q(m_archivio->connessione());
        QVERIFY(q.exec(QStringLiteral("SELECT id FROM iscritto WHERE nome = 'Anna'")) && q.next());
        QVERIFY(assegnaGrafia(m_archivio->connessione(), assegnata, q.value(0).toLongLong(), nullptr));
    }
    apri();
    VistaClassi* vista = m_finestra->classi();
    QVERIFY(scegliClasse(QStringLiteral("2A")));
    vista->findChild<QTableView*>("TabellaIscritti")->selectRow(0);
    auto* scelto = vista->findChild<QLineEdit*>("NomeDaDigitareScelto");
    QCOMPARE(scelto->text(), QStringLiteral("Luca"));
    scelto->setText(nuovo);
    auto* cambia = vista->findChild<QPushButton*>("CambiaNomeDaDigitare");
    if (!rifiuto.isEmpty())
        m_messaggi->aspetta(rifiuto, Messaggi::SoloOk, {}, Messaggi::Ok);
    // A refusal of the store reads the class again too; one of the view's own does not.
    const bool dalRegistro = !assegnata.isEmpty() || rifiuto.isEmpty();
    if (dalRegistro)
        QVERIFY(dopo(vista, [&] { QTest::mouseClick(cambia, Qt::LeftButton); }));
    else
        QTest::mouseClick(cambia, Qt::LeftButton);
    QCOMPARE(righe(vista->modello()), QStringList{"Rossi|Luca|" + poi});
    QVERIFY(iscrittiNelRegistro(m_archivio->connessione()).contains("2A|Rossi|Luca|" + poi));
}

void TestVistaClassi::importazione_data()
{
    QTest::addColumn<QByteArray>("contenuto"); // empty: no file
    QTest::addColumn<bool>("conferma");
    QTest::addColumn<QStringList>("nuovi"); // as the preview showed them
    QTest::addColumn<QStringList>("altro"); // the preview's other lists, in brief
    QTest::addColumn<QStringList>("registro");
    const QByteArray classi = "Classe;Cognome;Nome\r\n2A;Rossi;Luca\r\n2a;Bianchi;Luca\r\n5C;Gialli;Ugo\r\n2A;;\r\n"
                              "2A;Neri;Ugo\r\n";
    const QStringList nuovi{"2A|Bianchi|Luca|Luca B.", "5C|Gialli|Ugo|Ugo G.", "2A|Neri|Ugo|Ugo N."};
    const QStringList altro{"rifiutata 5", "presente Rossi Luca", "classe nuova 5C", "da rivedere Luca -> Luca R."};
    QTest::addRow("confermata") << classi << true << nuovi << altro
                                << QStringList{"2A|Bianchi|Luca|Luca B.", "2A|Neri|Ugo|Ugo N.", "2A|Rossi|Luca|Luca",
                                               "4B|Verdi|Anna|Anna", "5C|Gialli|Ugo|Ugo G."};
    QTest::addRow("annullata") << classi << false << nuovi << altro << kIscrittiIniziali;
    QTest::addRow("nomi soli, nella classe scelta")
        << QByteArray("Marta\nPiero\n") << true << QStringList{"2A||Marta|Marta", "2A||Piero|Piero"} << QStringList{}
        << QStringList{"2A|Rossi|Luca|Luca", "2A||Marta|Marta", "2A||Piero|Piero", "4B|Verdi|Anna|Anna"};
    QTest::addRow("file assente") << QByteArray() << true << QStringList{} << QStringList{} << kIscrittiIniziali;
    QTest::addRow("foglio di calcolo") << QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) << true << QStringList{}
                                       << QStringList{} << kIscrittiIniziali;
    QTest::addRow("vuoto") << QByteArray("\xEF\xBB\xBF\r\n") << true << QStringList{} << QStringList{}
                           << kIscrittiIniziali;
}

// A roster imported from the Classi view: the preview shows what the import would do, and only the teacher's
// yes stores it, in one go; a file that cannot be read is told with its reason and stores nothing.
void TestVistaClassi::importazione()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(bool, conferma);
    QFETCH(QStringList, nuovi);
    QFETCH(QStringList, altro);
    QFETCH(QStringList, registro);
    if (!contenuto.isEmpty()) {
        QFile file(m_fileAnagrafe);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contenuto);
    }
    const AnteprimaAnagrafe letta = leggiAnagrafe(m_fileAnagrafe);
    apri();
    VistaClassi* vista = m_finestra->classi();
    QVERIFY(scegliClasse(QStringLiteral("2A")));
    m_conferma = conferma;
    if (!letta.valida())
        m_messaggi->aspetta(letta.errore, Messaggi::SoloOk, {}, Messaggi::Ok);
    QVERIFY(dopo(vista, [&] { QTest::mouseClick(vista->findChild<QPushButton*>("ImportaCsv"), Qt::LeftButton); }));
    QCOMPARE(m_piano.has_value(), letta.valida());
    if (m_piano) {
        QStringList mostrati, resto;
        for (const AlunnoAggiunto& a : m_piano->nuovi)
            mostrati << QStringList{a.classe, a.cognome, a.nome, a.nomeDaDigitare}.join(u'|');
        for (const RigaRifiutata& r : m_piano->rifiutate)
            resto << QStringLiteral("rifiutata %1").arg(r.riga);
        for (const AlunnoLetto& a : m_piano->presenti)
            resto << QStringLiteral("presente %1 %2").arg(a.cognome, a.nome);
        for (const QString& c : m_piano->classiNuove)
            resto << QStringLiteral("classe nuova ") + c;
        for (const NomeDaRivedere& d : m_piano->daRivedere)
            resto << QStringLiteral("da rivedere %1 -> %2").arg(d.nomeDaDigitare, d.proposto);
        QCOMPARE(mostrati, nuovi);
        QCOMPARE(resto, altro);
    }
    QCOMPARE(iscrittiNelRegistro(m_archivio->connessione()), registro);
    if (registro != kIscrittiIniziali) // the class shown is read again
        QTRY_COMPARE(righe(vista->modello()).size(),
                     registro.filter(QRegularExpression(QStringLiteral("^2A\\|"))).size());
}

// The preview box shows the plan's lists, one row each, with the reasons of the lines refused.
void TestVistaClassi::anteprima()
{
    PianoImportazione piano;
    piano.nuovi = {
        {QStringLiteral("2A"), QStringLiteral("Bianchi"), QStringLiteral("Luca"), QStringLiteral("Luca B."), 3}};
    piano.rifiutate = {{5, QStringLiteral("2A;;"), QStringLiteral("manca il nome")}};
    piano.presenti = {{QStringLiteral("Rossi"), QStringLiteral("Luca"), QStringLiteral("2A"), 2}};
    piano.classiNuove = {QStringLiteral("5C")};
    piano.daRivedere = {{QStringLiteral("2A"), QStringLiteral("Rossi"), QStringLiteral("Luca"), QStringLiteral("Luca"),
                         QStringLiteral("Luca R.")}};
    DialogoImportazione dialogo(piano, kAnno);
    QCOMPARE(dialogo.riassunto()->text(),
             QStringLiteral("Anno scolastico 2026/2027: 1 alunni da aggiungere, 1 righe rifiutate, 1 alunni già "
                            "presenti. Classi nuove: 5C. Nomi da rivedere dopo l'importazione: 1."));
    QTableWidget* t = dialogo.tabella();
    QCOMPARE(t->rowCount(), 4);
    const auto riga = [t](int r) {
        QStringList campi;
        for (int c = 0; c < t->columnCount(); ++c)
            campi << t->item(r, c)->text();
        return campi.join(u'|');
    };
    QCOMPARE(riga(0), QStringLiteral("Da aggiungere|3|2A|Bianchi|Luca|Luca B."));
    QCOMPARE(riga(1), QStringLiteral("Rifiutata|5|||2A;;|manca il nome"));
    QCOMPARE(riga(2), QStringLiteral("Già presente|2|2A|Rossi|Luca|"));
    QVERIFY(riga(3).startsWith(QStringLiteral("Da rivedere||2A|Rossi|Luca|scrive «Luca»")));
}

// The names of the year's practices that belong to no pupil, with the closest names to type as suggestions;
// a name assigned leaves the list, and its practices, those to come too, are the pupil's.
void TestVistaClassi::nomiDaAssegnare()
{
    apri();
    VistaNomiDaAssegnare* vista = m_finestra->nomiDaAssegnare();
    QAction* azione = m_finestra->findChild<QAction*>("AzioneNomiDaAssegnare");
    QCOMPARE(azione->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_5));
    QCOMPARE(m_finestra->findChild<QAction*>("AzioneClassi")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_4));
    QVERIFY(dopo(vista, [&] { azione->trigger(); }));
    QCOMPARE(m_finestra->vistaCorrente(), vista);
    QVERIFY(dopo(vista, [&] { vista->scegliAnno(kAnno); }));
    QCOMPARE(vista->titolo()->text(), QStringLiteral("Nomi da assegnare"));
    QCOMPARE(righe(vista->modello()), (QStringList{"Marco|1|04/10/2026|", "lcua|2|03/10/2026|Luca"}));

    QVERIFY(vista->scegliNome(QStringLiteral("lcua")));
    QCOMPARE(vista->alunni()->itemText(0), QStringLiteral("Luca (2A, Rossi Luca)")); // the suggestion first
    QCOMPARE(vista->alunni()->currentIndex(), 0);
    QVERIFY(dopo(vista, [&] { QTest::mouseClick(vista->findChild<QPushButton*>("AssegnaNome"), Qt::LeftButton); }));
    QCOMPARE(righe(vista->modello()), QStringList{"Marco|1|04/10/2026|"});
    QVERIFY(vista->esito()->text().startsWith(QStringLiteral("«lcua» ora è di Luca (2A, Rossi Luca)")));

    // A practice written after the assignment, in yet another case, is Luca's.
    QVERIFY(m_archivio->scrivi(praticaDel(QStringLiteral(" LCUA"), QStringLiteral("2026-11-05"))));
    QSqlQuery q(m_archivio->connessione());
    QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM pratica_iscritto k JOIN iscritto i ON i.id = k.iscritto"
                                  " WHERE i.cognome = 'Rossi'")) &&
            q.next());
    QCOMPARE(q.value(0).toInt(), 4);
    QVERIFY(dopo(vista, [&] { m_finestra->aggiorna(); }));
    QCOMPARE(righe(vista->modello()), QStringList{"Marco|1|04/10/2026|"});

    // Someone else gave "Marco" to Anna meanwhile: the store refuses it to Luca, and the list is read again.
    QVERIFY(vista->scegliNome(QStringLiteral("Marco")));
    QSqlQuery anna(m_archivio->connessione());
    QVERIFY(anna.exec(QStringLiteral("SELECT id FROM iscritto WHERE nome = 'Anna'")) && anna.next());
    QVERIFY(assegnaGrafia(m_archivio->connessione(), QStringLiteral("Marco"), anna.value(0).toLongLong(), nullptr));
    vista->alunni()->setCurrentIndex(vista->alunni()->findText(QStringLiteral("Luca (2A, Rossi Luca)")));
    m_messaggi->aspetta(QStringLiteral("Il nome «Marco» è già di un alunno di quest'anno."), Messaggi::SoloOk, {},
                        Messaggi::Ok);
    QVERIFY(dopo(vista, [&] { vista->assegna(); }));
    QCOMPARE(vista->modello().rowCount(), 0);
}

// Two names assigned one after the other, before the first answer: both are stored, neither drops the other.
void TestVistaClassi::dueAssegnazioniDiSeguito()
{
    apri();
    VistaNomiDaAssegnare* vista = m_finestra->nomiDaAssegnare();
    QVERIFY(dopo(vista, [&] { m_finestra->mostraNomiDaAssegnare(); }));
    QVERIFY(dopo(vista, [&] { vista->scegliAnno(kAnno); }));
    QVERIFY(vista->scegliNome(QStringLiteral("lcua")));
    vista->assegna();
    QVERIFY(vista->scegliNome(QStringLiteral("Marco")));
    vista->alunni()->setCurrentIndex(vista->alunni()->findText(QStringLiteral("Anna (4B, Verdi Anna)")));
    vista->assegna();
    QTRY_COMPARE_WITH_TIMEOUT(vista->modello().rowCount(), 0, 20000);
    QSqlQuery q(m_archivio->connessione());
    QVERIFY(q.exec(QStringLiteral("SELECT group_concat(chiave, ',') FROM (SELECT chiave FROM assegnazione"
                                  " ORDER BY chiave)")) &&
            q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("lcua,marco"));
}

void TestVistaClassi::sulServer_data()
{
    QTest::addColumn<QString>("ruolo");
    QTest::addColumn<QStringList>("classi");
    QTest::addColumn<bool>("segreteria");
    QTest::addRow("docente") << "maria" << QStringList{"2A"} << false;
    QTest::addRow("segreteria") << "ufficio" << QStringList{"2A", "4B"} << true;
}

// On the school's server: a teacher's role sees only its classes, may add its pupils but not take a name of
// a class it cannot see, and is told in Italian that the office alone gives classes to teachers and makes
// classes; the office's role sees every class and edits which teachers have it.
void TestVistaClassi::sulServer()
{
    QFETCH(QString, ruolo);
    QFETCH(QStringList, classi);
    QFETCH(bool, segreteria);
    if (!m_server) {
        m_server = std::make_unique<prova::ServerPostgres>();
        QVERIFY2(m_server->avvia(), qPrintable(m_server->errore()));
    }
    const QStringList ruoli{"maria", "ufficio"};
    QVERIFY2(m_server->azzera(ruoli), qPrintable(m_server->errore()));
    QVERIFY2(m_server->psqlFile(QStringLiteral(NUMERELLA_SCRIPT_SQL)), qPrintable(m_server->errore()));
    bool ok = false;
    m_server->psql(
        QStringLiteral(
            "CREATE ROLE maria LOGIN IN ROLE numerella_insegnante; CREATE ROLE ufficio LOGIN IN ROLE "
            "numerella_segreteria; INSERT INTO anno_scolastico VALUES ('2026/2027', '2026-09-01', '2027-09-01');"
            " INSERT INTO classe (anno, nome) VALUES ('2026/2027', '2A'), ('2026/2027', '4B');"
            " INSERT INTO iscritto (classe, anno, cognome, nome, nome_da_digitare) SELECT id, anno, 'Rossi', 'Luca',"
            " 'Luca' FROM classe WHERE nome = '2A';"
            " INSERT INTO iscritto (classe, anno, cognome, nome, nome_da_digitare) SELECT id, anno, 'Verdi', 'Anna',"
            " 'Anna' FROM classe WHERE nome = '4B';"
            " INSERT INTO docente_classe SELECT 'maria', id FROM classe WHERE nome = '2A'"),
        QStringLiteral("postgres"), &ok);
    QVERIFY2(ok, qPrintable(m_server->errore()));
    const ConfigurazioneServer c = m_server->configurazione(ruolo);
    apri([c] { return std::make_unique<Letture>(c); });
    VistaClassi* vista = m_finestra->classi();
    QCOMPARE(testi(*vista->classi()), classi);
    QVERIFY(scegliClasse(QStringLiteral("2A")));
    QVERIFY(vista->gruppoDocenti()->isVisibleTo(m_finestra.get()));
    QCOMPARE(testi(*vista->docenti()), QStringList{"maria"});
    QCOMPARE(righe(vista->modello()), QStringList{"Rossi|Luca|Luca"});

    // Anna of 4B is not Maria's to see, yet her name to type is taken: the store says so.
    const QString preso = QStringLiteral("Il nome «Anna» è già di un altro alunno di quest'anno.");
    // The office sees it and proposes another; a teacher, who is told nothing of other classes' names,
    // proposes it and the server refuses it.
    QTest::keyClicks(vista->findChild<QLineEdit*>("NomeNuovo"), QStringLiteral("Anna"));
    QCOMPARE(vista->findChild<QLineEdit*>("NomeDaDigitareNuovo")->text(),
             segreteria ? QStringLiteral("Anna 1") : QStringLiteral("Anna"));
    vista->findChild<QLineEdit*>("NomeDaDigitareNuovo")->setText(QStringLiteral("Anna"));
    m_messaggi->aspetta(preso, Messaggi::SoloOk, {}, Messaggi::Ok);
    if (segreteria)
        vista->aggiungiAlunno(); // seen by the view itself
    else
        QVERIFY(dopo(vista, [&] { vista->aggiungiAlunno(); }));
    QCOMPARE(righe(vista->modello()), QStringList{"Rossi|Luca|Luca"});

    vista->findChild<QLineEdit*>("RuoloDocente")->setText(QStringLiteral("luigi"));
    if (!segreteria)
        m_messaggi->aspetta(QStringLiteral("Solo la segreteria può assegnare le classi ai docenti."), Messaggi::SoloOk,
                            {}, Messaggi::Ok);
    QVERIFY(dopo(vista, [&] { vista->aggiungiDocente(); }));
    QCOMPARE(testi(*vista->docenti()), segreteria ? (QStringList{"luigi", "maria"}) : QStringList{"maria"});
    vista->docenti()->setCurrentRow(vista->docenti()->count() - 1); // maria
    if (!segreteria)
        m_messaggi->aspetta(QStringLiteral("Solo la segreteria può togliere le classi ai docenti."), Messaggi::SoloOk,
                            {}, Messaggi::Ok);
    QVERIFY(dopo(vista, [&] { vista->togliDocente(); }));
    QCOMPARE(testi(*vista->docenti()), segreteria ? QStringList{"luigi"} : QStringList{"maria"});
    QCOMPARE(m_server->psql(QStringLiteral("SELECT string_agg(ruolo, ',' ORDER BY ruolo) FROM docente_classe")),
             segreteria ? QStringLiteral("luigi") : QStringLiteral("maria"));

    vista->findChild<QLineEdit*>("NomeNuovaClasse")->setText(QStringLiteral("5C"));
    if (!segreteria)
        m_messaggi->aspetta(QStringLiteral("Solo la segreteria può aggiungere le classi."), Messaggi::SoloOk, {},
                            Messaggi::Ok);
    QVERIFY(dopo(vista, [&] { vista->aggiungiClasse(); }));
    QCOMPARE(testi(*vista->classi()), segreteria ? (QStringList{"2A", "4B", "5C"}) : QStringList{"2A"});

    // A roster that needs a new class: the office's is stored, a teacher's refused as a whole.
    QFile file(m_fileAnagrafe);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Cognome;Nome;Classe\nBlu;Ada;2A\nNeri;Ugo;6D\n");
    file.close();
    if (!segreteria)
        m_messaggi->aspetta(QStringLiteral("Solo la segreteria può aggiungere le classi: nessun alunno importato."),
                            Messaggi::SoloOk, {}, Messaggi::Ok);
    QVERIFY(dopo(vista, [&] { vista->importa(); }));
    QVERIFY(m_piano && m_piano->classiNuove == QStringList{"6D"});
    QCOMPARE(m_server->psql(QStringLiteral("SELECT count(*) FROM iscritto")), segreteria ? "4" : "2");
}

QTEST_MAIN(TestVistaClassi)
#include "TestVistaClassi.moc"
