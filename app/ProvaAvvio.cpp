/*
 * Arms the start-up check. provaAvvio attaches a Vedetta to the shown start window, both as its
 * event filter and as its child, so the Vedetta is destroyed with the window. On the first Paint,
 * the Vedetta prints the window title and the chime path, then, for each module path, whether
 * QPluginLoader loads it. After that it exits the event loop with 0.
 */
#include "app/ProvaAvvio.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPluginLoader>
#include <QWidget>
#include <cstdio>

namespace numerella {

namespace {

// Reports the first paint of the window it watches and ends the program.
class Vedetta : public QObject
{
public:
    Vedetta(QWidget* finestra, QString suono, QStringList moduli)
        : QObject(finestra), m_suono(std::move(suono)), m_moduli(std::move(moduli))
    {}

    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        // exit only ends the loop once control returns to it, so more paints can still arrive;
        // m_visto keeps the report to one.
        if (evento->type() == QEvent::Paint && !m_visto) {
            m_visto = true;
            const auto* finestra = static_cast<QWidget*>(oggetto);
            std::printf("finestra: %s\nsuono: %s\n", qPrintable(finestra->windowTitle()),
                        qPrintable(QDir::toNativeSeparators(m_suono)));
            for (const QString& modulo : m_moduli) {
                QPluginLoader caricatore(modulo);
                const QString esito = caricatore.instance()
                                          ? QStringLiteral("caricato")
                                          : QStringLiteral("non caricato: ") + caricatore.errorString();
                std::printf("modulo: %s %s\n", qPrintable(QDir::toNativeSeparators(modulo)), qPrintable(esito));
            }
            // Flushed so that a reader on a pipe gets every line before the program ends.
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
        // Returning false lets the paint still reach the window.
        return false;
    }

private:
    QString m_suono;
    QStringList m_moduli;
    bool m_visto = false;
};

} // namespace

bool provaAvvio(QWidget* inizio, const QString& suono, const QStringList& moduli)
{
    // A hidden window never paints, so the check would wait forever; it fails at once instead.
    if (!inizio || !inizio->isVisible()) {
        std::fputs("numerella: the start window is not shown\n", stderr);
        return false;
    }
    inizio->installEventFilter(new Vedetta(inizio, suono, moduli));
    // A paint is asked for now, so the check never misses one that came before the filter.
    inizio->update();
    return true;
}

} // namespace numerella
