#pragma once
// Runs a function once, at the turn of the event loop after the program's first window is on screen: work
// that may take a while (loading the register's module, which then sends what waits) never delays the
// first picture the pupil sees.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

namespace numerella {

class AlPrimoSchermo : public QObject
{
public:
    explicit AlPrimoSchermo(std::function<void()> poi) : m_poi(std::move(poi))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Expose && m_poi) {
            const auto* finestra = qobject_cast<QWindow*>(oggetto);
            if (finestra && finestra->isExposed()) {
                QCoreApplication::instance()->removeEventFilter(this);
                QTimer::singleShot(0, this, std::exchange(m_poi, {}));
            }
        }
        return false;
    }

private:
    std::function<void()> m_poi;
};

} // namespace numerella
