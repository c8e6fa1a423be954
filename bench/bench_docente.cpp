// Opening the teacher's program's views on a store: the time from the window's creation until the Pupils
// list is filled ("alunni"), or until the pupil with the most practices is shown with its chart
// ("alunno"), and the process's peak resident memory (VmHWM). One measure a run, in a fresh process, so
// that the memory is this store's alone (scripts/misura-registro compares stores).
//   bench_docente FILE alunni|alunno
//   bench_docente postgresql://[USER@]HOST-OR-SOCKET-FOLDER:PORT/DATABASE alunni|alunno   (a school's server)
#include "platform/Interfacce.h"
#include "platform/Stampante.h"
#include "teacher/views/VistaAlunni.h"
#include "teacher/views/VistaAlunno.h"
#include "teacher/window/FinestraRegistro.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTimer>
#include <cstdio>

using namespace numerella;
using namespace numerella::docente;

namespace {

class Silenzio : public Messaggi
{
public:
    int mostra(const QString& testo, int, const QString&) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(testo));
        return Ok;
    }
};

class NessunaStampante : public FabbricaStampante
{
public:
    QStringList elencoFont() override { return {}; }
    std::unique_ptr<Stampante> crea(const QString&) override { return {}; }
};

long vmHwmKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith("VmHWM:"))
            return riga.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3)
        return 2;
    const QString file = a[1];
    const bool alunno = a[2] == u"alunno";
    Silenzio messaggi;
    NessunaStampante stampanti;
    QElapsedTimer orologio;
    orologio.start();
    FinestraRegistro finestra({messaggi, stampanti, {}, {}, {}, {}});
    finestra.show();
    qint64 alunni = -1;
    QObject::connect(finestra.alunni(), &VistaAlunni::caricata, &finestra, [&] {
        alunni = orologio.elapsed();
        if (!alunno) {
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
            return;
        }
        // The pupil with the most practices.
        QAbstractItemModel& m = finestra.alunni()->modello();
        m.sort(1, Qt::DescendingOrder);
        orologio.restart();
        emit finestra.alunni()->tabella()->activated(m.index(0, 0));
    });
    QObject::connect(finestra.alunno(), &VistaAlunno::caricata, &finestra,
                     [&] { QTimer::singleShot(0, &app, &QCoreApplication::quit); });
    if (file.startsWith(u"postgresql://")) {
        // postgresql://[user@]host:port/database, the host a name or a socket's folder.
        const QString resto = file.mid(13);
        const int chiocciola = resto.indexOf(u'@');
        const int barra = resto.lastIndexOf(u'/');
        const int duepunti = resto.lastIndexOf(u':', barra);
        ConfigurazioneServer server;
        server.utente = chiocciola > 0 ? resto.left(chiocciola) : QString();
        server.host = resto.mid(chiocciola + 1, duepunti - chiocciola - 1);
        server.porta = resto.mid(duepunti + 1, barra - duepunti - 1).toInt();
        server.database = resto.mid(barra + 1);
        finestra.apriArchivio([server] { return std::make_unique<Letture>(server); });
    } else {
        finestra.apriArchivio([file] { return std::make_unique<Letture>(file); });
    }
    app.exec();
    const qint64 fine = orologio.elapsed();
    if (alunno)
        std::printf("alunno %lld ms (%lld pratiche) VmHWM %ld kB\n", fine,
                    qlonglong(finestra.alunno()->pratiche().size()), vmHwmKb());
    else
        std::printf("alunni %lld ms (%d alunni) VmHWM %ld kB\n", alunni, finestra.alunni()->totale(), vmHwmKb());
    return 0;
}
