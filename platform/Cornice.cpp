#include "platform/Cornice.h"

#include <QAccessibleWidget>

namespace numerella {

namespace {

QAccessibleInterface* comePannello(const QString& classe, QObject* oggetto)
{
    if (classe != QLatin1String(Cornice::staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(oggetto), QAccessible::Grouping);
}

} // namespace

Cornice::Cornice(QWidget* genitore) : QFrame(genitore)
{
    // Asked of every class of an object's chain, most derived first: the frame's own class comes before
    // Qt's QFrame.
    static const bool installata = (QAccessible::installFactory(comePannello), true);
    Q_UNUSED(installata);
}

} // namespace numerella
