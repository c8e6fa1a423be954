// Pictures of the teacher's program (scripts/schermate): a sample class's register is written into a
// temporary folder by the register's own writer, then the Pupils view, a pupil's chart, the sums most
// often wrong and the map of facts (the class's, a pupil's) are saved as pictures, and the class list is
// printed into a PDF file; then the class's roster is added, with a few names typed wrong, and the Classi
// view and the names to assign are saved too.
//   schermate_registro FOLDER
#include "core/Valutazione.h"
#include "platform/Impostazioni.h"
#include "platform/ServiziQt.h"
#include "platform/StampanteQt.h"
#include "register/store/ArchivioLocale.h"
#include "register/roster/Classi.h"
#include "teacher/window/FinestraRegistro.h"
#include "teacher/views/VistaAlunni.h"
#include "teacher/views/VistaAlunno.h"
#include "teacher/views/VistaClassi.h"
#include "teacher/views/VistaNomiDaAssegnare.h"
#include "teacher/views/VistaSbagliate.h"
#include "teacher/views/VistaTabellina.h"

#include <QApplication>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <cstdio>

using namespace numerella;
using namespace numerella::docente;

namespace {

class MessaggiMuti : public Messaggi
{
public:
    int mostra(const QString& testo, int, const QString&) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(testo));
        return Ok;
    }
};

// Waits for `segnale` of `oggetto`, at most ten seconds, then lets the window paint.
template <class O, class S> void attendi(O* oggetto, S segnale)
{
    QEventLoop ciclo;
    QObject::connect(oggetto, segnale, &ciclo, &QEventLoop::quit);
    QTimer::singleShot(10000, &ciclo, &QEventLoop::quit);
    ciclo.exec();
    QEventLoop pausa;
    QTimer::singleShot(300, &pausa, &QEventLoop::quit);
    pausa.exec();
}

bool salva(QWidget* finestra, const QString& file)
{
    const bool fatto = finestra->grab().save(file);
    std::printf("%s %s\n", fatto ? "saved" : "FAILED", qPrintable(file));
    return fatto;
}

// A class of eight over a term: each pupil a few practices a week, getting better, in two ranges.
bool riempi(const QString& percorso)
{
    ArchivioLocale archivio;
    if (!archivio.apri(percorso))
        return false;
    const QStringList nomi = {QStringLiteral("Anna"),   QStringLiteral("Bruno"), QStringLiteral("Chiara"),
                              QStringLiteral("Davide"), QStringLiteral("Elisa"), QStringLiteral("Federico"),
                              QStringLiteral("Giulia"), QStringLiteral("Nicolò")};
    QRandomGenerator caso(7);
    const QDateTime inizio(QDate(2026, 9, 21), QTime(9, 0), QTimeZone("Europe/Rome"));
    for (int settimana = 0; settimana < 12; ++settimana) {
        for (int n = 0; n < nomi.size(); ++n) {
            PraticaRegistrata r;
            r.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            r.nome = nomi[n];
            r.computer = QStringLiteral("aula2-pc%1").arg(n + 1, 2, 10, QLatin1Char('0'));
            r.utente = QStringLiteral("alunno");
            const QDateTime quando = inizio.addDays(7 * settimana + n % 5).addSecs(600 * n);
            r.inizio = istanteIso(quando);
            r.fine = istanteIso(quando.addSecs(900));
            r.fascia = settimana < 6 ? 1 : 3;
            r.modo = QStringLiteral(" Calcola la somma");
            r.completa = caso.bounded(8) != 0;
            r.risposte = r.completa ? 40 : 12;
            const int bravura = 55 + 3 * settimana + 4 * (n % 4);
            for (int k = 1; k <= r.risposte; ++k) {
                OperazioneRegistrata o;
                o.numero = k;
                o.primo = 1 + caso.bounded(r.fascia == 1 ? 9 : 15);
                o.secondo = 1 + caso.bounded(r.fascia == 1 ? 9 : 15);
                o.forma = 1;
                o.attesa = QString::number(o.primo + o.secondo);
                // Carrying over ten is harder.
                const bool riporto = (o.primo % 10) + (o.secondo % 10) >= 10;
                o.esatta = int(caso.bounded(100)) < (riporto ? bravura - 25 : bravura + 15);
                o.data = o.esatta ? o.attesa : QString::number(o.primo + o.secondo + (caso.bounded(2) ? 1 : -1));
                o.secondi = 3 + caso.bounded(12);
                // The time to the millisecond, quicker week by week; the review brings back the first few
                // questions of the later weeks.
                o.millisecondi = std::max<qint64>(700, 900 + (o.secondi - 3) * 450 - settimana * 60);
                o.ripasso = settimana >= 8 && k <= 5;
                o.riga = QStringLiteral(" %1 + %2 = %3   %4")
                             .arg(o.primo)
                             .arg(o.secondo)
                             .arg(o.data, o.esatta ? "ESATTO" : "ERRATO");
                r.esatte += o.esatta;
                r.tempi[std::size_t((k - 1) / 10)] += o.secondi;
                r.operazioni.append(o);
            }
            r.voto = r.esatte * 10 / r.risposte;
            r.giudizio = QString::fromStdString(giudizioDi(r.voto));
            if (!archivio.scrivi(r))
                return false;
        }
    }
    return true;
}

