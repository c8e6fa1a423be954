// prova_casuale [--eventi N] [--seme N] [--controlla-resoconti] [--resoconti-come-la-stampa] [--registro]
//               [--ripasso] [--traccia]:
// random pupil events against the whole program, headless. Prints the seed first and the events per second at the end;
// exits with 1 on the first fault, after printing the seed and the last 50 events.
#include "Pilota.h"
#include "platform/ServiziQt.h"

#include <QApplication>
#include <QThreadPool>
#include <cstdio>
#include <random>

int main(int argc, char** argv)
{
    // Never on the pupil's screen: the driver's windows live on the offscreen platform unless told otherwise.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    numerella::preparaApplicazione();
    // Painting a window hands image work to Qt's thread pool; one event at a time needs no second thread,
    // and the machine's other users keep their core.
    QThreadPool::globalInstance()->setMaxThreadCount(1);

    long eventi = 20000;
    quint64 seme = std::random_device{}();
    numerella::casuale::OpzioniControllo opzioni;
    opzioni.resocontiDellaPratica = !numerella::casuale::kSospesoControlloResoconti;
    bool traccia = false;
    const QStringList argomenti = QCoreApplication::arguments();
    for (int i = 1; i < argomenti.size(); ++i) {
        const QString& a = argomenti.at(i);
        bool valido = true;
        if (a == QLatin1String("--eventi") && i + 1 < argomenti.size())
            eventi = argomenti.at(++i).toLong(&valido);
        else if (a == QLatin1String("--seme") && i + 1 < argomenti.size())
            seme = argomenti.at(++i).toULongLong(&valido);
        else if (a == QLatin1String("--traccia"))
            traccia = true;
        else if (a == QLatin1String("--registro"))
            opzioni.registro = true;
        else if (a == QLatin1String("--ripasso"))
            opzioni.registro = opzioni.ripasso = true;
        else if (a == QLatin1String("--controlla-resoconti"))
            opzioni.resocontiDellaPratica = true;
        else if (a == QLatin1String("--resoconti-come-la-stampa"))
            opzioni.resocontiComeLaStampa = true;
        else
            valido = false;
        if (!valido || eventi < 0) {
            std::fprintf(stderr, "usage: prova_casuale [--eventi N] [--seme N] [--controlla-resoconti] "
                                 "[--resoconti-come-la-stampa] [--registro] [--ripasso] [--traccia]\n");
            return 2;
        }
    }
    return numerella::casuale::provaCasuale(seme, eventi, opzioni, eventi >= 100000, traccia) ? 0 : 1;
}
