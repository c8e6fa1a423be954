#pragma once
// Layout invariants of a window: every control lies inside its parent, and no two controls of the same
// parent overlap unless the window means them to (named pairs).
#include <QPair>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace numerella::prova {

// The problems found in w's layout, one line each; empty when there are none. sovrapposte lists the
// pairs "A/B" of sibling controls that share their place on purpose, and "A/fuori" for a control that
// reaches past its parent's edge on purpose.
inline QStringList problemiDiDisposizione(const QWidget* w, const QSet<QString>& sovrapposte)
{
    QStringList problemi;
    const QList<QWidget*> figli = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < figli.size(); ++i) {
        const QWidget* a = figli[i];
        if (a->isWindow() || a->objectName().isEmpty() || a->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (!w->rect().contains(a->geometry()) && !sovrapposte.contains(a->objectName() + QLatin1String("/fuori")))
            problemi << QStringLiteral("%1 lies outside %2").arg(a->objectName(), w->objectName());
        for (int j = i + 1; j < figli.size(); ++j) {
            const QWidget* b = figli[j];
            if (b->isWindow() || b->objectName().isEmpty() || b->objectName().startsWith(QLatin1String("qt_")))
                continue;
            const QString coppia = a->objectName() + QLatin1Char('/') + b->objectName();
            const QString inversa = b->objectName() + QLatin1Char('/') + a->objectName();
            if (a->geometry().intersects(b->geometry()) && !sovrapposte.contains(coppia) &&
                !sovrapposte.contains(inversa))
                problemi << QStringLiteral("%1 overlaps %2").arg(a->objectName(), b->objectName());
        }
        problemi << problemiDiDisposizione(a, sovrapposte);
    }
    return problemi;
}

} // namespace numerella::prova