// The roster of the sample class (2A) and of another (2B) in the same school year, and a few practices under
// names that belong to no pupil: typos, and one that is nobody's.
bool riempiClassi(const QString& percorso)
{
    ArchivioLocale archivio;
    if (!archivio.apri(percorso))
        return false;
    const QString anno = QStringLiteral("2026/2027");
    QList<NuovoIscritto> nuovi;
    const QList<std::pair<const char*, const char*>> classe2a = {
        {"Rossi", "Anna"},    {"Bianchi", "Bruno"},  {"Esposito", "Chiara"}, {"Romano", "Davide"},
        {"Colombo", "Elisa"}, {"Ricci", "Federico"}, {"Marino", "Giulia"},   {"Greco", "Nicolò"}};
    for (const auto& [cognome, nome] : classe2a)
        nuovi.append(
            {QStringLiteral("2A"), QString::fromUtf8(cognome), QString::fromUtf8(nome), QString::fromUtf8(nome)});
    nuovi.append({QStringLiteral("2B"), QStringLiteral("Bruno"), QStringLiteral("Luca"), QStringLiteral("Luca B.")});
    nuovi.append({QStringLiteral("2B"), QStringLiteral("Gallo"), QStringLiteral("Luca"), QStringLiteral("Luca G.")});
    nuovi.append({QStringLiteral("2B"), QString(), QStringLiteral("Sara"), QStringLiteral("Sara")});
    if (!aggiungiIscritti(archivio.connessione(), anno, nuovi, nullptr))
        return false;
    const QDateTime inizio(QDate(2026, 12, 1), QTime(9, 0), QTimeZone("Europe/Rome"));
    int n = 0;
    for (const char* nome : {"Ana", "Ana", "ana", "Brunoo", "Giuila", "Davied", "Davied", "Maestra"}) {
        PraticaRegistrata r;
        r.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        r.nome = QString::fromUtf8(nome);
        r.computer = QStringLiteral("aula2-pc01");
        r.utente = QStringLiteral("alunno");
        const QDateTime quando = inizio.addDays(n++);
        r.inizio = istanteIso(quando);
        r.fine = istanteIso(quando.addSecs(900));
        r.fascia = 1;
        r.modo = QStringLiteral(" Calcola la somma");
        r.risposte = 0;
        if (!archivio.scrivi(r))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().size() < 2)
        return 2;
    const QString cartella = app.arguments().at(1);
    QTemporaryDir temporanea;
    qputenv("XDG_DATA_HOME", temporanea.filePath(QStringLiteral("dati")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", temporanea.filePath(QStringLiteral("config")).toLocal8Bit());
    Impostazioni imp;
    imp.registro.attivo = true;
    if (!scriviImpostazioniUtente(imp) || !riempi(percorsoArchivioPredefinito())) {
        std::fprintf(stderr, "schermate_registro: the sample register could not be written\n");
        return 1;
    }
    MessaggiMuti messaggi;
    FabbricaStampanteQt stampanti(messaggi);
    stampanti.impostaFileOutput(cartella + QStringLiteral("/elenco-classe.pdf"));
    FinestraRegistro finestra({messaggi, stampanti, {}, {}, {}, {}});
    finestra.resize(980, 680);
    finestra.show();
    finestra.avvia();
    attendi(finestra.alunni(), &VistaAlunni::caricata);
    bool tutto = salva(&finestra, cartella + QStringLiteral("/registro-alunni.png"));
    finestra.stampa();

    QAbstractItemModel& alunni = finestra.alunni()->modello();
    emit finestra.alunni()->tabella()->activated(alunni.index(0, 0));
    attendi(finestra.alunno(), &VistaAlunno::caricata);
    tutto &= salva(&finestra, cartella + QStringLiteral("/registro-alunno.png"));

    finestra.mostraAlunni();
    finestra.alunni()->tabella()->setCurrentIndex(QModelIndex());
    finestra.mostraSbagliate();
    attendi(finestra.sbagliate(), &VistaSbagliate::caricata);
    tutto &= salva(&finestra, cartella + QStringLiteral("/registro-sbagliate.png"));

    // The map of facts: the class's, then the first pupil's with the tries of 7 + 5.
    finestra.resize(1180, 820);
    finestra.mostraTabellina();
    attendi(finestra.tabellina(), &VistaTabellina::caricata);
    tutto &= salva(&finestra, cartella + QStringLiteral("/registro-tabellina-classe.png"));
    finestra.mostraAlunni();
    finestra.alunni()->tabella()->setCurrentIndex(alunni.index(0, 0));
    finestra.mostraTabellina();
    attendi(finestra.tabellina(), &VistaTabellina::caricata);
    finestra.tabellina()->mostraTentativi({7, 5, 1});
    attendi(finestra.tabellina(), &VistaTabellina::tentativiMostrati);
    tutto &= salva(&finestra, cartella + QStringLiteral("/registro-tabellina-alunno.png"));

    // The classes and their pupils, then the names that belong to no pupil with the names suggested.
    if (!riempiClassi(percorsoArchivioPredefinito())) {
        std::fprintf(stderr, "schermate_registro: the sample roster could not be written\n");
        return 1;
    }
    finestra.resize(980, 680);
    finestra.mostraClassi();
    attendi(finestra.classi(), &Vista::caricata);
    finestra.classi()->scegliAnno(QStringLiteral("2026/2027"));
    attendi(finestra.classi(), &Vista::caricata);
    finestra.classi()->scegliClasse(QStringLiteral("2A"));
    attendi(finestra.classi(), &Vista::caricata);
    tutto &= salva(&finestra, cartella + QStringLiteral("/registro-classi.png"));
    finestra.mostraNomiDaAssegnare();
    attendi(finestra.nomiDaAssegnare(), &Vista::caricata);
    finestra.nomiDaAssegnare()->scegliAnno(QStringLiteral("2026/2027"));
    attendi(finestra.nomiDaAssegnare(), &Vista::caricata);
    tutto &= salva(&finestra, cartella + QStringLiteral("/registro-nomi-da-assegnare.png"));
    return tutto ? 0 : 1;
}
